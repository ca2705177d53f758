# The Debian releases Morvane is packaged for, by number, as their
# packages' versions name them (~deb12u1), and their suites (sourced).
declare -A debian_suites=([12]=bookworm [13]=trixie)
debian_releases=(12 13)
