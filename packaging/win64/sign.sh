#!/usr/bin/env bash
# Signs a Windows program in place with Authenticode (SHA-256), by
# osslsigncode, when a code-signing certificate is given through the
# environment; without one it does nothing.
#   MORVANE_SIGN_CERT, MORVANE_SIGN_KEY  PEM files of the certificate (with
#                                        its chain) and of its key; or
#   MORVANE_SIGN_PKCS12                  a PKCS#12 file holding both;
#   MORVANE_SIGN_PASSWORD                the key's password, if it has one;
#   MORVANE_SIGN_TIMESTAMP               an RFC 3161 timestamp server's URL.
# Or, to rebuild a signed release, the signatures its programs carry:
#   MORVANE_RELEASE_SIGNATURES           a folder of them, from
#                                        release-signatures.sh
# Each is attached where osslsigncode finds it signs exactly this program's
# bytes, which gives the release's signed program again; a program no
# signature fits is left unsigned, to show as different when compared.
# The password reaches osslsigncode through a file only this user can read,
# never on a command line.
#   packaging/win64/sign.sh <program.exe>
set -euo pipefail
. "$(dirname "$0")/../../tools/failure-report.sh"
file=$1
[[ -n ${MORVANE_RELEASE_SIGNATURES:-} || -n ${MORVANE_SIGN_PKCS12:-} || -n ${MORVANE_SIGN_CERT:-} ]] || exit 0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if [[ -n ${MORVANE_RELEASE_SIGNATURES:-} ]]; then
    name=$(basename "$file")
    # The one taken from a program of the same name first, then the others
    # (the uninstaller is signed under a temporary name).
    for signature in "$MORVANE_RELEASE_SIGNATURES/$name.signature.pem" "$MORVANE_RELEASE_SIGNATURES"/*.signature.pem; do
        [[ -f $signature ]] || continue
        if osslsigncode attach-signature -sigin "$signature" -CAfile "${signature%.signature.pem}.chain.pem" \
               -in "$file" -out "$scratch/signed" >"$scratch/log" 2>&1; then
            cat "$scratch/signed" >"$file"
            echo "signed $name with the release's signature"
            exit 0
        fi
        rm -f "$scratch/signed"
    done
    echo "sign.sh: no signature of the release fits $name: left unsigned" >&2
    exit 0
fi

if [[ -n ${MORVANE_SIGN_PKCS12:-} ]]; then
    credentials=(-pkcs12 "$MORVANE_SIGN_PKCS12")
else
    credentials=(-certs "$MORVANE_SIGN_CERT" -key "${MORVANE_SIGN_KEY:?MORVANE_SIGN_KEY names no key}")
fi
if [[ -n ${MORVANE_SIGN_PASSWORD:-} ]]; then
    (umask 077 && printf '%s' "$MORVANE_SIGN_PASSWORD" >"$scratch/password")
    credentials+=(-readpass "$scratch/password")
fi
options=(-h sha256 -n Morvane)
[[ -z ${MORVANE_SIGN_TIMESTAMP:-} ]] || options+=(-ts "$MORVANE_SIGN_TIMESTAMP")
# The signing time of a rebuild is the source's, as every other date.
[[ -z ${SOURCE_DATE_EPOCH:-} ]] || options+=(-time "$SOURCE_DATE_EPOCH")

osslsigncode sign "${credentials[@]}" "${options[@]}" -in "$file" -out "$scratch/signed" >"$scratch/log" 2>&1 ||
    { cat "$scratch/log" >&2; exit 1; }
cat "$scratch/signed" >"$file"
echo "signed $(basename "$file")"
