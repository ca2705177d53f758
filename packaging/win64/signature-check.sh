# Sourced by the Windows smoke tests, after their scratch folder, log and
# fail: the certificate the downloads were signed with, if any (the one
# given, or the one inside the given PKCS#12 file), and check_signature,
# which fails where a file given does not verify against it.
signing_cert=${MORVANE_SIGN_CERT:-}
if [[ -z $signing_cert && -n ${MORVANE_SIGN_PKCS12:-} ]]; then
    signing_cert="$scratch/signing-cert.pem"
    # The password reaches openssl through its environment, never its command line.
    MORVANE_SIGN_PASSWORD=${MORVANE_SIGN_PASSWORD:-} openssl pkcs12 -in "$MORVANE_SIGN_PKCS12" -nokeys -clcerts \
        -passin env:MORVANE_SIGN_PASSWORD -out "$signing_cert" 2>"$scratch/pkcs12.log" ||
        { cat "$scratch/pkcs12.log" >&2; fail "no certificate read from $MORVANE_SIGN_PKCS12"; }
fi

# A signed file must verify against that certificate.
check_signature() {
    [[ -n $signing_cert ]] || return 0
    osslsigncode verify -CAfile "$signing_cert" -in "$1" >"$scratch/verify.log" 2>&1 ||
        { cat "$scratch/verify.log" >&2; fail "$1 is not signed by ${MORVANE_SIGN_CERT:-$MORVANE_SIGN_PKCS12}"; }
}
# What the last check said of the signature.
last_verification() { grep -m 1 -E '^Signature verification' "$scratch/verify.log" 2>/dev/null || echo unsigned; }
