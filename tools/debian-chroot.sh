#!/usr/bin/env bash
# Clean chroots of Debian releases, made by mmdebstrap from Debian's archive,
# for building Morvane's package on its own release and trying it there.
#   debian-chroot.sh image <suite> bare | build <debian/control>
#       prints the tarball of a minimal chroot of the suite (mmdebstrap's
#       variant apt); "build" has what the control file's source package
#       builds with (apt-get build-dep), and lintian and appstreamcli to
#       check it. Made once and cached outside the checkout, keyed by the
#       suite and what it holds.
#   debian-chroot.sh fresh <folder> <suite> bare | build <debian/control>
#       unpacks that chroot afresh into the folder, whatever was there.
#   debian-chroot.sh run <folder> [--apt-cache <suite>]
#                        [--bind <host folder> <folder inside>]...
#                        [<name>=<value>...] <command>...
#       runs a command as root in an unpacked chroot, with an environment of
#       its own (PATH, HOME and the values given); /proc, /sys, terminals
#       of its own (/dev/pts) and the folders bound are mounted for that
#       command alone. --apt-cache binds the suite's downloaded packages,
#       kept beside the chroots for the next run, as apt's archive folder.
# Both need root (or sudo): mmdebstrap's root mode and chroot do.
set -euo pipefail
. "$(dirname "$0")/failure-report.sh"
[[ $(id -u) -eq 0 ]] || exec sudo -- "$0" "$@"

cache="${XDG_CACHE_HOME:-$HOME/.cache}/morvane/debian-chroots"
case ${1:-} in
    image)
        suite=$2 kind=$3
        options=(--mode=root --variant=apt --format=tar --quiet)
        hooks=()
        case $kind in
            bare) ;;
            build)
                control=$(realpath "$4")
                options+=(--include=build-essential,lintian,appstream)
                hooks=(--customize-hook='mkdir -p "$1/tmp/source/debian"'
                       --customize-hook="copy-in $control /tmp/source/debian"
                       --customize-hook='chroot "$1" env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq /tmp/source'
                       --customize-hook='rm -r "$1/tmp/source"') ;;
            *) echo "debian-chroot: bare or build, not $kind" >&2; exit 2 ;;
        esac
        # Unstable changes every day: its chroots are made anew each week.
        # Nothing built there is shipped, so a copy of the archive whose
        # unstable lags behind its Release file's validity will do (the
        # signatures are checked all the same).
        week=
        if [[ $suite == sid || $suite == unstable ]]; then
            week=$(date -u +%G-W%V)
            options+=(--aptopt='Acquire::Check-Valid-Until "false"')
        fi
        # The hooks name this checkout's folder: the key holds what they copy
        # in instead.
        key=$( { printf '%s\n' "$suite" "$kind" "${options[@]}" $week; [[ $kind == bare ]] || cat "$control"; } |
               sha1sum | cut -c1-12)
        image="$cache/$suite-$kind-$key.tar"
        if [[ ! -f $image ]]; then
            mkdir -p "$cache"
            exec 9>"$cache/.lock"
            flock 9
            if [[ ! -f $image ]]; then
                echo "debian-chroot: making a $kind $suite chroot with mmdebstrap" >&2
                started=$SECONDS
                mmdebstrap "${options[@]}" "${hooks[@]}" "$suite" "$image.part" >"$cache/$suite-$kind.log" 2>&1 ||
                    { tail -n 60 "$cache/$suite-$kind.log" >&2; rm -f "$image.part"; exit 1; }
                # Older images of the same kind are of no further use.
                rm -f "$cache/$suite-$kind-"*.tar
                mv "$image.part" "$image"
                echo "debian-chroot: made in $(( SECONDS - started )) s" >&2
            fi
        fi
        echo "$image"
        ;;
    fresh)
        folder=$2
        shift 2
        image=$("$0" image "$@")
        rm -rf "$folder"
        mkdir -p "$folder"
        tar -C "$folder" -xf "$image"
        ;;
    run)
        root=$(realpath "$2")
        shift 2
        binds=()
        if [[ ${1:-} == --apt-cache ]]; then
            mkdir -p "$cache/apt-archives-$2"
            binds+=("$cache/apt-archives-$2" /var/cache/apt/archives)
            shift 2
        fi
        while [[ ${1:-} == --bind ]]; do
            binds+=("$(realpath "$2")" "$3")
            shift 3
        done
        # A mount namespace of its own: the mounts end with the command.
        exec unshare --mount --propagation private -- bash -c '
            set -e
            root=$1 count=$2
            shift 2
            # Its root a mount of its own, so that a chroot made in it can
            # have a mount namespace of its own too.
            mount --bind "$root" "$root"
            mount -t proc proc "$root/proc"
            mount -t sysfs sysfs "$root/sys"
            # Terminals of its own, for programs that act on being given one.
            mkdir -p "$root/dev/pts"
            mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts"
            mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx"
            for (( i = 0; i < count; i += 2 )); do
                mkdir -p "$root/${@:i+2:1}"
                mount --bind "${@:i+1:1}" "$root/${@:i+2:1}"
            done
            shift "$count"
            exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"' \
            bash "$root" "${#binds[@]}" "${binds[@]}" "$@"
        ;;
    *)
        echo "usage: debian-chroot.sh image <suite> bare | build <debian/control> | fresh <folder> <suite> bare | build <debian/control> | run <folder> [--apt-cache <suite>] [--bind <host folder> <folder inside>]... [<name>=<value>...] <command>..." >&2
        exit 2
        ;;
esac
