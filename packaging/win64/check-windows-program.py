#!/usr/bin/env python3
"""Checks what Windows reads of a Morvane program: its subsystem, version
record, icons and application manifest, against the release's facts that
the build gives.

    check-windows-program.py program|installer|uninstaller <file.exe>
        <version> <version text> <publisher> <copyright>
        [<comment> <summary> <icon sizes, comma-separated>]   (the program's alone)
"""
import struct
import sys
import xml.etree.ElementTree as ElementTree

import pefile

WINDOWS_10_AND_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"


def expected_facts(kind, version, version_text, publisher, copyright_text, comment, summary, icon_sizes):
    """What each kind of file states: Morvane.exe keeps its record's texts,
    the installer and its uninstaller say what they are."""
    major, minor, patch = (int(part) for part in version.split("."))
    numbers = (major << 16 | minor, patch << 16)
    if kind == "program":
        return {
            "version": numbers,
            "strings": {
                "FileVersion": version_text,
                "ProductVersion": version_text,
                "ProductName": "Morvane",
                "InternalName": "Morvane",
                "Comments": comment,
                "FileDescription": "Morvane",
                "OriginalFilename": "Morvane.exe",
                "CompanyName": publisher,
                "LegalCopyright": copyright_text,
            },
            "icon sizes": icon_sizes,
            "manifest": {"levels": ["asInvoker"], "systems": [WINDOWS_10_AND_11], "description": summary},
        }
    return {
        "version": numbers,
        "strings": {
            "ProductName": "Morvane",
            "ProductVersion": version,
            "FileVersion": version,
            "FileDescription": "Sets up Morvane" if kind == "installer" else "Removes Morvane",
            "OriginalFilename": f"Morvane-{version}-win64-setup.exe" if kind == "installer" else "Uninstall.exe",
            "CompanyName": publisher,
            "LegalCopyright": copyright_text,
        },
        # Both start with the user's own rights, and ask for more only to
        # install or remove for everyone.
        "manifest": {"levels": ["asInvoker"]},
    }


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


def resources(pe, kind):
    """The data of every resource of a type."""
    found = []
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id != kind:
            continue
        for name in entry.directory.entries:
            for language in name.directory.entries:
                found.append(pe.get_data(language.data.struct.OffsetToData, language.data.struct.Size))
    return found


def icon_group_sizes(pe):
    """The image sizes of each icon group (a width byte of 0 means 256)."""
    groups = []
    for data in resources(pe, pefile.RESOURCE_TYPE["RT_GROUP_ICON"]):
        _, _, count = struct.unpack_from("<HHH", data, 0)
        groups.append({data[6 + 14 * i] or 256 for i in range(count)})
    return groups


def manifest_facts(pe):
    """The execution level and supported systems the manifest declares."""
    manifests = resources(pe, pefile.RESOURCE_TYPE["RT_MANIFEST"])
    if len(manifests) != 1:
        return None, None, None, len(manifests)
    root = ElementTree.fromstring(manifests[0])
    levels = [e.get("level") for e in root.iter() if e.tag.endswith("}requestedExecutionLevel")]
    systems = sorted(e.get("Id") for e in root.iter() if e.tag.endswith("}supportedOS"))
    descriptions = [e.text for e in root if e.tag.endswith("}description")]
    return levels, systems, descriptions, 1


def main(kind, path, version, version_text, publisher, copyright_text, comment="", summary="", icon_sizes=""):
    pe = pefile.PE(path)
    expected = expected_facts(kind, version, version_text, publisher, copyright_text, comment, summary,
                              {int(size) for size in icon_sizes.split(",") if size})
    failures = []

    def expect(what, actual, wanted):
        status = "ok" if actual == wanted else "WRONG"
        print(f"{status:5} {what}: {actual!r}" + ("" if actual == wanted else f", expected {wanted!r}"))
        if actual != wanted:
            failures.append(what)

    # A GUI program: no console window opens beside it.
    expect("subsystem", pe.OPTIONAL_HEADER.Subsystem, pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"])

    fixed = pe.VS_FIXEDFILEINFO[0]
    expect("binary file version", (fixed.FileVersionMS, fixed.FileVersionLS), expected["version"])
    expect("binary product version", (fixed.ProductVersionMS, fixed.ProductVersionLS), expected["version"])

    tables, translations = version_strings(pe)
    expect("string table languages", sorted(tables), ["040904b0"])
    strings = tables.get("040904b0", {})
    for key, value in expected["strings"].items():
        expect(key, strings.get(key), value)
    expect("translation", translations, ["0x0409 0x04b0"])

    if "icon sizes" in expected:
        groups = icon_group_sizes(pe)
        expect("icon groups", len(groups), 1)
        expect("icon sizes", sorted(groups[0]) if groups else [], sorted(expected["icon sizes"]))

    levels, systems, descriptions, count = manifest_facts(pe)
    expect("manifests", count, 1)
    expect("requested execution level", levels, expected["manifest"]["levels"])
    if "systems" in expected["manifest"]:
        expect("supported systems", systems, expected["manifest"]["systems"])
    if "description" in expected["manifest"]:
        expect("manifest description", descriptions, [expected["manifest"]["description"]])

    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
