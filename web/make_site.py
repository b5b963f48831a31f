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
import hashlib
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
# The title bar's blue of the instructions windows, for the installed app's title bar; the page's
# grey behind the window, for its splash screen.
THEME_COLOUR = "#0a246a"
BACKGROUND_COLOUR = "#808080"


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
    them, then the coin-name pattern, the words for heads and tails, and "solved"."""
    source = Path(path).read_text(encoding="utf-8")
    columns = {}
    for key, function in (("en", "englishTexts"), ("tr", "turkishTexts")):
        body = source.split(function + "()", 1)[1].split("return texts;", 1)[0]
        columns[key] = re.findall(r'QStringLiteral\(u?"((?:[^"\\]|\\.)*)"\)', body)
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
    """The 32 coin buttons in cell order, each cell's front button then its back one, as HTML:
    only one of a cell's two is ever shown, so Tab and a screen reader go through the cells in
    order."""
    coins = {name: widget for name, cls, widget, _ in widgets
             if cls == "TBitBtn" and prop(widget, "glyphFile") is not None}
    lines = []
    for number in sorted(range(1, 33), key=lambda n: ((n - 1) % 16, n)):
        name = f"BitBtn{number}"
        widget = coins[name]
        face = picture(string(widget, "glyphFile"))
        hidden = " hidden" if (prop(widget, "visible") is not None
                               and prop(widget, "visible").text == "false") else ""
        cell = (number - 1) % 16 + 1
        label = html.escape(coin_name(column, cell, face), quote=True)
        lines.append(f'<button id="{name}" class="coin" data-cell="{cell}" data-face="{face}"'
                     f' aria-label="{label}"{hidden}>'
                     f'<img src="{face}.webp" srcset="{face}@2x.webp 2x" width="101" height="101"'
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
            # WebP keeps the see-through edge at a quarter of PNG's bytes.
            image.putdata(pixels)
            image.save(site / (bmp.stem + ".webp"), quality=90, method=6)
        else:
            image.save(site / (bmp.stem + ".png"), optimize=True)
    for jpeg in sorted(resources.glob("*.jpg")):
        Image.open(jpeg).save(site / (jpeg.stem + ".webp"), quality=85, method=6)
    # The page's icon is the game's own window icon; the installed app's icons are made from
    # its largest size, the maskable one with the room around it a launcher may crop.
    shutil.copyfile(resources / "icons" / "heads-tails-32.png", site / "heads-tails-32.png")
    # A palette of 256 colours makes them a fifth of the bytes, with no visible change.
    def save_icon(image, name):
        image.quantize(256, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE).save(
            site / name, optimize=True)

    icon = Image.open(resources / "icons" / "heads-tails-256.png").convert("RGBA")
    for size in (192, 512):
        save_icon(icon.resize((size, size), Image.LANCZOS), f"icon-{size}.png")
    maskable = Image.new("RGBA", (512, 512), THEME_COLOUR)
    maskable.alpha_composite(icon.resize((320, 320), Image.LANCZOS), (96, 96))
    save_icon(maskable, "icon-maskable-512.png")


def project_facts(path):
    """The name and description declared once in CMakeLists.txt."""
    text = Path(path).read_text(encoding="utf-8")
    name = re.search(r'set\(HT_DISPLAY_NAME "([^"]*)"\)', text).group(1)
    description = re.search(r'DESCRIPTION "([^"]*)"', text).group(1)
    return name, description


def write_manifest(site, name, description):
    manifest = {
        "name": name, "short_name": name, "description": description,
        "start_url": "./", "scope": "./", "display": "standalone",
        "theme_color": THEME_COLOUR, "background_color": BACKGROUND_COLOUR,
        "icons": [
            {"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
            {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
            {"src": "icon-maskable-512.png", "sizes": "512x512", "type": "image/png",
             "purpose": "maskable"},
        ],
    }
    (site / "manifest.webmanifest").write_text(json.dumps(manifest, indent=1), encoding="utf-8")


def write_service_worker(source, site):
    """sw.js with the list of every file the game shows or runs and a version that changes with
    them, so a new build replaces the offline copy. The installed app's icons are the browser's
    to keep, not the game's."""
    files = sorted(str(p.relative_to(site)) for p in site.rglob("*")
                   if p.is_file() and p.name != "sw.js" and not p.name.startswith("icon-"))
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    worker = (source / "web" / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace("{{version}}", digest.hexdigest()[:16])
    # The page is asked for by its folder's address as well as by name.
    worker = worker.replace("{{files}}", json.dumps(["./"] + files))
    (site / "sw.js").write_text(worker, encoding="utf-8")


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
    # The texts only the page shows (the copy button, the loading and failure messages).
    page_texts = json.loads((source / "web" / "texts.json").read_text(encoding="utf-8"))
    app_name, description = project_facts(source / "CMakeLists.txt")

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
        # In the page itself: a style sheet of its own would hold up the first paint.
        **{f"{sheet}_css": (source / "web" / f"{sheet}.css").read_text(encoding="utf-8")
           for sheet in ("style", "wide", "narrow")},
        "page_texts": json.dumps(page_texts, ensure_ascii=False).replace("</", "<\\/"),
        "description": description,
        "theme_colour": THEME_COLOUR,
        "copy": page_texts["en"]["copy"],
        "copy_name": page_texts["en"]["copyName"],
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
        return value if key in ("coins", "geometry", "texts", "page_texts") or key.endswith("_css") else html.escape(value, quote=True)

    page = re.sub(r"\{\{(\w+)\}\}", fill, template)
    (site / "index.html").write_text(page, encoding="utf-8")

    shutil.copyfile(source / "web" / "page.js", site / "page.js")
    convert_pictures(source / "resources", site)
    write_manifest(site, app_name, description)
    printable = "".join(chr(c) for c in range(0x20, 0x7F))
    subset_fonts(site, printable + "×" + "".join(sum(texts.values(), []))
                 + "".join(sum((list(column.values()) for column in page_texts.values()), []))
                 + "".join(caption + text for _, caption, text, _ in windows))
    # Last: it lists and fingerprints every other file.
    write_service_worker(source, site)


if __name__ == "__main__":
    main()
