#!/usr/bin/python3
"""Reads a built Morvane MSI back (msiinfo) and fails, naming each fault,
where Windows' own validation would flag this package, or where it lacks
what an administrator's tools read from it.

  check-msi-tables.py <package.msi> <version> <UpgradeCode> <publisher>
"""
import os
import re
import subprocess
import sys
import tempfile

# msiinfo writes a table's binary streams into a folder of the table's name
# in its working folder: one that goes away.
SCRATCH = tempfile.TemporaryDirectory()


def table(msi, name):
    """The rows of a table as dictionaries by column; none where it is empty."""
    text = subprocess.run(["msiinfo", "export", os.path.abspath(msi), name], check=True, capture_output=True,
                          text=True, cwd=SCRATCH.name).stdout.replace("\r", "")
    lines = text.split("\n")
    columns = lines[0].split("\t")
    return [dict(zip(columns, line.split("\t"))) for line in lines[3:] if line]


def summary(msi):
    text = subprocess.run(["msiinfo", "suminfo", msi], check=True, capture_output=True, text=True).stdout
    return dict(line.split(": ", 1) for line in text.splitlines() if ": " in line)


def main():
    msi, version, upgrade_code, publisher = sys.argv[1:5]
    faults = []
    fault = faults.append

    properties = {row["Property"]: row["Value"] for row in table(msi, "Property")}
    wanted = {"ProductName": "Morvane", "ProductVersion": version, "Manufacturer": publisher,
              "UpgradeCode": "{%s}" % upgrade_code.upper(), "ALLUSERS": "1", "ARPNOMODIFY": "1",
              "ARPPRODUCTICON": "morvane.ico"}
    for name, value in wanted.items():
        if properties.get(name) != value:
            fault(f"Property {name} is {properties.get(name)!r}, not {value!r}")
    if not re.fullmatch(r"\d+\.\d+\.\d+", properties.get("ProductVersion", "")):
        fault(f"ProductVersion {properties.get('ProductVersion')!r} has not three fields")
    if not re.fullmatch(r"\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\}", properties.get("ProductCode", "")):
        fault(f"ProductCode {properties.get('ProductCode')!r} is no GUID in braces and capitals")
    icons = {row["Name"] for row in table(msi, "Icon")}
    if properties.get("ARPPRODUCTICON") not in icons:
        fault(f"ARPPRODUCTICON names no icon of the Icon table ({sorted(icons)})")

    # ICE: every component has a key path, and no two the same one.
    components = {row["Component"]: row for row in table(msi, "Component")}
    key_paths = {}
    for name, row in components.items():
        if not row["KeyPath"]:
            fault(f"component {name} has no key path")
        elif row["KeyPath"] in key_paths:
            fault(f"components {key_paths[row['KeyPath']]} and {name} share the key path {row['KeyPath']}")
        key_paths.setdefault(row["KeyPath"], name)
        if not int(row["Attributes"]) & 256:
            fault(f"component {name} is not a 64-bit one")

    # ICE38, ICE43: a shortcut's component has a key of the user's (HKCU)
    # as its key path.
    registry = {row["Registry"]: row for row in table(msi, "Registry")}
    shortcuts = table(msi, "Shortcut")
    if [(row["Directory_"], row["Name"], row["Target"]) for row in shortcuts] != \
            [("ProgramMenuFolder", "Morvane", "[INSTALLDIR]Morvane.exe")]:
        fault(f"the shortcuts are {[(row['Directory_'], row['Name'], row['Target']) for row in shortcuts]}, "
              "not Morvane in the Start menu's folder, to Morvane.exe")
    for row in shortcuts:
        component = components.get(row["Component_"], {})
        key = registry.get(component.get("KeyPath", ""))
        if not int(component.get("Attributes", "0")) & 4 or key is None or key["Root"] != "1":
            fault(f"the shortcut's component {row['Component_']} has no key of HKCU as its key path (ICE38, ICE43)")

    # Every file in the install folder or below it.
    directories = {row["Directory"]: row for row in table(msi, "Directory")}

    def under_install_folder(directory):
        while directory:
            if directory == "INSTALLDIR":
                return True
            directory = directories.get(directory, {}).get("Directory_Parent")
        return False
    files = table(msi, "File")
    for row in files:
        if not under_install_folder(components[row["Component_"]]["Directory_"]):
            fault(f"file {row['FileName']} is not in the install folder")
    if "INSTALLDIR" not in directories or directories["INSTALLDIR"]["Directory_Parent"] != "ProgramFiles64Folder":
        fault("INSTALLDIR is not in ProgramFiles64Folder")

    # Windows Installer's own steps alone, a major upgrade in place, a
    # downgrade refused, and 64-bit Windows 10 or later.
    if table(msi, "CustomAction"):
        fault(f"custom actions: {[row['Action'] for row in table(msi, 'CustomAction')]}")
    upgrades = [(row["UpgradeCode"], row["VersionMin"], row["VersionMax"], row["ActionProperty"])
                for row in table(msi, "Upgrade")]
    code = "{%s}" % upgrade_code.upper()
    for row in [(code, "", version, "WIX_UPGRADE_DETECTED"), (code, version, "", "WIX_DOWNGRADE_DETECTED")]:
        if row not in upgrades:
            fault(f"no Upgrade row {row}")
    sequence = {row["Action"]: int(row["Sequence"]) for row in table(msi, "InstallExecuteSequence")}
    if not sequence.get("InstallValidate", 0) < sequence.get("RemoveExistingProducts", 0) < sequence.get("InstallInitialize", 0):
        fault("RemoveExistingProducts is not between InstallValidate and InstallInitialize")
    conditions = {row["Condition"] for row in table(msi, "LaunchCondition")}
    for condition in ["NOT WIX_DOWNGRADE_DETECTED", "Installed OR NOT (SETUP_FOR_EVERYONE OR SETUP_FOR_USER)",
                      "Installed OR (VersionNT64 >= 603 AND WINDOWS_MAJOR_VERSION >= \"#10\")"]:
        if condition not in conditions:
            fault(f"no launch condition {condition!r}")

    # The summary: a 64-bit package for Windows Installer 5, each field set.
    info = summary(msi)
    if info.get("Template") != "x64;1033":
        fault(f"the summary's platform is {info.get('Template')!r}, not 'x64;1033'")
    if int(info.get("Version", "0").split()[0]) < 200:
        fault(f"the summary's Windows Installer version {info.get('Version')} is too low for x64")
    for field in ["Title", "Subject", "Author", "Comments", "Revision number (UUID)", "Created", "Last saved"]:
        if not info.get(field):
            fault(f"the summary's {field} is not set")
    if info.get("Subject") != f"Morvane {version}" or info.get("Author") != publisher:
        fault(f"the summary says {info.get('Subject')!r} by {info.get('Author')!r}")

    for line in faults:
        print(f"{msi}: {line}")
    if faults:
        return 1
    print(f"{msi}: {len(components)} components, each with a key path of its own; the shortcut's on HKCU; "
          f"ProductCode {properties['ProductCode']}; no custom action; summary {info['Template']}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
