#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the page's static files from the desktop game's own window descriptions and from what
the build gives it.

The window descriptions (forms/Unit1.ui and the instructions windows' layouts), read as XML, give
every control's place, size and glyph. TEXTS_JSON, written by the build (texts-json, from the texts
library, puzzle/ and look/), gives the list of languages (each one's texts by name, its own name,
its flag and its instructions window), each coin button's spoken names, its cell and its face, and
the windows' palette: the page has a flag and an instructions dialog for each language of the list,
and the palette's colours and the controls' places as CSS custom properties. Nothing of them is
written a second time for the page: index.html is filled in from web/index.html, the pictures of
resources/ become WebP (PNG for the flags), the coins' bottom-left colour transparent (as a coin
button draws its glyph), and the free Tahoma is cut down to the characters the texts use. The app's
name and description are the ones CMakeLists.txt declares, given by CMake. The CMake target `site`
runs this.

Every file the page names (its script, the module game.js and game.wasm from MODULE_DIR, the
pictures, the fonts, the icons) gets a name that holds a hash of its content, so a host may keep
it for good and a page can only ever load the files of its own version; the page, its service
worker and its manifest keep their names and are asked for afresh. `_headers` (the form static
hosts read) gives each file its cache lifetime and every response the page's content security
policy, which the page also carries as a <meta>.

usage: make_site.py SOURCE_DIR SITE_DIR TEXTS_JSON MODULE_DIR APP_NAME DESCRIPTION
"""
import base64
import hashlib
import html
import json
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables import ttProgram
from PIL import Image

RESOURCES = Path(__file__).resolve().parent.parent / "resources"
FONT_DIR = Path("/usr/share/wine/fonts")
FONT_LICENCE = Path("/usr/share/doc/fonts-wine/copyright")
# The title bar's blue of the instructions windows, for the installed app's title bar; the page's
# grey behind the window, for its splash screen.
THEME_COLOUR = "#0a246a"
BACKGROUND_COLOUR = "#808080"
# Where the window fits, the page's caption bar stands above it (wide.css), and beside it there is
# room for the page's scroll bar: the page is laid out as on the desktop from that width and
# that height on (index.html's media queries).
CAPTION_HEIGHT = 28
SCROLL_BAR = 16
# A content-hashed name: stem, a dot, this many hex digits of its SHA-256, the extension.
HASH_DIGITS = 10
HASHED_NAME = r"\.[0-9a-f]{%d}\.[^./]+$" % HASH_DIGITS
# What the page may load and run: its own files only, WebAssembly compiled from them, no plugins,
# no <base>, no form posts; its inline style sheets by their hashes; script URLs only through
# the page's one Trusted Types policy (page.js, for its service worker).
POLICY = ["default-src 'self'", "script-src 'self' 'wasm-unsafe-eval'", "object-src 'none'",
          "base-uri 'none'", "form-action 'none'", "require-trusted-types-for 'script'",
          "trusted-types heads-tails"]
# Only a header can keep the page out of frames; a <meta> policy may not say it.
HEADER_POLICY = ["frame-ancestors 'none'"]
FOREVER = "public, max-age=31536000, immutable"


class Assets:
    """The site's files the page names, each renamed to hold its content's hash: name() maps a
    name as written (fonts/tahoma.woff2) to the name served (fonts/tahoma.0123456789.woff2)."""

    def __init__(self, site):
        self.site = site
        self.names = {}

    def add(self, name):
        path = self.site / name
        digest = hashlib.sha256(path.read_bytes()).hexdigest()[:HASH_DIGITS]
        stem, dot, extension = path.name.partition(".")
        hashed = str(Path(name).with_name(f"{stem}.{digest}.{extension}"))
        path.rename(self.site / hashed)
        self.names[name] = hashed
        return hashed

    def name(self, name):
        if name not in self.names:
            sys.exit(f"make_site.py: no file {name} in the site")
        return self.names[name]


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


def is_coin(cls, widget):
    return cls == "TBitBtn" and prop(widget, "glyphFile") is not None


def places_css(widgets):
    """The main window's controls' places as custom properties of the page (var(--StatusBar1-top)),
    the board's, the rectangle the coins cover (var(--board-left)), and the caption bar's height
    (var(--caption-height)), for wide.css to place the page's own controls by them and to change a
    control's size keeping an edge."""
    properties = []
    coins = [rect(widget) for _, cls, widget, parent in widgets if parent is not None and is_coin(cls, widget)]
    left, top = min(x for x, _, _, _ in coins), min(y for _, y, _, _ in coins)
    right, bottom = max(x + w for x, _, w, _ in coins), max(y + h for _, y, _, h in coins)
    for name, value in (("left", left), ("top", top), ("width", right - left), ("height", bottom - top)):
        properties.append(f"--board-{name}:{px(value)}")
    for name, cls, widget, parent in widgets:
        if parent is None or prop(widget, "geometry") is None or is_coin(cls, widget):
            continue
        for edge, value in zip(("left", "top", "width", "height"), rect(widget)):
            properties.append(f"--{name}-{edge}:{px(value)}")
    return f":root{{--caption-height:{px(CAPTION_HEIGHT)};" + ";".join(properties) + "}"


