#!/usr/bin/env bash
# The Authenticode signatures of a release's Windows programs, for
# rebuilding it (sign.sh, MORVANE_RELEASE_SIGNATURES): those of each
# download, and of every program and library in each that 7-Zip unpacks
# (the zip, and the installer with the uninstallers it wrote). Each is
# written as <program's name>.signature.pem (PKCS#7), with the certificates
# to check it against in <name>.chain.pem: those it carries and the
# system's. An unsigned release gives none.
#   release-signatures.sh <folder> <download>...
set -euo pipefail
. "$(dirname "$0")/../../tools/failure-report.sh"
folder=$1
shift
downloads=()
for download in "$@"; do downloads+=("$(realpath "$download")"); done
mkdir -p "$folder"
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
for download in "${downloads[@]}"; do
    quietly 7z x -y -o"$unpacked/$(basename "$download")" "$download"
done
count=0
while IFS= read -r -d '' program; do
    name=$(basename "$program")
    osslsigncode extract-signature -pem -in "$program" -out "$folder/$name.signature.pem" >/dev/null 2>&1 || continue
    { openssl pkcs7 -in "$folder/$name.signature.pem" -print_certs; cat /etc/ssl/certs/ca-certificates.crt 2>/dev/null; } \
        >"$folder/$name.chain.pem"
    count=$((count + 1))
done < <(find "${downloads[@]}" "$unpacked" -type f \( -iname '*.exe' -o -iname '*.dll' -o -iname '*.dat' -o -iname '*.msi' \) -print0 | sort -z)
names=()
for download in "${downloads[@]}"; do names+=("$(basename "$download")"); done
echo "release-signatures: $count signatures of ${names[*]}"
