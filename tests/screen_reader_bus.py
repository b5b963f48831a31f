#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# The game as a screen reader meets it: over the AT-SPI accessibility bus, in a table of steps.
# Catches a name, text or event a screen reader would not get, or would get wrong.
#
# Run inside an X server with its own D-Bus session (see tests/CMakeLists.txt):
#   scripts/with-x.sh dbus-run-session -- tests/screen_reader_bus.py GAME_BINARY TEXTS_JSON FACTS_JSON
# TEXTS_JSON is the build's texts/texts.json (written by texts-json from the texts library): the
# words a listener must hear are taken from there by name. FACTS_JSON is the build's
# tests/facts.json: the start position and the solution (game_facts.py).
# The session bus starts the accessibility bus and its registry on demand, as on a desktop.
# Debian's own Python runs this, since pyatspi is packaged for it (python3-pyatspi).
#
# Each step does what a screen-reader user does (press a control through its accessible action)
# and then waits until what the reader is told (events, names, texts) matches; every event
# heard is printed, so a failure shows what a listener was told instead.
import json
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from game_facts import Facts

TIMEOUT = 30.0  # seconds a step may take on a busy machine

if len(sys.argv) != 4:
    sys.exit(f"usage: {sys.argv[0]} GAME_BINARY TEXTS_JSON FACTS_JSON")
with open(sys.argv[2], encoding="utf-8") as texts_file:
    TEXTS = json.load(texts_file)
ENGLISH, TURKISH = TEXTS["languages"]["en"], TEXTS["languages"]["tr"]
MAIN_CAPTION = ENGLISH["caption"]
# A coin button's spoken name in any language -> its button's table entry (cell, face).
COINS = {name: button for language in TEXTS["languages"].values()
         for name, button in zip(language["coinNames"], TEXTS["buttons"])}
FACTS = Facts(sys.argv[3])