def coin_selector(cell):
    """The page's button of a cell: both of the cell's coin buttons of the window are its faces."""
    return f'#Board .coin[data-cell="{cell}"]'


def geometry_css(widgets, form_width, cells):
    """Every control's place; the coin buttons' by their cells (cells: a coin button's name to
    its cell), whose two buttons the window lays one on the other."""
    rules = [places_css(widgets)]
    cell_places = {}
    for name, cls, widget, parent in widgets:
        if parent is None:
            rules.append(f"#{name}{{width:{px(rect(widget)[2])};height:{px(rect(widget)[3])}}}")
        if prop(widget, "geometry") is None or parent is None:
            continue
        x, y, w, h = rect(widget)
        if is_coin(cls, widget):
            cell = cells[name]
            if cell_places.setdefault(cell, (x, y, w, h)) != (x, y, w, h):
                sys.exit(f"forms/Unit1.ui: the coin buttons of cell {cell} lie in different places")
            continue
        alignment = string(widget, "alignment") or ""
        if cls == "TLabel" and "AlignRight" in alignment:
            # Sized to its text and keeping its right edge, as the desktop label does.
            rules.append(f"#{name}{{right:{px(form_width - x - w)};top:{px(y)};height:{px(h)}}}")
        else:
            rules.append(f"#{name}{{left:{px(x)};top:{px(y)};width:{px(w)};height:{px(h)}}}")
    for cell, (x, y, w, h) in sorted(cell_places.items()):
        rules.append(f"{coin_selector(cell)}{{left:{px(x)};top:{px(y)};width:{px(w)};height:{px(h)}}}")
    return "\n".join(rules)


def colour(widget, name):
    """A colour property of the window description as CSS (#rrggbb), or None."""
    node = prop(widget, name)
    return None if node is None else "#" + "".join(
        f"{int(node.find(c).text):02x}" for c in ("red", "green", "blue"))


def css_name(role):
    """A palette role's name in Qt as a CSS custom property's: 'WindowText' → 'window-text'."""
    return re.sub(r"(?<!^)(?=[A-Z])", "-", role).lower()


def look_css(palette, form):
    """The desktop's palette (look/palette.h, given in TEXTS_JSON) as custom properties of the
    page, var(--button) for the button face and var(--disabled-text) for a disabled text; the main
    window's font, its family and its size in pixels (var(--font-family), var(--font-size)), as
    its window description gives them; and the page's own colours that make_site.py also needs
    (the title bar, the grey behind the window)."""
    properties = [f"--{'disabled-' if colour['disabled'] else ''}{css_name(colour['role'])}:{colour['colour']}"
                  for colour in palette]
    family = prop(form, "font").find("family").text
    properties += [f"--font-family:{json.dumps(family)}", f"--font-size:{px(int(prop(form, 'fontPixelHeight').text))}"]
    properties += [f"--title-bar:{THEME_COLOUR}", f"--backdrop:{BACKGROUND_COLOUR}"]
    return ":root{" + ";".join(properties) + "}"


