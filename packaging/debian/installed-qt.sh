# shellcheck shell=sh
# The version of the Qt installed from Debian's packages, as Qt states its
# own: 6.4.2 for 6.4.2+dfsg-10, 6.10.1 for 6.10.1+dfsg-1. Sourced in a
# release's chroot.
installed_qt_version() {
    dpkg-query -W -f '${Version}' 'libqt6core6*' | sed -E 's/^[0-9]+://; s/[^0-9.].*//'
}
