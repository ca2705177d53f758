#!/usr/bin/env bash
# The packages a build record names (a .buildinfo's Installed-Build-Depends)
# that are not installed at the version it records, given what is installed
# on stdin as dpkg-query prints it with -f '${binary:Package} ${Version}\n'.
# One line each: <package> <recorded version> <installed version, or "none">.
# Nothing when every one is.
#   recorded-packages.sh <buildinfo> <dpkg-query's list
set -euo pipefail
awk '
    # Architecture qualifiers (libc6:amd64) are left off on both sides.
    FNR == NR { sub(/:[a-z0-9]+$/, "", $1); if ($2 != "") installed[$1] = $2; next }
    /^[^ ]/ { within = ($1 == "Installed-Build-Depends:"); next }
    # " <package> (= <version>),"
    within && $2 == "(=" {
        name = $1; sub(/:[a-z0-9]+$/, "", name)
        version = $3; sub(/\),?$/, "", version)
        have = (name in installed) ? installed[name] : "none"
        if (have != version) print name, version, have
    }' - "$1"
