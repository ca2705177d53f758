#!/bin/sh
# Validates the metainfo with appstreamcli, as a file or as installed in a
# package's tree (validate-tree, as lintian runs it). It passes when the
# validator passes it, or when every error and warning it reports (what
# fails it; infos do not) is one of those allowed.
#   validate-metainfo.sh <appstreamcli> <metainfo.xml | folder> [<allowed issue tag>...]
set -u
appstreamcli=$1 metainfo=$2
shift 2
command=validate
[ -d "$metainfo" ] && command=validate-tree
report=$("$appstreamcli" "$command" --no-net --no-color "$metainfo" 2>&1)
status=$?
printf '%s\n' "$report"
[ "$status" -eq 0 ] && exit 0
# Issue lines read "<letter>: <component>:<line>: <tag> ...", indented
# under the file name by validate-tree.
failing=$(printf '%s\n' "$report" | grep -E '^ *[EW]: ') || { echo "the validator failed and named no error or warning"; exit 1; }
for tag in "$@"; do
    failing=$(printf '%s\n' "$failing" | grep -vE "^ *[EW]: [^ ]+ $tag( |\$)")
done
if [ -n "$failing" ]; then
    echo "not allowed:"
    printf '%s\n' "$failing"
    exit 1
fi
echo "only allowed issues: $*"