class Game:
    def __init__(self, binary):
        self.board = FACTS.board()
        self.language = ENGLISH
        self.heard = []  # (event type, source, text) since the step began
        for kind in ("object:text-changed", "object:property-change:accessible-name",
                     "object:property-change:accessible-description", "focus:",
                     "object:state-changed:focused", "object:text-caret-moved", "window:activate"):
            pyatspi.Registry.registerEventListener(self.hear, kind)
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.process = subprocess.Popen([binary], env=environment)
        try:
            self.app = self.wait_for(self.find_app, "the game on the accessibility bus")
            self.window = self.wait_for(lambda: self.find_window(MAIN_CAPTION), "the main window")
        except AssertionError:
            self.process.kill()
            raise

    def close(self):
        """Closes the main window as the window manager does; returns the game's exit status."""
        close_window(MAIN_CAPTION)
        try:
            return self.process.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            return "still running after its window was closed"

    # --- listening ---------------------------------------------------------------------------

    def hear(self, event):
        source = event.source
        text = event.any_data if isinstance(event.any_data, str) else ""
        if event.type.endswith("accessible-description"):
            text = source.description
        self.heard.append((event.type, source, text))
        print(f"    heard {event.type}: {source.getRoleName()} '{source.name}'"
              + (f" '{text}'" if text else ""), flush=True)

    def pump(self):
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def wait_for(self, probe, what):
        """Pumps events until probe() returns something true; returns it."""
        end = time.monotonic() + TIMEOUT
        while True:
            self.pump()
            found = probe()
            if found:
                return found
            if time.monotonic() > end:
                raise AssertionError(f"timed out waiting for {what}")
            time.sleep(0.02)

    # --- the tree ------------------------------------------------------------------------------

    def find_app(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def find_window(self, caption):
        for window in self.app:
            if window is not None and window.name == caption and showing(window):
                return window
        return None

    def named(self, name):
        matches = [child for child in self.window if child.name == name and showing(child)]
        assert len(matches) == 1, f"{len(matches)} shown controls named '{name}'"
        return matches[0]

    def answer_line(self):
        lines = [child for child in self.window if child.getRole() == pyatspi.ROLE_TEXT]
        assert len(lines) == 1, f"{len(lines)} text boxes on the main window"
        return lines[0]

    def shown_coins(self):
        """Cell -> name, for the shown buttons named as a coin in any language."""
        coins = {}
        for child in self.window:
            if child.name in COINS and showing(child) and child.getRole() == pyatspi.ROLE_PUSH_BUTTON:
                cell = COINS[child.name]["cell"]
                assert cell not in coins, f"two shown buttons for cell {cell}"
                coins[cell] = child.name
        return coins

    # --- doing ----------------------------------------------------------------------------------

    def press(self, control):
        action = control.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        assert "Press" in names, f"'{control.name}' has no press action, only {names}"
        action.doAction(names.index("Press"))


def close_window(caption):
    """Closes the window as its close box does, once the window manager lists it."""
    end = time.monotonic() + TIMEOUT
    while True:
        listed = subprocess.run(["wmctrl", "-l"], capture_output=True, text=True)
        # wmctrl -l: id, desktop, host, then the caption.
        captions = [line.split(None, 3)[3] for line in listed.stdout.splitlines()
                    if len(line.split(None, 3)) == 4]
        if listed.returncode == 0 and caption in captions:
            subprocess.run(["wmctrl", "-F", "-c", caption], check=True)
            return
        if time.monotonic() > end:
            raise AssertionError(f"timed out waiting for the window manager to list '{caption}'"
                                 f" (wmctrl -l: {listed.stdout.strip()!r} {listed.stderr.strip()!r})")
        time.sleep(0.05)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


# --- what the listener must be told ----------------------------------------------------------
# Each check returns None when satisfied, else what is missing.

def coins_read(game):
    # The name of the button of each cell that shows the face the board says, in the language shown.
    face = {"H": "heads", "T": "tails"}
    expected = {button["cell"]: name for name, button in zip(game.language["coinNames"], TEXTS["buttons"])
                if button["face"] == face[game.board.faces[button["cell"] - 1]]}
    shown = game.shown_coins()
    if shown != expected:
        wrong = {cell: shown.get(cell) for cell in expected if shown.get(cell) != expected[cell]}
        return f"coins read {wrong}, expected {({cell: expected[cell] for cell in wrong})}"
    return None


def coins_renamed(game):
    renamed = {source.name for type_, source, _ in game.heard
               if type_ == "object:property-change:accessible-name"}
    missing = sorted(set(game.shown_coins().values()) - renamed)
    return f"no name change from {missing}" if missing else coins_read(game)


def answer_line_named(game):
    line = game.answer_line()
    if not line.getState().contains(pyatspi.STATE_EDITABLE):
        return "the answer line is not editable text"
    if line.name != game.language["answerLabel"]:
        return f"the answer line is named '{line.name}'"
    return None


def answer_line_renamed(game):
    # A reader that keeps names hears the new one only from this event.
    if not heard_from_answer_line(game, "object:property-change:accessible-name"):
        return "no name change from the answer line"
    return answer_line_named(game)


def heard_from_answer_line(game, kind):
    line = game.answer_line()
    return any(type_.startswith(kind) and source == line for type_, source, _ in game.heard)


def answer_text_changed_to(text):
    def check(game):
        if not heard_from_answer_line(game, "object:text-changed"):
            return "no text-changed event from the answer line"
        accessible_text = game.answer_line().queryText()
        shown = accessible_text.getText(0, accessible_text.characterCount)
        return None if shown == text else f"the answer line reads '{shown}', expected '{text}'"
    return check


def answer_described(key):
    def check(game):
        expected = game.language[key] if key else ""
        if not heard_from_answer_line(game, "object:property-change:accessible-description"):
            return "no description change from the answer line"
        description = game.answer_line().description
        return None if description == expected else f"described '{description}', expected '{expected}'"
    return check


def answer_not_described(game):
    description = game.answer_line().description
    return None if description == "" else f"described '{description}' before the win"


def instructions_open(caption):
    def check(game):
        window = game.find_window(caption)
        if not window:
            return f"no shown window '{caption}'"
        boxes = [child for child in window if child.getRole() == pyatspi.ROLE_TEXT]
        if len(boxes) != 1 or boxes[0].name != caption:
            return f"the instructions box is named {[box.name for box in boxes]}"
        focused = [source for type_, source, _ in game.heard if type_.startswith("focus:")]
        if boxes[0] not in focused:
            return "the focus did not move to the instructions box"
        return None
    return check


def told_the_press(game):
    # The announcer's sentence is the last a press sends: once it is heard, so is the rest.
    if not any(type_ == "object:property-change:accessible-name" and source.getRole() == pyatspi.ROLE_NOTIFICATION
               for type_, source, _ in game.heard):
        return "no sentence from the announcer"
    return None


def focus_moved_only_to_the_window(moves):
    """After a mouse click on a coin the focus is on the window itself, as when the clicked coin
    takes it and then hides; a screen reader is told of no move through the coin on the way, and
    of none at all when the window had the focus already. moves: the focus events expected."""
    def check(game):
        focus = [(type_, source) for type_, source, _ in game.heard
                 if type_.startswith("focus:") or type_ == "object:state-changed:focused"]
        through = sorted({source.name for _, source in focus if source != game.window and source != game.answer_line()})
        if through:
            return f"the focus moved through {through}"
        if len(focus) != moves:
            return f"{len(focus)} focus events, expected {moves}: {[type_ for type_, _ in focus]}"
        if not game.window.getState().contains(pyatspi.STATE_FOCUSED):
            return "the window does not hold the focus"
        return None
    return check


def no_caret_moved(game):
    # The answer line has no focus: where its caret is matters to no one.
    moved = [text for type_, source, text in game.heard
             if type_ == "object:text-caret-moved" and source == game.answer_line()]
    return f"the answer line's caret moved {len(moved)} times" if moved else None


def main_window_back(game):
    activated = [source for type_, source, _ in game.heard if type_ == "window:activate"]
    if game.window not in activated:
        return "the main window was not activated"
    if not heard_from_answer_line(game, "focus:"):
        return "the focus did not come back to the answer line"
    return None


# --- doing what a user does ---------------------------------------------------------------------

def press_named(name, language=None):
    def act(game):
        game.press(game.named(name))
        if language:
            game.language = language
    return act


def press_cell(cell):
    def act(game):
        coin = game.named(game.shown_coins()[cell])
        game.press(coin)
        game.board.click(cell)
    return act


def click_cell(cell):
    def act(game):
        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{MAIN_CAPTION}$"],
                                capture_output=True, text=True, check=True).stdout.split()[0]
        x, y = FACTS.cell_centre(cell)
        subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"], check=True)
        game.board.click(cell)
    return act


