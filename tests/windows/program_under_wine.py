#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Test: the program from the Windows zip, under Wine on this X server (scripts/with-x.sh), played
# through real X input: the main window shows with its caption, centred; a click on a coin turns
# over that coin's row and column and writes the answer line (read back through the clipboard,
# as a player copies it); Reset puts the coins back; a flag switches the texts; Instructions
# opens its window. Then the Linux build's window is shown on the same screen, and
# both are saved side by side: the two must have the same size and show the same coins where the
# facts put them.
# Nothing may be written beside the program, into the Wine prefix's drive C: (its user's folders
# among them) or the registry (every key and value of the user's and of the machine's software).
#
# Usage: program_under_wine.py PROGRAM_FOLDER LINUX_GAME TEXTS_JSON FACTS_JSON SCREENSHOTS_FOLDER
# Catches: a zip that lacks a DLL or plugin (no window), a platform plugin that does not take
# clicks, a wrong coin mapping or a lost answer line on Windows, flags or Instructions that do
# nothing there, a window that is not centred, a layout that differs
# from the Linux build's, a caption drawn against its button's bevel or the window's edge.
import json
import os
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops, ImageGrab

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from game_facts import Facts  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DEADLINE = float(os.environ.get("HT_WINE_WAIT", "120"))


def wait_for(what, probe, deadline=DEADLINE):
    """Polls probe() until it returns something true; fails naming what after the deadline."""
    end = time.monotonic() + deadline
    last = None
    while time.monotonic() < end:
        last = probe()
        if last:
            return last
        time.sleep(0.1)
    raise SystemExit(f"FAIL: gave up after {deadline:.0f} s waiting for {what} (last seen: {last!r})")


def output(*command):
    result = subprocess.run(command, capture_output=True, text=True)
    return result.stdout.strip() if result.returncode == 0 else ""


def windows_named(title):
    return [int(w) for w in output("xdotool", "search", "--onlyvisible", "--name", f"^{title}$").split()]


def geometry(window):
    """The window's client area on the screen: x, y, width, height (xwininfo's absolute corner;
    xdotool's adds the frame's offset once more for a reparented window)."""
    values = {}
    for line in output("xwininfo", "-id", str(window)).splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]), int(values["Width"]),
            int(values["Height"]))


def frame_extents(window):
    """left, right, top, bottom of the window manager's frame."""
    text = output("xprop", "-id", str(window), "_NET_FRAME_EXTENTS")
    if "=" not in text:
        return None
    return tuple(int(part) for part in text.split("=")[1].split(","))


def click(window, point):
    x, y, _, _ = geometry(window)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x + point[0]), str(y + point[1]), "click", "1"],
                   check=True)


def shot(window):
    x, y, width, height = geometry(window)
    return ImageGrab.grab(bbox=(x, y, x + width, y + height), xdisplay=os.environ["DISPLAY"]).convert("RGB")


