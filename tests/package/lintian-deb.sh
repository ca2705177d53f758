#!/bin/sh
# Makes the .deb from a build folder and has lintian check it: any error or
# warning fails. Given appstreamcli and the metainfo issues allowed, the
# package's tree is validated here with those allowed, and lintian's own
# validation, which reports no more than that it failed, is left to it.
#   lintian-deb.sh <cpack> <build folder> [<appstreamcli> <allowed issue tag>...]
set -eu
cpack=$1
cd "$2"
shift 2
here=$(dirname "$0")
appstreamcli=
suppressed=
if [ $# -gt 1 ]; then
    appstreamcli=$1
    shift
    # Older lintians neither have the tag nor run the validator.
    if lintian-explain-tags appstream-metadata-validation-failed >/dev/null 2>&1; then
        suppressed=appstream-metadata-validation-failed
    fi
fi
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
rm -f morvane_*.deb
"$cpack" -G DEB >cpack-deb.log 2>&1 || { cat cpack-deb.log; exit 1; }
for deb in morvane_*.deb; do
    if [ -n "$appstreamcli" ]; then
        rm -rf "$tree/files"
        dpkg-deb -x "$deb" "$tree/files"
        echo "appstreamcli validate-tree $deb:"
        "$here/validate-metainfo.sh" "$appstreamcli" "$tree/files" "$@"
    fi
    echo "lintian $deb:"
    lintian --fail-on error,warning --tag-display-limit 0 ${suppressed:+--suppress-tags "$suppressed"} "$deb"
    echo "no errors, no warnings"
done