def colours_css(widgets):
    """Each control's font colour, and the answer line's when solved, as the window description
    gives them: before style.css, which may depart from one where the page needs it."""
    rules = []
    for name, _, widget, _ in widgets:
        if colour(widget, "fontColor"):
            rules.append(f"#{name}{{color:{colour(widget, 'fontColor')}}}")
        if colour(widget, "solvedFontColor"):
            rules.append(f"#{name}.solved{{color:{colour(widget, 'solvedFontColor')}}}")
    return "\n".join(rules)


def picture(glyph_file):
    """':/tails.bmp' → 'tails'."""
    return Path(glyph_file.lstrip(":/")).stem


def glyph_size(glyph_file):
    """A glyph's size in pixels, read from its picture in resources/ (':/tails.bmp')."""
    with Image.open(RESOURCES / glyph_file.lstrip(":/")) as image:
        return image.size


def coin_buttons(widgets, data, language, assets):
    """One button per cell, in cell order, four to a row of a grid, as HTML, named in the given
    language by the face it shows. A cell's two coin buttons of the window are the button's two
    face pictures, each with the window's button's name and the hidden one hidden: the bindings
    show and hide them as the window's buttons are shown and hidden, so a press, by pointer or
    key, changes the face and the name of the very element a screen reader and the focus hold,
    where replacing a button with its twin would take the element from under them."""
    coins = {name: widget for name, cls, widget, _ in widgets if is_coin(cls, widget)}
    if len(coins) != data["buttonCount"]:
        sys.exit(f"forms/Unit1.ui: {len(coins)} coin buttons, the rules have {data['buttonCount']}")
    cells = {}
    for button in sorted(data["buttons"], key=lambda b: (b["cell"], b["button"])):
        cells.setdefault(button["cell"], []).append(button["button"])
    lines = []
    for cell, buttons in cells.items():
        faces, label = [], None
        for number in buttons:
            widget = coins[f"BitBtn{number}"]
            image = picture(string(widget, "glyphFile"))
            width, height = glyph_size(string(widget, "glyphFile"))
            hidden = prop(widget, "visible") is not None and prop(widget, "visible").text == "false"
            if not hidden:
                label = html.escape(language["coinNames"][number - 1], quote=True)
            faces.append(f'<img id="BitBtn{number}" data-button="{number}"'
                         f' src="{assets.name(image + ".webp")}" srcset="{assets.name(image + "@2x.webp")} 2x"'
                         f' width="{width}" height="{height}" alt=""{" hidden" if hidden else ""}>')
        if label is None or len(buttons) != 2:
            sys.exit(f"forms/Unit1.ui: cell {cell} needs two coin buttons, one of them shown")
        # A row of the grid every fourth cell.
        lines.append(('<div role="row">' if cell % 4 == 1 else "")
                     + f'<div role="gridcell"><button class="coin" data-cell="{cell}" aria-label="{label}">'
                     + "".join(faces) + "</button></div>" + ("</div>" if cell % 4 == 0 else ""))
    return "\n".join(lines)


def instructions_geometry(path, window):
    """The CSS of an instructions window laid out by the description at `path`: its size and its
    memo's place."""
    widgets = ui_widgets(path)
    _, _, form, _ = widgets[0]
    memo = next(w for n, c, w, _ in widgets if c == "TMemo")
    _, _, width, height = rect(form)
    x, y, w, h = rect(memo)
    return (f"#{window} .client{{width:{px(width)};height:{px(height)}}}\n"
            f"#{window} textarea{{left:{px(x)};top:{px(y)};width:{px(w)};height:{px(h)}}}")


