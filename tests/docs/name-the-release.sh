#!/usr/bin/env bash
# The docs (README.md and docs/) name the release's Windows downloads as
# the build states them (release-facts.sh), and build.sh's stages as its
# table has them: every one, and no other. A download is known by its name
# after the version (".zip", "-setup.exe"); each is named in README.md and
# in docs/releasing.md's list of the release, the build record there too.
# A stage is named as `./build.sh <stage>` (or `./build.sh help`, which lists
# them).
#   tests/docs/name-the-release.sh <release-facts.sh> <source folder>
set -euo pipefail
. "$1"
top=$2
docs=("$top/README.md" "$top"/docs/*.md)
status=0
complain() { printf 'docs: %s\n' "$*" >&2; status=1; }

# Each download's name after the version, and the record's.
suffixes=()
for kind in $(release_windows_kinds) record; do
    name=$(release_windows_file "$kind" VERSION)
    suffixes+=("${name#*VERSION-win64}")
done
while IFS=: read -r file name; do
    suffix=${name#*-win64}
    [[ " ${suffixes[*]} " == *" $suffix "* ]] ||
        complain "${file#"$top"/} names $name, which is no download of the release (${suffixes[*]})"
done < <(grep -o -E 'Morvane-[0-9.<>a-z]+-win64[A-Za-z0-9.-]*[A-Za-z0-9]' "${docs[@]}" | sort -u)
for kind in $(release_windows_kinds) record; do
    name=$(release_windows_file "$kind")
    for doc in README.md docs/releasing.md; do
        [[ $kind == record && $doc == README.md ]] && continue
        grep -q -F "$name" "$top/$doc" || complain "$doc does not name $name"
    done
done

mapfile -t stages < <(sed -n 's/^    "\([a-z-]*\)|.*/\1/p' "$top/build.sh")
[[ ${#stages[@]} -gt 0 ]] || complain "no stages read from build.sh's table"
while IFS=: read -r file named; do
    stage=${named#./build.sh }
    [[ " ${stages[*]} help " == *" $stage "* ]] || complain "${file#"$top"/} names ./build.sh $stage, which is no stage"
done < <(grep -o -E '\./build\.sh [a-z][a-z-]*[a-z]' "${docs[@]}" | sort -u)
for stage in "${stages[@]}"; do
    grep -q -E "\./build\.sh $stage([^a-z-]|\$)" "${docs[@]}" || complain "the docs do not name ./build.sh $stage"
done
[[ $status -eq 0 ]] && echo "docs: the ${#suffixes[@]} downloads' names and the ${#stages[@]} stages, as the build has them"
exit "$status"
