# The Debian releases Morvane is packaged for, by number, as their
# packages' versions name them (~deb12u1), and their suites (sourced).
declare -A debian_suites=([12]=bookworm [13]=trixie)
# The Debian Policy version each release's lintian checks against, which
# its source package states (Standards-Version).
declare -A debian_standards=([12]=4.6.2 [13]=4.7.2)
debian_releases=(12 13)
# The architectures besides amd64 the numeric core is built and tested on
# (./build.sh ports): a 32-bit one, a 64-bit ARM one and a big-endian one.
debian_ported_architectures=(i386 arm64 s390x)
