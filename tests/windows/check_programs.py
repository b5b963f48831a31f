#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Test: what Windows shows of the zip's two programs before they run: the game opens no console
# window (the Windows GUI subsystem) and the checker runs in one; both carry the version, the
# product's name and the licence in their properties; the game carries its icon in every size
# the artwork tool draws, each the artwork's own picture.
#
# Usage: check_programs.py PROGRAM_FOLDER VERSION ICON_FOLDER
# Catches: a game linked as a console program (a black window behind it), a lost or stale
# version resource (its text or its numbers), a missing or stale icon or a size left out of it.
import os
import struct
import sys

import pefile

GUI, CONSOLE = pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"], pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_CUI"]


def strings(pe):
    found = {}
    for info in getattr(pe, "FileInfo", []):
        for entry in info:
            if entry.Key == b"StringFileInfo":
                for table in entry.StringTable:
                    found.update({key.decode(): value.decode() for key, value in table.entries.items()})
    return found


def icon_pictures(pe):
    """The icon group's pictures by size (a 0 in the directory means 256): each entry names the
    icon resource that holds its picture."""
    resources = {entry.struct.Id: entry for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries}
    if pefile.RESOURCE_TYPE["RT_GROUP_ICON"] not in resources:
        return {}

    def data_of(entry):
        language = entry.directory.entries[0]
        return pe.get_data(language.data.struct.OffsetToData, language.data.struct.Size)

    group = data_of(resources[pefile.RESOURCE_TYPE["RT_GROUP_ICON"]].directory.entries[0])
    icons = {entry.struct.Id: entry for entry in resources[pefile.RESOURCE_TYPE["RT_ICON"]].directory.entries}
    _, _, count = struct.unpack_from("<HHH", group)
    pictures = {}
    for index in range(count):
        size = group[6 + 14 * index] or 256
        (icon_id,) = struct.unpack_from("<H", group, 6 + 14 * index + 12)
        pictures[size] = data_of(icons[icon_id])
    return pictures


def main():
    folder, version, icons = sys.argv[1:4]
    failures = []
    drawn = sorted(int(name.rsplit("-", 1)[1].split(".")[0]) for name in os.listdir(icons) if name.endswith(".png"))
    for program, subsystem in (("heads-tails.exe", GUI), ("heads-tails-check.exe", CONSOLE)):
        pe = pefile.PE(os.path.join(folder, program))
        if pe.OPTIONAL_HEADER.Subsystem != subsystem:
            failures.append(f"{program}: subsystem {pe.OPTIONAL_HEADER.Subsystem}, expected {subsystem}")
        properties = strings(pe)
        for key, expected in (("FileVersion", version), ("ProductVersion", version),
                              ("ProductName", "Heads-Tails"), ("OriginalFilename", program)):
            if properties.get(key) != expected:
                failures.append(f"{program}: {key} is {properties.get(key)!r}, expected {expected!r}")
        # Explorer's Details tab and the installers' version checks read the numbers of the fixed
        # part, not the text: major.minor in the high word, patch in the low one.
        major, minor, patch = (int(part) for part in version.split("."))
        fixed = pe.VS_FIXEDFILEINFO[0] if getattr(pe, "VS_FIXEDFILEINFO", None) else None
        numbers = (fixed.FileVersionMS, fixed.FileVersionLS, fixed.ProductVersionMS,
                   fixed.ProductVersionLS) if fixed else None
        if numbers != ((major << 16) | minor, patch << 16) * 2:
            failures.append(f"{program}: the fixed version is {numbers}, expected {version}")
        if "MIT" not in properties.get("LegalCopyright", ""):
            failures.append(f"{program}: LegalCopyright {properties.get('LegalCopyright')!r} names no licence")
        print(f"{program}: subsystem {pe.OPTIONAL_HEADER.Subsystem}, {properties}")
    pictures = icon_pictures(pefile.PE(os.path.join(folder, "heads-tails.exe")))
    sizes = sorted(pictures)
    if sizes != drawn:
        failures.append(f"heads-tails.exe: icon sizes {sizes}, the artwork has {drawn}")
    else:
        print(f"heads-tails.exe: icon in sizes {sizes}")
    # Each size is the artwork's own picture, as the icon stores it (a PNG), not an older one.
    for size in sizes:
        artwork = os.path.join(icons, f"heads-tails-{size}.png")
        if os.path.exists(artwork) and open(artwork, "rb").read() != pictures[size]:
            failures.append(f"heads-tails.exe: the {size} px icon is not {artwork}")
    for failure in failures:
        print(f"FAIL {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
