# The Debian releases Morvane is packaged for, by number, as their
# packages' versions name them (~deb12u1), and their suites (sourced).
declare -A debian_suites=([12]=bookworm [13]=trixie)
# The Debian Policy version each release's lintian checks against, which
# its source package states (Standards-Version).
declare -A debian_standards=([12]=4.6.2 [13]=4.7.2)
debian_releases=(12 13)
