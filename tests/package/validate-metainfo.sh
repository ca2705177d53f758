#!/bin/sh
# Validates the metainfo with appstreamcli: it passes when the validator
# passes it, or when every issue it reports is one of those allowed.
#   validate-metainfo.sh <appstreamcli> <metainfo.xml> [<allowed issue tag>...]
set -u
appstreamcli=$1 metainfo=$2
shift 2
report=$("$appstreamcli" validate --no-net --no-color "$metainfo" 2>&1)
status=$?
printf '%s\n' "$report"
[ "$status" -eq 0 ] && exit 0
# Issue lines read "<letter>: <component>:<line>: <tag> ...".
issues=$(printf '%s\n' "$report" | grep -E '^[EWIP]: ') || { echo "the validator failed and named no issue"; exit 1; }
for tag in "$@"; do
    issues=$(printf '%s\n' "$issues" | grep -vE "^[EWIP]: [^ ]+ $tag( |\$)")
done
if [ -n "$issues" ]; then
    echo "not allowed:"
    printf '%s\n' "$issues"
    exit 1
fi
echo "only allowed issues: $*"
