#!/usr/bin/env python3
"""Gives the uninstaller that NSIS writes a version record of its own.

NSIS copies the installer's record into the uninstaller, so its texts are
rewritten in place: the description (the two are of the same length) and
the original file name (a shorter one is padded with NULs, which readers of
the record end the text at). The checksum that NSIS verifies at start is
then made anew: a CRC-32 of the file from byte 512 up to where the checksum
is stored, at the end of the data that follows the NSIS header. Run before
the uninstaller is signed.

    uninstaller-record.py <Uninstall.exe> <installer's text>=<uninstaller's text>...
"""
import struct
import sys
import zlib

NSIS_HEADER = struct.pack("<I", 0xDEADBEEF) + b"NullsoftInst"


def crc_position(data):
    """Where NSIS stores the checksum: its header starts on a 512-byte boundary."""
    for at in range(512, len(data), 512):
        if data[at + 4 : at + 4 + len(NSIS_HEADER)] == NSIS_HEADER:
            (following,) = struct.unpack_from("<I", data, at + 4 + len(NSIS_HEADER) + 4)
            return at + following - 4
    sys.exit("uninstaller-record: no NSIS header found")


def main(path, *replacements):
    data = bytearray(open(path, "rb").read())
    crc_at = crc_position(data)
    if struct.unpack_from("<I", data, crc_at)[0] != zlib.crc32(data[512:crc_at]):
        sys.exit("uninstaller-record: the checksum is not where NSIS keeps it")
    for replacement in replacements:
        installer, uninstaller = replacement.split("=", 1)
        if len(uninstaller) > len(installer):
            sys.exit(f"uninstaller-record: {uninstaller!r} is longer than {installer!r}")
        old = installer.encode("utf-16-le")
        new = uninstaller.encode("utf-16-le").ljust(len(old), b"\0")
        at = data.find(old)
        if at < 0 or data.find(old, at + 1) >= 0:
            sys.exit(f"uninstaller-record: {installer!r} is not in {path} exactly once")
        data[at : at + len(old)] = new
    struct.pack_into("<I", data, crc_at, zlib.crc32(data[512:crc_at]))
    open(path, "wb").write(data)


if __name__ == "__main__":
    main(*sys.argv[1:])