class Game:
    """One running game and its main window."""

    def __init__(self, command, caption, environment):
        self.process = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL)
        self.caption = caption
        self.window = wait_for(f"the main window '{caption}'", lambda: self.alive() and windows_named(caption))[0]

    def alive(self):
        if self.process.poll() is not None:
            raise SystemExit(f"FAIL: the game ended with status {self.process.returncode}")
        return True

    def settled_shot(self):
        """A picture of the window once two in a row are the same (the window has repainted)."""
        previous = shot(self.window)
        while True:
            time.sleep(0.2)
            current = shot(self.window)
            if ImageChops.difference(previous, current).getbbox() is None:
                return current
            previous = current

    def close(self):
        subprocess.run(["wmctrl", "-i", "-c", hex(self.window)], check=False)
        try:
            self.process.wait(timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise SystemExit("FAIL: the game did not end when its window was closed")


def coin_box(facts, cell, inset=12, scale=1):
    """The inside of a coin's button, clear of its frame and focus mark, in device pixels."""
    cx, cy = facts.cell_centre(cell)
    half = facts.sizes_of(f"BitBtn{cell}")[0] // 2 - inset
    return tuple(round(value * scale) for value in (cx - half, cy - half, cx + half, cy + half))


def same(first, second, box):
    return ImageChops.difference(first.crop(box), second.crop(box)).getbbox() is None


def control_box(facts, name):
    """A control's left, top, right and bottom pixel, from its centre and size in the facts."""
    (cx, cy), (width, height) = facts.centre(name), facts.sizes_of(name)
    left, top = cx - (width - 1) // 2, cy - (height - 1) // 2
    return left, top, left + width - 1, top + height - 1


def ink_columns(picture, box, colour):
    """The first and last column in the box (inclusive) of pixels nearer the colour than the
    box's commonest colour (its background), or None when there are none."""
    left, top, right, bottom = box
    area = picture.crop((left, top, right + 1, bottom + 1))
    background = max(area.getcolors(area.width * area.height))[1]
    ink = Image.new("1", area.size)
    distance = lambda a, b: sum(abs(x - y) for x, y in zip(a, b))  # noqa: E731
    ink.putdata([distance(p, colour) < distance(p, background) for p in area.getdata()])
    found = ink.getbbox()
    return None if found is None else (left + found[0], left + found[2] - 1)


def expect_captions_clear(picture, facts, where):
    """Each button's caption keeps a pixel of its face between its letters and the two-pixel bevel
    on either side, and the answer line's label stays clear of the window's left edge."""
    bevel, margin = 2, 1
    for name in ("BitBtn33", "BitBtn34"):
        left, top, right, bottom = control_box(facts, name)
        colour = Image.new("RGB", (1, 1), facts.colours[name]["fontColor"]).getpixel((0, 0))
        ink = ink_columns(picture, (left + bevel, top + bevel, right - bevel, bottom - bevel), colour)
        if ink is None or ink[0] < left + bevel + margin or ink[1] > right - bevel - margin:
            raise SystemExit(f"FAIL: {where}: {name}'s caption is drawn at x = {ink} in the button at "
                             f"{left}..{right}")
    left, top, right, bottom = control_box(facts, "Label3")
    colour = Image.new("RGB", (1, 1), facts.colours["Label3"]["fontColor"]).getpixel((0, 0))
    ink = ink_columns(picture, (0, max(top - 2, 0), right, bottom + 2), colour)
    # As far from the window's edge as a caption's letters from its button's.
    if ink is None or ink[0] < bevel + margin:
        raise SystemExit(f"FAIL: {where}: the answer line's label is drawn at x = {ink}, against the window's edge")
    print(f"ok   {where}: the captions are drawn clear of their buttons' bevels, the label clear of the "
          f"window's edge (x = {ink[0]})")


def clipboard():
    return output("xclip", "-o", "-selection", "clipboard")


def expect_answer(game, facts, expected):
    """The answer line as a player copies it: a click into it, select all, copy."""
    click(game.window, facts.centre("Memo1"))
    subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+a", "ctrl+c"], check=True)
    seen = []

    def copied():
        seen.append(clipboard())
        return seen[-1] == expected

    try:
        wait_for(f"the answer line '{expected}' on the clipboard", copied)
    except SystemExit:
        raise SystemExit(f"FAIL: the clipboard held {seen[-1]!r}, not the answer line {expected!r}")
    print(f"ok   the answer line reads {expected!r}")


def registry():
    """Every key and value of the Wine user's registry (HKEY_CURRENT_USER, where QSettings and most
    programs keep their settings) and of the machine's software keys, as `reg export` writes them:
    a set of keys and of (key, value) pairs."""
    entries = set()
    for hive in ("HKCU", r"HKLM\Software"):
        with tempfile.TemporaryDirectory() as folder:
            file = os.path.join(folder, "hive.reg")
            subprocess.run([os.path.join(HERE, "wine.sh"), "reg", "export", hive, "Z:" + file.replace("/", "\\"),
                            "/y"], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            with open(file, encoding="utf-16") as exported:
                # A long value goes on over lines that end in a backslash.
                lines = exported.read().replace("\\\n", "").splitlines()
        key = None
        for line in lines[1:]:
            if line.startswith("["):
                key = line
                entries.add(key)
            elif line.strip():
                entries.add((key, line))
    # Where Wine keeps the system settings set for the session only (its display driver sets the
    # mouse's from X's at the first start on a display), which Windows holds in memory.
    session_only = "[HKEY_CURRENT_USER\\Software\\Wine\\Temporary System Parameters"
    return {entry for entry in entries
            if not (entry if isinstance(entry, str) else entry[0]).startswith(session_only)}


def files_below(folder):
    found = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            found[path] = os.stat(path).st_mtime_ns
    return found


def main():
    program_folder, linux_game, texts_path, facts_path, screenshots = sys.argv[1:6]
    texts = json.load(open(texts_path, encoding="utf-8"))["languages"]
    english, turkish = texts["en"], texts["tr"]
    facts = Facts(facts_path)
    sizes = json.load(open(facts_path, encoding="utf-8"))["sizes"]
    facts.sizes_of = lambda name: sizes[name]
    facts.colours = json.load(open(facts_path, encoding="utf-8"))["colours"]
    prefix = os.environ["WINEPREFIX"]
    drive = os.path.join(prefix, "drive_c")
    before = {**files_below(program_folder), **files_below(drive)}
    registry_before = registry()

    environment = dict(os.environ)
    game = Game([os.path.join(HERE, "wine.sh"), os.path.join(program_folder, "heads-tails.exe")],
                english["caption"], environment)
    print(f"ok   the main window shows: {english['caption']!r}")

    # Centred with its frame on the screen (the window manager's frame around the client area).
    # Qt centres the frame Windows reports, which under Wine measures a pixel or two other than
    # openbox's frame on each side (seen: 2.5 px off vertically).
    screen = ImageGrab.grab(xdisplay=os.environ["DISPLAY"]).size
    x, y, width, height = geometry(game.window)
    left, right, top, bottom = wait_for("the window manager's frame", lambda: frame_extents(game.window))
    horizontal = (x - left) + (width + left + right) / 2 - screen[0] / 2
    vertical = (y - top) + (height + top + bottom) / 2 - screen[1] / 2
    if abs(horizontal) > 4 or abs(vertical) > 4:
        raise SystemExit(f"FAIL: the window is {horizontal:+.0f}, {vertical:+.0f} px off the screen's centre "
                         f"(frame {left}, {right}, {top}, {bottom})")
    print(f"ok   the window is centred ({horizontal:+.0f}, {vertical:+.0f} px)")

    start = game.settled_shot()
    board = facts.board()
    cell = 1
    board.click(cell)
    click(game.window, facts.cell_centre(cell))
    turned = [other for other in range(1, 17) if board.faces[other - 1] != facts.start.replace("/", "")[other - 1]]

    def coins_turned():
        now = shot(game.window)
        changed = [other for other in range(1, 17) if not same(start, now, coin_box(facts, other))]
        return changed == turned and changed

    wait_for(f"cells {turned} (and no others) to turn over", coins_turned)
    print(f"ok   clicking cell {cell} turned over cells {turned}")
    expect_answer(game, facts, f"1:{cell}")

    click(game.window, facts.centre("BitBtn33"))
    wait_for("Reset to put every coin back",
             lambda: all(same(start, shot(game.window), coin_box(facts, other)) for other in range(1, 17)))
    print("ok   Reset puts the coins back")
    expect_answer(game, facts, "0:")

    for flag, language in (("Image2", turkish), ("Image1", english)):
        click(game.window, facts.centre(flag))
        wait_for(f"the caption '{language['caption']}' after the flag {flag}",
                 lambda: output("xdotool", "getwindowname", str(game.window)) == language["caption"])
        print(f"ok   the flag {flag} shows {language['name']}: {language['caption']!r}")
        expect_captions_clear(game.settled_shot(), facts, f"under Wine in {language['name']}")

    click(game.window, facts.centre("BitBtn34"))
    instructions = wait_for(f"the instructions window '{english['instructions']}'",
                            lambda: windows_named(english["instructions"]))[0]
    print(f"ok   Instructions opens its window: {english['instructions']!r}")
    subprocess.run(["wmctrl", "-i", "-c", hex(instructions)], check=True)
    wait_for("the instructions window to close", lambda: not windows_named(english["instructions"]))

    # A fresh start's picture beside the Linux build's, at the same place on the same screen.
    game.close()
    game = Game([os.path.join(HERE, "wine.sh"), os.path.join(program_folder, "heads-tails.exe")],
                english["caption"], environment)
    wine_picture = game.settled_shot()
    game.close()
    linux_environment = {**os.environ, "QT_QPA_PLATFORM": "xcb"}
    linux = Game([linux_game], english["caption"], linux_environment)
    linux_picture = linux.settled_shot()
    linux.close()

    os.makedirs(screenshots, exist_ok=True)
    expect_captions_clear(linux_picture, facts, "on Linux")
    wine_picture.save(os.path.join(screenshots, "windows-wine.png"))
    linux_picture.save(os.path.join(screenshots, "linux.png"))
    gap = 16
    both = Image.new("RGB", (wine_picture.width + gap + linux_picture.width,
                             max(wine_picture.height, linux_picture.height)), "white")
    both.paste(wine_picture, (0, 0))
    both.paste(linux_picture, (wine_picture.width + gap, 0))
    both.save(os.path.join(screenshots, "windows-beside-linux.png"))
    if wine_picture.size != linux_picture.size:
        raise SystemExit(f"FAIL: the window is {wine_picture.size} under Wine, {linux_picture.size} on Linux")
    differing = [other for other in range(1, 17) if not same(wine_picture, linux_picture, coin_box(facts, other))]
    if differing:
        raise SystemExit(f"FAIL: cells {differing} look different under Wine and on Linux")
    print(f"ok   the same layout under Wine and on Linux ({wine_picture.width}x{wine_picture.height})")

    # Scaled as Windows scales for 150 % and 200 % (Wine's LogPixels), the window grows by the
    # factor and its coins are the Linux build's at the same factor: drawn from the @2x pictures,
    # not the 1x ones blown up.
    for dpi, factor in ((144, 1.5), (192, 2)):
        subprocess.run([os.path.join(HERE, "wine.sh"), "reg", "add", r"HKCU\Control Panel\Desktop", "/v",
                        "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f"], check=True,
                       stdout=subprocess.DEVNULL)
        game = Game([os.path.join(HERE, "wine.sh"), os.path.join(program_folder, "heads-tails.exe")],
                    english["caption"], environment)
        scaled = game.settled_shot()
        game.close()
        linux = Game([linux_game], english["caption"], {**linux_environment, "QT_SCALE_FACTOR": str(factor)})
        linux_scaled = linux.settled_shot()
        linux.close()
        percent = round(factor * 100)
        scaled.save(os.path.join(screenshots, f"windows-wine-{percent}.png"))
        expected = (round(wine_picture.width * factor), round(wine_picture.height * factor))
        if scaled.size != expected or linux_scaled.size != expected:
            raise SystemExit(f"FAIL: at {percent} % the window is {scaled.size} under Wine, {linux_scaled.size} "
                             f"on Linux, not {expected}")
        blurred = [other for other in range(1, 17)
                   if not same(scaled, linux_scaled, coin_box(facts, other, scale=factor))]
        if blurred:
            raise SystemExit(f"FAIL: at {percent} % cells {blurred} differ from the Linux build's")
        print(f"ok   at {percent} % the window is {scaled.width}x{scaled.height} with the Linux build's coins")

    # The screen's density back as it was, the one setting this test wrote itself.
    desktop = "[HKEY_CURRENT_USER\\Control Panel\\Desktop]"
    density = [value for key, value in (entry for entry in registry_before if isinstance(entry, tuple))
               if key == desktop and value.startswith('"LogPixels"=dword:')]
    if density:
        restore = ["add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                   str(int(density[0].split(":")[1], 16)), "/f"]
    else:
        restore = ["delete", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/f"]
    subprocess.run([os.path.join(HERE, "wine.sh"), "reg", *restore], check=True, stdout=subprocess.DEVNULL)

    after = {**files_below(program_folder), **files_below(drive)}
    written = sorted(path for path in after if before.get(path) != after[path])
    if written:
        raise SystemExit("FAIL: the program wrote files:\n  " + "\n  ".join(written))
    registry_after = registry()
    changed = sorted(entry if isinstance(entry, str) else " ".join(entry)
                     for entry in registry_after ^ registry_before)
    if changed:
        raise SystemExit("FAIL: the registry changed (added or removed):\n  " + "\n  ".join(changed[:40]))
    print("ok   nothing written beside the program, in the Wine prefix's drive C: or in the registry")
    return 0


if __name__ == "__main__":
    sys.exit(main())
