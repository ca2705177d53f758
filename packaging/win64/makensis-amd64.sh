#!/bin/sh
# makensis for a 64-bit installer: Debian's makes a 32-bit one by default.
exec makensis "-XTarget amd64-unicode" "$@"
