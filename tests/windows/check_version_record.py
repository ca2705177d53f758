#!/usr/bin/env python3
"""Checks the subsystem, the version record and the icon group of a Windows executable."""
import struct
import sys

import pefile

EXPECTED_STRINGS = {
    "FileVersion": "1.00",
    "ProductVersion": "1.00",
    "ProductName": "Morvane",
    "InternalName": "Morvane",
    "Comments": "Converts decimal values to integer fractions.",
}
EXPECTED_ICON_SIZES = {16, 32, 48, 256}


def version_strings(pe):
    """The string tables by language and code page, e.g. '040904b0'."""
    tables = {}
    translations = []
    for file_info in pe.FileInfo[0]:
        if file_info.Key == b"StringFileInfo":
            for table in file_info.StringTable:
                tables[table.LangID.decode().lower()] = {
                    key.decode(): value.decode() for key, value in table.entries.items()
                }
        elif file_info.Key == b"VarFileInfo":
            for var in file_info.Var:
                translations.extend(var.entry.values())
    return tables, translations


def icon_group_sizes(pe):
    """The image sizes of each icon group (a width byte of 0 means 256)."""
    groups = []
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != pefile.RESOURCE_TYPE["RT_GROUP_ICON"]:
            continue
        for name in kind.directory.entries:
            for language in name.directory.entries:
                data = pe.get_data(language.data.struct.OffsetToData, language.data.struct.Size)
                _, _, count = struct.unpack_from("<HHH", data, 0)
                widths = [data[6 + 14 * i] or 256 for i in range(count)]
                groups.append(set(widths))
    return groups


def main(path):
    pe = pefile.PE(path)
    failures = []

    def expect(what, actual, expected):
        status = "ok" if actual == expected else "WRONG"
        print(f"{status:5} {what}: {actual!r}" + ("" if actual == expected else f", expected {expected!r}"))
        if actual != expected:
            failures.append(what)

    # A GUI program: no console window opens beside it.
    expect("subsystem", pe.OPTIONAL_HEADER.Subsystem, pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"])

    fixed = pe.VS_FIXEDFILEINFO[0]
    expect("binary file version", (fixed.FileVersionMS, fixed.FileVersionLS), (0x00010000, 0))
    expect("binary product version", (fixed.ProductVersionMS, fixed.ProductVersionLS), (0x00010000, 0))

    tables, translations = version_strings(pe)
    expect("string table languages", sorted(tables), ["040904b0"])
    strings = tables.get("040904b0", {})
    for key, value in EXPECTED_STRINGS.items():
        expect(key, strings.get(key), value)
    expect("translation", translations, ["0x0409 0x04b0"])

    groups = icon_group_sizes(pe)
    expect("icon groups", len(groups), 1)
    expect("icon sizes", sorted(groups[0]) if groups else [], sorted(EXPECTED_ICON_SIZES))

    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
