#!/usr/bin/env bash
# The Authenticode signatures of a release's Windows programs, for
# rebuilding it (sign.sh, MORVANE_RELEASE_SIGNATURES): those of the
# installer, of every program and library in the zip and in the installer,
# its uninstallers included. Each is written as <program's name>.signature.pem (PKCS#7), with
# the certificates to check it against in <name>.chain.pem: those it
# carries and the system's. An unsigned release gives none.
# The MSI, where the release has one, gives its own.
#   release-signatures.sh <zip> <installer> [<msi>] <folder>
set -euo pipefail
. "$(dirname "$0")/../../tools/failure-report.sh"
zip=$(realpath "$1") installer=$(realpath "$2") msi=
if [[ $# -eq 4 ]]; then msi=$(realpath "$3"); fi
folder=${!#}
mkdir -p "$folder"
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
# 7-Zip reads both the zip and NSIS's archive, the uninstallers it wrote
# signed included.
7z x -y -o"$unpacked/zip" "$zip" >/dev/null
7z x -y -o"$unpacked/installer" "$installer" >/dev/null
count=0
while IFS= read -r -d '' program; do
    name=$(basename "$program")
    osslsigncode extract-signature -pem -in "$program" -out "$folder/$name.signature.pem" >/dev/null 2>&1 || continue
    { openssl pkcs7 -in "$folder/$name.signature.pem" -print_certs; cat /etc/ssl/certs/ca-certificates.crt 2>/dev/null; } \
        >"$folder/$name.chain.pem"
    count=$((count + 1))
done < <(find "$installer" ${msi:+"$msi"} "$unpacked" -type f \( -iname '*.exe' -o -iname '*.dll' -o -iname '*.dat' -o -iname '*.msi' \) -print0 | sort -z)
echo "release-signatures: $count signatures of $(basename "$zip"), $(basename "$installer")${msi:+ and $(basename "$msi")}"
