#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the page's static files from the desktop game's own window descriptions and from what
the build gives it.

The window descriptions (forms/Unit1.ui, Unit2.ui, Unit3.ui), read as XML, give every control's
place, size, glyph and accessible name. TEXTS_JSON, written by the build (texts-json, from the
texts library and puzzle/), gives the texts of every language by name, each coin button's spoken
names, its cell and its face. Nothing of them is written a second time for the page: index.html
is filled in from web/index.html, the pictures of resources/ become PNGs whose bottom-left
colour is transparent (as a coin button draws its glyph), and the free Tahoma is cut down to the
characters the texts use. The CMake target `site` runs this.

usage: make_site.py SOURCE_DIR SITE_DIR TEXTS_JSON
"""
import html
import json
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

from PIL import Image

FONT_DIR = Path("/usr/share/wine/fonts")
FONT_LICENCE = Path("/usr/share/doc/fonts-wine/copyright")


def ui_widgets(path):
    """(name, class, properties element list, parent name) for every widget of a .ui file."""
    root = ET.parse(path).getroot().find("widget")
    found = []

    def walk(widget, parent):
        for child in widget.findall("widget"):
            found.append((child.get("name"), child.get("class"), child, parent))
            walk(child, child.get("name"))

    found.append((root.get("name"), root.get("class"), root, None))
    walk(root, root.get("name"))
    return found


def prop(widget, name):
    node = widget.find(f"property[@name='{name}']")
    return None if node is None else node[0]


def rect(widget):
    node = prop(widget, "geometry")
    return tuple(int(node.find(k).text) for k in ("x", "y", "width", "height"))


def string(widget, name):
    node = prop(widget, name)
    return None if node is None else (node.text or "")


def px(value):
    return f"{value}px"


def geometry_css(widgets, form_width):
    rules = []
    for name, cls, widget, parent in widgets:
        if parent is None:
            rules.append(f"#{name}{{width:{px(rect(widget)[2])};height:{px(rect(widget)[3])}}}")
        if prop(widget, "geometry") is None or parent is None:
            continue
        x, y, w, h = rect(widget)
        alignment = string(widget, "alignment") or ""
        if cls == "TLabel" and "AlignRight" in alignment:
            # Sized to its text and keeping its right edge, as the desktop label does.
            rules.append(f"#{name}{{right:{px(form_width - x - w)};top:{px(y)};height:{px(h)}}}")
        else:
            rules.append(f"#{name}{{left:{px(x)};top:{px(y)};width:{px(w)};height:{px(h)}}}")
    return "\n".join(rules)


def picture(glyph_file):
    """':/tails.bmp' → 'tails'."""
    return Path(glyph_file.lstrip(":/")).stem


def coin_buttons(widgets, data, language):
    """The coin buttons in tab order (cells 1..16 front, then back), as HTML, named in the
    given language."""
    coins = {name: widget for name, cls, widget, _ in widgets
             if cls == "TBitBtn" and prop(widget, "glyphFile") is not None}
    if len(coins) != data["buttonCount"]:
        sys.exit(f"forms/Unit1.ui: {len(coins)} coin buttons, the rules have {data['buttonCount']}")
    lines = []
    for button in data["buttons"]:
        name = f"BitBtn{button['button']}"
        widget = coins[name]
        image = picture(string(widget, "glyphFile"))
        hidden = " hidden" if (prop(widget, "visible") is not None
                               and prop(widget, "visible").text == "false") else ""
        label = html.escape(language["coinNames"][button["button"] - 1], quote=True)
        lines.append(f'<button id="{name}" class="coin" aria-label="{label}"{hidden}>'
                     f'<img src="{image}.png" srcset="{image}@2x.png 2x" width="101" height="101"'
                     f' alt=""></button>')
    return "\n".join(lines)


def instructions_geometry(path):
    """The CSS of an instructions window: its size and its memo's place."""
    widgets = ui_widgets(path)
    name, _, form, _ = widgets[0]
    memo = next(w for n, c, w, _ in widgets if c == "TMemo")
    _, _, width, height = rect(form)
    x, y, w, h = rect(memo)
    return (f"#{name} .client{{width:{px(width)};height:{px(height)}}}\n"
            f"#{name} textarea{{left:{px(x)};top:{px(y)};width:{px(w)};height:{px(h)}}}")