def flag_names(widgets):
    """The flags of the window description, in order: its pictures with the hand cursor."""
    return [name for name, cls, widget, _ in widgets
            if cls == "TImage" and prop(widget, "cursor") is not None
            and prop(widget, "cursor").text == "PointingHandCursor"]


def flags(widgets, languages, assets):
    """A flag button for each language, in the list's order: the window description's flags
    first (Image1, Image2), then one per further language, as the desktop makes them; and the
    CSS that places the further ones, at the flags' pitch to the left of the first."""
    described = flag_names(widgets)
    places = {name: rect(widget) for name, _, widget, _ in widgets if name in described}
    x, y, w, h = places[described[0]]
    pitch = places[described[1]][0] - x
    buttons, rules = [], []
    for index, (code, language) in enumerate(languages.items()):
        if index < len(described):
            name = described[index]
        else:
            name = f"Flag_{code}"
            rules.append(f"#{name}{{left:{px(x - pitch * (index - len(described) + 1))};top:{px(y)};"
                         f"width:{px(w)};height:{px(h)}}}")
        picture = Path(language["flag"]).stem
        buttons.append(f'<button id="{name}" class="flag" aria-label="{html.escape(language["name"])}"'
                       f' lang="{code}"><img src="{assets.name(picture + ".png")}"'
                       f' srcset="{assets.name(picture + "@2x.png")} 2x"'
                       f' width="{w}" height="{h}" alt=""></button>')
    return "\n".join(buttons), "\n".join(rules)


def dialogs(languages):
    """An instructions dialog for each language, named as its desktop window."""
    out = []
    for code, language in languages.items():
        window = language["instructionsWindow"]
        field = lambda key: html.escape(language[key], quote=True)  # noqa: E731
        out.append(f'<dialog id="{window}" lang="{code}" aria-labelledby="{window}Caption">\n'
                   f'<div class="titlebar"><span id="{window}Caption">{field("instructions")}</span>'
                   f'<button class="close"\n  aria-label="{field("close")}">×</button></div>\n'
                   f'<div class="client"><textarea aria-labelledby="{window}Caption" autofocus\n'
                   f'  spellcheck="false" autocomplete="off">{field("instructionsText")}</textarea></div>\n</dialog>')
    return "\n".join(out)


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


def write_manifest(site, name, description, assets):
    manifest = {
        "name": name, "short_name": name, "description": description,
        "start_url": "./", "scope": "./", "display": "standalone",
        "theme_color": THEME_COLOUR, "background_color": BACKGROUND_COLOUR,
        "icons": [
            {"src": assets.name("icon-192.png"), "sizes": "192x192", "type": "image/png", "purpose": "any"},
            {"src": assets.name("icon-512.png"), "sizes": "512x512", "type": "image/png", "purpose": "any"},
            {"src": assets.name("icon-maskable-512.png"), "sizes": "512x512", "type": "image/png",
             "purpose": "maskable"},
        ],
    }
    (site / "manifest.webmanifest").write_text(json.dumps(manifest, indent=1), encoding="utf-8")


