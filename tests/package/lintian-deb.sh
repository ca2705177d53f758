#!/bin/sh
# Makes the .deb from a build folder and has lintian check it: any error or
# warning fails.
#   lintian-deb.sh <cpack> <build folder>
set -eu
cpack=$1
cd "$2"
rm -f morvane_*.deb
"$cpack" -G DEB >cpack-deb.log 2>&1 || { cat cpack-deb.log; exit 1; }
for deb in morvane_*.deb; do
    echo "lintian $deb:"
    lintian --fail-on error,warning --tag-display-limit 0 "$deb"
    echo "no errors, no warnings"
done