def convert_pictures(resources, site):
    for bmp in sorted(resources.glob("*.bmp")):
        image = Image.open(bmp).convert("RGBA")
        key = image.getpixel((0, image.height - 1))
        # A coin button's glyph: every pixel of the bottom-left colour is see-through.
        pixels = [(r, g, b, 0) if (r, g, b, a) == key else (r, g, b, a)
                  for r, g, b, a in image.getdata()]
        if bmp.stem.startswith(("heads", "tails")):
            image.putdata(pixels)
        image.save(site / (bmp.stem + ".png"), optimize=True)
    for jpeg in sorted(resources.glob("*.jpg")):
        shutil.copyfile(jpeg, site / jpeg.name)
    # The page's icon is the game's own window icon.
    shutil.copyfile(resources / "icons" / "heads-tails-32.png", site / "heads-tails-32.png")


def subset_fonts(site, characters):
    fonts = site / "fonts"
    fonts.mkdir(exist_ok=True)
    text = "".join(sorted(set(characters)))
    for source, target in (("tahoma.ttf", "tahoma.woff2"), ("tahomabd.ttf", "tahomabd.woff2")):
        subprocess.run(["pyftsubset", str(FONT_DIR / source), "--text=" + text,
                        "--flavor=woff2", "--layout-features=kern", "--no-hinting",
                        "--drop-tables+=BDF,FFTM",
                        "--output-file=" + str(fonts / target)], check=True)
    shutil.copyfile(FONT_LICENCE, fonts / "COPYING")


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: make_site.py SOURCE_DIR SITE_DIR TEXTS_JSON")
    source, site, data_file = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    site.mkdir(parents=True, exist_ok=True)
    data = json.loads(data_file.read_text(encoding="utf-8"))
    languages = data["languages"]
    forms = source / "forms"
    widgets = ui_widgets(forms / "Unit1.ui")
    form_width = rect(widgets[0][2])[2]
    instructions_css = [instructions_geometry(forms / f"Unit{n}.ui") for n in (2, 3)]
    # The page starts in English, as the window does (forms/Unit1.cpp).
    start = languages["en"]

    # Fields "{{code.name}}" are a language's texts, "{{Control_name}}" a control's accessible
    # name in the window description; the rest are written here.
    fields = {
        "coins": coin_buttons(widgets, data, start),
        "geometry": geometry_css(widgets, form_width) + "\n" + "\n".join(instructions_css),
        # What page.js switches between; the instructions texts stand in their dialogs already.
        "texts": json.dumps({"buttonCount": data["buttonCount"],
                             "languages": {code: {key: value for key, value in language.items()
                                                  if key != "instructionsText"}
                                           for code, language in languages.items()}},
                            ensure_ascii=False).replace("</", "<\\/"),
    }
    for code, language in languages.items():
        for key, value in language.items():
            if isinstance(value, str):
                fields[f"{code}.{key}"] = value
    for name, _, widget, _ in widgets:
        if string(widget, "accessibleName") is not None:
            fields[f"{name}_name"] = string(widget, "accessibleName")
    template = (source / "web" / "index.html").read_text(encoding="utf-8")

    def fill(match):
        key = match.group(1)
        if key not in fields:
            sys.exit(f"web/index.html: unknown field {key}")
        value = fields[key]
        return value if key in ("coins", "geometry", "texts") else html.escape(value, quote=True)

    page = re.sub(r"\{\{([\w.]+)\}\}", fill, template)
    (site / "index.html").write_text(page, encoding="utf-8")

    for name in ("page.js", "style.css"):
        shutil.copyfile(source / "web" / name, site / name)
    convert_pictures(source / "resources", site)
    printable = "".join(chr(c) for c in range(0x20, 0x7F))
    every_text = "".join(value for language in languages.values()
                         for value in language.values() if isinstance(value, str))
    subset_fonts(site, printable + "×" + every_text)


if __name__ == "__main__":
    main()