def write_service_worker(source, site):
    """sw.js with the list of every file the game shows or runs and a version that changes with
    them, so a new build replaces the offline copy. The installed app's icons are the browser's
    to keep, not the game's."""
    files = sorted(str(p.relative_to(site)) for p in site.rglob("*")
                   if p.is_file() and p.name not in ("sw.js", "_headers") and not p.name.startswith("icon-"))
    # The page itself the worker stores apart, by its folder's address, as the one it last fetched.
    listed = [name for name in files if name != "index.html"]
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    # Pictures drawn at two densities: the worker keeps the ones the page shows.
    unhashed = {re.sub(HASHED_NAME, "", name): name for name in files}
    twins = [[unhashed[name[:-len("@2x")]], hashed] for name, hashed in unhashed.items()
             if name.endswith("@2x") and name[:-len("@2x")] in unhashed]
    paired = {name for pair in twins for name in pair}
    worker = (source / "web" / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace("{{version}}", digest.hexdigest()[:16])
    worker = worker.replace("{{files}}", json.dumps([f for f in listed if f not in paired]))
    worker = worker.replace("{{twins}}", json.dumps(twins))
    worker = worker.replace("{{hashed_name}}", json.dumps(HASHED_NAME))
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
        add_font_program(fonts / target)
    shutil.copyfile(FONT_LICENCE, fonts / "COPYING")


def add_font_program(path):
    """Gives the font a control-value program of its own, which only turns on dropout control.
    The free Tahoma has no hinting instructions, and FreeType runs its auto-hinter on such a font:
    WebKitGTK hints a web font at small sizes whatever the desktop's hinting settings, and the
    auto-hinter widened or narrowed most letters by up to a pixel and a half at 11 pixels (an "a"
    7 pixels wide, not 5.8), so that the instructions laid out about 7 % wider than in Chromium and
    Firefox. With a program of the font's own FreeType runs the TrueType interpreter instead, which
    moves nothing sideways: each letter keeps its width, rounded to a whole pixel. Chromium and
    Firefox place letters at their unhinted widths either way, and Safari's Core Text runs no
    TrueType instructions at all."""
    font = TTFont(path)
    prep = newTable("prep")
    prep.program = ttProgram.Program()
    prep.program.fromAssembly(["PUSHW[ ]", "511", "SCANCTRL[ ]", "PUSHB[ ]", "4", "SCANTYPE[ ]"])
    font["prep"] = prep
    font.save(path)


def style_hashes(page):
    """The CSP source of each inline style sheet of the page: its text's SHA-256."""
    return [f"'sha256-{base64.b64encode(hashlib.sha256(text.encode()).digest()).decode()}'"
            for text in re.findall(r"<style[^>]*>(.*?)</style>", page, re.S)]


def write_headers(site, policy, assets):
    """`_headers`, as static hosts read it: the policy and the other safety headers for every
    response, and each file's cache lifetime (the hashed ones for good, the rest revalidated)."""
    blocks = [("/*", [f"Content-Security-Policy: {policy}", "X-Content-Type-Options: nosniff",
                      "Referrer-Policy: no-referrer"])]
    hashed = set(assets.names.values())
    for path in sorted(p.relative_to(site).as_posix() for p in site.rglob("*") if p.is_file()):
        if path == "_headers":
            continue
        lifetime = FOREVER if path in hashed else "no-cache"
        blocks += [(f"/{path}", [f"Cache-Control: {lifetime}"])]
        if path == "index.html":
            blocks += [("/", ["Cache-Control: no-cache"])]
    (site / "_headers").write_text("".join(f"{path}\n" + "".join(f"  {line}\n" for line in lines)
                                           for path, lines in blocks), encoding="utf-8")


def remove_old_files(site):
    """The hashed files of earlier builds, and the module's unhashed names of older ones."""
    for path in list(site.rglob("*")):
        if path.is_file() and (re.search(HASHED_NAME, path.name) or path.name in ("game.js", "game.wasm")):
            path.unlink()


def main():
    if len(sys.argv) != 7:
        sys.exit("usage: make_site.py SOURCE_DIR SITE_DIR TEXTS_JSON MODULE_DIR APP_NAME DESCRIPTION")
    source, site, data_file, module = (Path(argument) for argument in sys.argv[1:5])
    app_name, description = sys.argv[5], sys.argv[6]
    site.mkdir(parents=True, exist_ok=True)
    remove_old_files(site)
    data = json.loads(data_file.read_text(encoding="utf-8"))
    languages = data["languages"]

    # The files the page names, written and then renamed by their content.
    shutil.copyfile(source / "web" / "page.js", site / "page.js")
    for name in ("game.js", "game.wasm"):
        shutil.copyfile(module / name, site / name)
    convert_pictures(source / "resources", site)
    printable = "".join(chr(c) for c in range(0x20, 0x7F))
    every_text = "".join(value for language in languages.values()
                         for value in language.values() if isinstance(value, str))
    subset_fonts(site, printable + "×" + every_text)
    assets = Assets(site)
    for path in sorted(site.rglob("*")):
        if path.suffix in (".js", ".wasm", ".webp", ".png", ".woff2"):
            assets.add(path.relative_to(site).as_posix())

    forms = source / "forms"
    widgets = ui_widgets(forms / "Unit1.ui")
    form_width = rect(widgets[0][2])[2]
    instructions_css = [instructions_geometry(forms / f"{language['instructionsLayout']}.ui",
                                              language["instructionsWindow"])
                        for language in languages.values()]
    flag_buttons, flag_css = flags(widgets, languages, assets)
    coin_cells = {f"BitBtn{button['button']}": button["cell"] for button in data["buttons"]}
    # The page starts in English, as the window does (forms/Unit1.cpp).
    start = languages["en"]

    def sheet(name):
        """A style sheet of web/, its url()s naming the files as served."""
        text = (source / "web" / f"{name}.css").read_text(encoding="utf-8")
        return re.sub(r'url\("([^"]+)"\)', lambda url: f'url("{assets.name(url.group(1))}")', text)

    # Fields "{{code.name}}" are a language's texts, "{{asset:name}}" the served name of a file;
    # the flags and the instructions dialogs are one per language of the list; the rest are
    # written here.
    fields = {
        "coins": coin_buttons(widgets, data, start, assets),
        "geometry": "\n".join([geometry_css(widgets, form_width, coin_cells), flag_css] + instructions_css),
        "colours": "\n".join([look_css(data["palette"], widgets[0][2]), colours_css(widgets)]),
        "flags": flag_buttons,
        "dialogs": dialogs(languages),
        # What page.js switches between; the instructions texts stand in their dialogs already.
        "texts": json.dumps({"buttonCount": data["buttonCount"], "boardKey": data["boardKey"],
                             "languages": {code: {key: value for key, value in language.items()
                                                  if key != "instructionsText"}
                                           for code, language in languages.items()}},
                            ensure_ascii=False).replace("</", "<\\/"),
        # In the page itself: a style sheet of its own would hold up the first paint.
        **{f"{name}_css": sheet(name) for name in ("style", "wide", "narrow", "landscape")},
        "description": description,
        "theme_colour": THEME_COLOUR,
        # A media query's bounds: a width or a height below one is a fraction of a pixel less.
        "wide_from": px(form_width + SCROLL_BAR),
        "narrow_below": px(form_width + SCROLL_BAR - 0.02),
        "low_below": px(rect(widgets[0][2])[3] + CAPTION_HEIGHT - 0.02),
        **{f"asset:{name}": hashed for name, hashed in assets.names.items()},
    }
    for code, language in languages.items():
        for key, value in language.items():
            if isinstance(value, str):
                fields[f"{code}.{key}"] = value
    for name, _, widget, _ in widgets:
        if prop(widget, "geometry") is not None:
            fields[f"{name}_width"], fields[f"{name}_height"] = (str(n) for n in rect(widget)[2:])
    template = (source / "web" / "index.html").read_text(encoding="utf-8")

    def fill(match):
        key = match.group(1)
        if key not in fields:
            sys.exit(f"web/index.html: unknown field {key}")
        value = fields[key]
        raw = key in ("coins", "geometry", "colours", "texts", "flags", "dialogs") or key.endswith("_css")
        return value if raw else html.escape(value, quote=True)

    page = re.sub(r"\{\{(?!policy\}\})([\w.:/@-]+)\}\}", fill, template)
    # The policy last: it names the style sheets by their hashes.
    sources = " ".join(style_hashes(page))
    policy = POLICY + [f"style-src {sources}"]
    page = page.replace("{{policy}}", html.escape("; ".join(policy), quote=True))
    (site / "index.html").write_text(page, encoding="utf-8")

    write_manifest(site, app_name, description, assets)
    # Then: it lists and fingerprints every other file.
    write_service_worker(source, site)
    write_headers(site, "; ".join(policy + HEADER_POLICY), assets)


if __name__ == "__main__":
    main()