def press_reset(game):
    game.press(game.named(game.language["reset"]))
    game.board = FACTS.board()


def solving_steps():
    cells = [5, 5] + FACTS.solution
    steps = []
    for count in range(2, len(cells) + 1):
        line = f"{count}:" + ",".join(str(cell) for cell in cells[:count])
        checks = [answer_text_changed_to(line)]
        checks.append(answer_described("solved") if count == len(cells) else answer_not_described)
        steps.append((f"press cell {cells[count - 1]}", press_cell(cells[count - 1]), checks))
    return steps


STEPS = [
    ("start", None, [coins_read, answer_line_named, answer_not_described]),
    ("press the Turkish flag", press_named(TURKISH["name"], TURKISH), [coins_renamed, answer_line_renamed]),
    ("press cell 5", press_cell(5), [answer_text_changed_to("1:5"), coins_read]),
    *solving_steps(),
    ("press the English flag", press_named(ENGLISH["name"], ENGLISH),
     [coins_renamed, answer_line_renamed, answer_described("solved")]),
    ("press Reset", press_reset,
     [answer_text_changed_to("0:"), answer_described(None), coins_read]),
    ("press Instructions", press_named(ENGLISH["instructions"]), [instructions_open(ENGLISH["instructions"])]),
    ("close the instructions", lambda game: close_window(ENGLISH["instructions"]), [main_window_back]),
    # By mouse, from the answer line: the answer line gives the window the focus (its own focus
    # off, the window's on, the focus event), then nothing moves it.
    ("click cell 1", click_cell(1),
     [answer_text_changed_to("1:1"), coins_read, told_the_press, focus_moved_only_to_the_window(3), no_caret_moved]),
    ("click cell 2", click_cell(2),
     [answer_text_changed_to("2:1,2"), coins_read, told_the_press, focus_moved_only_to_the_window(0), no_caret_moved]),
]


def ask(check, game):
    # The tree may be read between two events of one change (Reset shows a coin before it hides
    # its partner): a check that finds it half done is asked again until the step's time is up.
    try:
        return check(game)
    except AssertionError as error:
        return str(error)


def run_step(game, act, checks):
    """Does the step, waits until every check is satisfied; returns what is still missing."""
    game.heard = []
    if act:
        act(game)
    missing = []

    def all_told():
        missing[:] = [problem for problem in (ask(check, game) for check in checks) if problem]
        return not missing

    try:
        game.wait_for(all_told, "the step")
    except AssertionError:
        return missing
    return []


def main():
    game = Game(sys.argv[1])
    failures = 0
    try:
        # The start-up's own events (window, focus) come before the first step.
        game.wait_for(lambda: game.window.getState().contains(pyatspi.STATE_ACTIVE),
                      "the main window to become active")
        for what, act, checks in STEPS:
            print(f"step: {what}", flush=True)
            missing = run_step(game, act, checks)
            if missing:
                failures += 1
                print(f"FAIL {what}: " + "; ".join(missing), flush=True)
            else:
                print("    ok", flush=True)
    finally:
        status = game.close()
    print(f"{len(STEPS) - failures} of {len(STEPS)} steps told as expected")
    if status != 0:
        print(f"FAIL the game ended with {status}")
    return 1 if failures or status != 0 else 0


if __name__ == "__main__":
    sys.exit(main())
