#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the page's static files from the desktop game's own sources.

The window descriptions (forms/Unit1.ui, Unit2.ui, Unit3.ui) give every control's place, size,
glyph and accessible name and the instructions texts; forms/language.cpp gives the five texts of
both languages. Nothing of them is written a second time for the page: index.html is filled in
from web/index.html, the pictures of resources/ become PNGs whose bottom-left colour is
transparent (as a coin button draws its glyph), and the free Tahoma is cut down to the
characters the texts use.

usage: make_site.py SOURCE_DIR SITE_DIR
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


def language_texts(path):
    """The two columns of forms/language.cpp: the five shown texts in the order a switch writes
    them, then the coin-name pattern, the words for heads and tails, and "solved" (the texts
    after these are the desktop's screen-reader announcements, which the page does not use)."""
    source = Path(path).read_text(encoding="utf-8")
    columns = {}
    for key, function in (("en", "englishTexts"), ("tr", "turkishTexts")):
        body = source.split(function + "()", 1)[1].split("return texts;", 1)[0]
        columns[key] = re.findall(r'QStringLiteral\(u?"((?:[^"\\]|\\.)*)"\)', body)[:9]
        if len(columns[key]) != 9:
            sys.exit(f"{path}: expected nine texts in {function}, found {len(columns[key])}")
    return columns


def coin_name(column, cell, face):
    """A coin's accessible name, as forms/language.cpp's coinName() makes it."""
    return column[5].replace("%1", str(cell)).replace("%2", column[6] if face == "heads" else column[7])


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


def coin_buttons(widgets, column):
    """The 32 coin buttons in tab order (cells 1..16 front, then back), as HTML."""
    coins = {name: widget for name, cls, widget, _ in widgets
             if cls == "TBitBtn" and prop(widget, "glyphFile") is not None}
    lines = []
    for number in range(1, 33):
        name = f"BitBtn{number}"
        widget = coins[name]
        face = picture(string(widget, "glyphFile"))
        hidden = " hidden" if (prop(widget, "visible") is not None
                               and prop(widget, "visible").text == "false") else ""
        cell = (number - 1) % 16 + 1
        label = html.escape(coin_name(column, cell, face), quote=True)
        lines.append(f'<button id="{name}" class="coin" data-cell="{cell}" data-face="{face}"'
                     f' aria-label="{label}"{hidden}>'
                     f'<img src="{face}.png" srcset="{face}@2x.png 2x" width="101" height="101"'
                     f' alt=""></button>')
    return "\n".join(lines)


def instructions(path):
    widgets = ui_widgets(path)
    name, _, form, _ = widgets[0]
    memo = next(w for n, c, w, _ in widgets if c == "TMemo")
    _, _, width, height = rect(form)
    x, y, w, h = rect(memo)
    css = (f"#{name} .client{{width:{px(width)};height:{px(height)}}}\n"
           f"#{name} textarea{{left:{px(x)};top:{px(y)};width:{px(w)};height:{px(h)}}}")
    return name, string(form, "caption"), string(memo, "text"), css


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
    source, site = Path(sys.argv[1]), Path(sys.argv[2])
    site.mkdir(parents=True, exist_ok=True)
    forms = source / "forms"
    widgets = ui_widgets(forms / "Unit1.ui")
    form_width = rect(widgets[0][2])[2]
    texts = language_texts(forms / "language.cpp")
    windows = [instructions(forms / "Unit2.ui"), instructions(forms / "Unit3.ui")]
    en = texts["en"]

    fields = {
        "lang": "en",
        "caption": en[3],
        "answer_label": en[0],
        "reset": en[1],
        "instructions": en[2],
        "credit": en[4],
        "coins": coin_buttons(widgets, en),
        "geometry": geometry_css(widgets, form_width) + "\n"
                    + "\n".join(css for _, _, _, css in windows),
        "texts": json.dumps(texts, ensure_ascii=False).replace("</", "<\\/"),
    }
    for name, _, widget, _ in widgets:
        if string(widget, "accessibleName") is not None:
            fields[f"{name}_name"] = string(widget, "accessibleName")
    for name, caption, text, _ in windows:
        fields[f"{name}_caption"] = caption
        fields[f"{name}_text"] = text
    template = (source / "web" / "index.html").read_text(encoding="utf-8")

    def fill(match):
        key = match.group(1)
        if key not in fields:
            sys.exit(f"web/index.html: unknown field {key}")
        value = fields[key]
        return value if key in ("coins", "geometry", "texts") else html.escape(value, quote=True)

    page = re.sub(r"\{\{(\w+)\}\}", fill, template)
    (site / "index.html").write_text(page, encoding="utf-8")

    for name in ("page.js", "style.css"):
        shutil.copyfile(source / "web" / name, site / name)
    convert_pictures(source / "resources", site)
    printable = "".join(chr(c) for c in range(0x20, 0x7F))
    subset_fonts(site, printable + "×" + "".join(sum(texts.values(), []))
                 + "".join(caption + text for _, caption, text, _ in windows))


if __name__ == "__main__":
    main()
