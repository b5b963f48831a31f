#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Test: the program from the Windows zip, under Wine on this X server (scripts/with-x.sh), played
# through real X input: the main window shows with its caption, centred; a click on a coin turns
# over that coin's row and column. Then the Linux build's window is shown on the same screen, and
# both are saved side by side: the two must have the same size and show the same coins where the
# facts put them.
# Nothing may be written beside the program or into the Wine user's folders.
#
# Usage: program_under_wine.py PROGRAM_FOLDER LINUX_GAME TEXTS_JSON FACTS_JSON SCREENSHOTS_FOLDER
# Catches: a zip that lacks a DLL or plugin (no window), a platform plugin that does not take
# clicks, a wrong coin mapping on Windows, a window that is not centred, a layout that differs
# from the Linux build's.
import json
import os
import subprocess
import sys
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
    """The window's client area on the screen: x, y, width, height."""
    values = dict(line.split("=") for line in output("xdotool", "getwindowgeometry", "--shell", str(window)).split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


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


def coin_box(facts, cell, inset=12):
    """The inside of a coin's button, clear of its frame and focus mark."""
    cx, cy = facts.cell_centre(cell)
    half = facts.sizes_of(f"BitBtn{cell}")[0] // 2 - inset
    return (cx - half, cy - half, cx + half, cy + half)


def same(first, second, box):
    return ImageChops.difference(first.crop(box), second.crop(box)).getbbox() is None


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
    english = texts["en"]
    facts = Facts(facts_path)
    sizes = json.load(open(facts_path, encoding="utf-8"))["sizes"]
    facts.sizes_of = lambda name: sizes[name]
    prefix = os.environ["WINEPREFIX"]
    users = os.path.join(prefix, "drive_c", "users")
    before = {**files_below(program_folder), **files_below(users)}

    environment = dict(os.environ)
    game = Game([os.path.join(HERE, "wine.sh"), os.path.join(program_folder, "heads-tails.exe")],
                english["caption"], environment)
    print(f"ok   the main window shows: {english['caption']!r}")

    # Centred on the screen. Under Wine the window manager's frame stands where Windows would
    # draw the window's own, whose measures Qt centred: openbox keeps the client area where Wine
    # put it and draws a frame of other sizes around it, so vertically the frame may sit up to
    # two of its title bars off centre (seen: 24 px with a 22 px title bar).
    screen = ImageGrab.grab(xdisplay=os.environ["DISPLAY"]).size
    x, y, width, height = geometry(game.window)
    left, right, top, bottom = wait_for("the window manager's frame", lambda: frame_extents(game.window))
    horizontal = (x - left) + (width + left + right) / 2 - screen[0] / 2
    vertical = (y - top) + (height + top + bottom) / 2 - screen[1] / 2
    if abs(horizontal) > 2 or abs(vertical) > 2 * top:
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

    after = {**files_below(program_folder), **files_below(users)}
    written = sorted(path for path in after if before.get(path) != after[path])
    if written:
        raise SystemExit("FAIL: the program wrote files:\n  " + "\n  ".join(written))
    print("ok   nothing written beside the program or in the user's folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
