#!/usr/bin/env bash
# Rebuilds a release from what it records, and compares every file with the
# release's own.
#   rebuild-release.sh <release folder> <clone folder>
# The release's Windows build record names the commit; this checkout must
# have it. This machine must have the Windows toolchain at the versions the
# record names, and each Debian chroot gets those its .buildinfo records
# (build-packages.sh); where either differs, the rebuild names each package
# and stops. The commit is cloned into <clone folder> and its own
# `./build.sh release` run there. Programs the release carries signed get the
# release's own signatures back where they sign the rebuilt bytes
# (release-signatures.sh, sign.sh), so every file is compared byte for byte;
# the build records without the date each build ran. diffoscope shows any
# that differ.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/tools/failure-report.sh"
[[ $# -eq 2 ]] || { echo "usage: rebuild-release.sh <release folder> <clone folder>" >&2; exit 2; }
release=$(realpath "$1") clone=$(realpath -m "$2")
log() { printf 'rebuild: %s\n' "$*"; }
fail() { printf 'rebuild: FAILED: %s\n' "$*" >&2; exit 1; }

windows_record=$(find "$release" -maxdepth 1 -name 'Morvane-*-win64.buildinfo' | head -n 1)
[[ -n $windows_record ]] || fail "$release holds no Morvane-<version>-win64.buildinfo"
commit=$(sed -n 's/^Source: morvane \([0-9a-f]\{40\}\).*/\1/p' "$windows_record")
[[ -n $commit ]] || fail "$(basename "$windows_record") names no commit"
git -C "$top" cat-file -e "$commit^{commit}" 2>/dev/null ||
    fail "this checkout has no commit $commit: fetch the release's tag first"
log "the release of commit $commit, built on $(sed -n 's/^Build-Origin: //p' "$windows_record")"

differing=$(dpkg-query -W -f '${binary:Package} ${Version}\n' | "$top/tools/recorded-packages.sh" "$windows_record")
if [[ -n $differing ]]; then
    awk '{ printf "rebuild: %s: recorded %s, here %s\n", $1, $2, $3 }' <<<"$differing" >&2
    fail "this machine's Windows toolchain is not the one recorded"
fi
log "this machine has the $(grep -c '(= ' "$windows_record") toolchain packages $(basename "$windows_record") records"

rm -rf "$clone"
mkdir -p "$(dirname "$clone")"
git clone -q --no-checkout "$top" "$clone"
git -C "$clone" checkout -q --detach "$commit"

# The release's signatures, for the programs it carries signed: those of
# the Windows downloads its record lists.
signatures=$clone.signatures
rm -rf "$signatures"
mapfile -t downloads < <(sed -n '/^Checksums-Sha256:/,/^[^ ]/{ s/^ [0-9a-f]\{64\} [0-9]* //p; }' "$windows_record")
[[ ${#downloads[@]} -gt 0 ]] || fail "$(basename "$windows_record") lists no download"
"$top/packaging/win64/release-signatures.sh" "$signatures" "${downloads[@]/#/$release/}"

started=$SECONDS
(cd "$clone" && env -u SOURCE_DATE_EPOCH -u MORVANE_SIGN_CERT -u MORVANE_SIGN_KEY -u MORVANE_SIGN_PKCS12 \
    MORVANE_RELEASE_SIGNATURES="$signatures" MORVANE_RECORDED_RELEASE="$release" \
    ./build.sh release >"$clone.log" 2>&1) || { tail -n 40 "$clone.log"; fail "the rebuild failed (all of it in $clone.log)"; }
grep -E '^debian: .*(record|differ)|no signature of the release fits' "$clone.log" | sed 's/^/rebuild: /' || true
log "built and packaged in $((SECONDS - started)) s"

compared=$(mktemp -d)
trap 'rm -rf "$compared"' EXIT
differ=0
for file in "$release"/* "$clone"/release/*; do
    name=$(basename "$file")
    [[ $file == "$release/$name" || ! -e $release/$name ]] || continue
    ours=$release/$name theirs=$clone/release/$name
    if [[ ! -e $ours || ! -e $theirs ]]; then
        echo "  ONLY IN ONE: $name"
        differ=1
        continue
    fi
    if [[ $name == *.buildinfo || $name == SHA256SUMS ]]; then
        # The records say when each build ran, and the sums include them.
        grep -v -E '^Build-Date:|\.buildinfo$' "$ours" >"$compared/ours-$name" || true
        grep -v -E '^Build-Date:|\.buildinfo$' "$theirs" >"$compared/theirs-$name" || true
        ours=$compared/ours-$name theirs=$compared/theirs-$name
    fi
    if cmp -s "$ours" "$theirs"; then
        echo "  same: $name"
    else
        echo "  DIFFERENT: $name"
        diffoscope --text - "$ours" "$theirs" | head -n 200 || true
        differ=1
    fi
done
[[ $differ -eq 0 ]] || fail "the rebuild differs from the release"
log "every file the same as the release's"
