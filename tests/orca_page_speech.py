#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# What a blind player hears on the browser page: Orca listens to Debian's Chromium or Firefox ESR
# (not headless, on the test's X server and accessibility bus) while a table of steps plays the
# page by keyboard in both languages; each step's words come from Orca's log, as in
# orca_speech.py, whose session, log reader and checks this reuses. Both browsers play the one
# table and must say its words: what one engine says differently is a failure.
#
# Run inside an X server with its own D-Bus session (see tests/CMakeLists.txt):
#   scripts/with-x.sh dbus-run-session -- tests/orca_page_speech.py BUILD_DIR FACTS_JSON chromium|firefox
# It first builds the browser version into BUILD_DIR (web/build.sh, as web/tests/run.sh does),
# then serves its site with web/serve.py; the words the player must hear are taken by name from
# that build's texts/texts.json, and the start position and the solution from FACTS_JSON (the
# test build's tests/facts.json). Takes turns with orca_speech.py (one Orca per user on a
# machine). HT_CHROMIUM and HT_FIREFOX name another Chromium or Firefox; HT_ORCA_STEP_SECONDS and
# HT_ORCA_KEEP_LOG are as in orca_speech.py.
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
BROWSERS = ("chromium", "firefox")
if len(sys.argv) != 4 or sys.argv[3] not in BROWSERS:
    sys.exit(f"usage: {sys.argv[0]} BUILD_DIR FACTS_JSON {'|'.join(BROWSERS)}")
BUILD = os.path.abspath(sys.argv[1])
BROWSER = sys.argv[3]
subprocess.run([os.path.join(HERE, "..", "web", "build.sh"), BUILD], check=True)
# The desktop test's module takes the texts from its second argument and the facts from its third.
sys.argv = [sys.argv[0], os.path.join(BUILD, "site"), os.path.join(BUILD, "texts", "texts.json"), sys.argv[2]]
import orca_speech  # noqa: E402
import pyatspi  # noqa: E402
from orca_speech import BOARD_KEY, ENGLISH, FACTS, TURKISH, Step  # noqa: E402

with open(sys.argv[2], encoding="utf-8") as texts_file:
    DATA = orca_speech.json.load(texts_file)
SERVE = os.path.join(HERE, "..", "web", "serve.py")


def page_words(language):
    texts = DATA["languages"][language]
    return {"name": texts["name"], "copy": texts["copyName"], "copied": texts["copied"]}


for words, code in ((ENGLISH, "en"), (TURKISH, "tr")):
    words.update(page_words(code))


# Firefox's preferences for a profile that opens the page and nothing else: no first-run pages,
# no default-browser question, no reports or updates fetched, no session restore.
FIREFOX_PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "browser.sessionstore.resume_from_crash": False,
    "browser.tabs.warnOnClose": False,
    "browser.translations.enable": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.normandy.enabled": False,
    "app.update.auto": False,
    "extensions.update.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "browser.newtab.preload": False,
    # userChrome.css hides the toolbars, so that Tab goes round the page alone, as in Chromium's
    # app window.
    "toolkit.legacyUserProfileCustomizations.stylesheets": True,
}


class PageSession(orca_speech.Session):
    """Orca, then the page's server and the browser showing the page as an app window."""

    def launch(self, site):
        self.server = subprocess.Popen([sys.executable, SERVE, site, "0", "127.0.0.1"],
                                       stdout=subprocess.PIPE, text=True, env=self.environment)
        line = self.server.stdout.readline()
        port = re.search(r"port (\d+)", line)
        if not port:
            raise AssertionError(f"serve.py did not report its port: {line!r}")
        url = f"http://127.0.0.1:{port.group(1)}/"
        errors = open(os.path.join(self.root, f"{BROWSER}.err"), "w")
        # Not headless: the browser joins the accessibility bus Orca turned on, as for any screen
        # reader.
        if BROWSER == "firefox":
            return self.launch_firefox(url, errors)
        profile = os.path.join(self.root, "chromium")
        # --force-renderer-accessibility has the page's tree built from the start. Chromium's
        # sandbox refuses to start as root, and only there is it turned off.
        as_root = ["--no-sandbox"] if hasattr(os, "geteuid") and os.geteuid() == 0 else []
        return subprocess.Popen(
            [os.environ.get("HT_CHROMIUM", "/usr/bin/chromium"), *as_root, "--test-type", "--disable-gpu",
             "--force-renderer-accessibility", f"--user-data-dir={profile}", "--no-first-run",
             "--no-default-browser-check", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--password-store=basic",
             "--disable-features=Translate", "--window-position=0,0", "--window-size=900,760",
             f"--app={url}"],
            env=dict(self.environment, ACCESSIBILITY_ENABLED="1"),
            stdout=subprocess.DEVNULL, stderr=errors)

    def launch_firefox(self, url, errors):
        profile = os.path.join(self.root, "firefox")
        os.makedirs(profile)
        with open(os.path.join(profile, "user.js"), "w") as preferences:
            for name, value in FIREFOX_PREFERENCES.items():
                preferences.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        os.makedirs(os.path.join(profile, "chrome"))
        with open(os.path.join(profile, "chrome", "userChrome.css"), "w") as chrome:
            chrome.write("#navigator-toolbox { visibility: collapse !important; }\n")
        # Kiosk: the page alone in the window, as Chromium's app window shows it. Firefox turns its
        # accessibility on when the bus says a screen reader runs, as Orca has made it say.
        return subprocess.Popen(
            [os.environ.get("HT_FIREFOX", "/usr/bin/firefox-esr"), "--no-remote", "--new-instance",
             "--profile", profile, "--kiosk", url],
            env={**{key: value for key, value in self.environment.items() if key != "MOZ_HEADLESS"},
                 "MOZ_CRASHREPORTER_DISABLE": "1"},
            stdout=subprocess.DEVNULL, stderr=errors)

    def cell_target(self, cell):
        """A cell's centre on the screen, as the accessibility bus gives it (the page lays its
        coins out itself): xdotool's mousemove arguments."""
        if not getattr(self, "cell_centres", None):
            self.cell_centres = self.wait_for(self.find_cells, "every coin of the page on the accessibility bus")
        x, y = self.cell_centres[cell]
        return [str(x), str(y)]

    def find_cells(self):
        names = {words["cell"].format(cell=cell, face=words[face]): cell for words in (ENGLISH, TURKISH)
                 for cell in range(1, FACTS.side * FACTS.side + 1) for face in ("heads", "tails")}
        centres = {}
        for app in pyatspi.Registry.getDesktop(0):
            if app is None:
                continue
            for button in pyatspi.findAllDescendants(
                    app, lambda o: o is not None and o.getRole() == pyatspi.ROLE_PUSH_BUTTON and o.name in names):
                box = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                if box.width > 0 and box.height > 0:
                    centres[names[button.name]] = (box.x + box.width // 2, box.y + box.height // 2)
        return centres if len(centres) == FACTS.side * FACTS.side else None

    def document(self):
        """The page on the accessibility bus."""
        captions = (ENGLISH["caption"], TURKISH["caption"])
        for app in pyatspi.Registry.getDesktop(0):
            if app is None:
                continue
            found = pyatspi.findDescendant(
                app, lambda o: o is not None and o.getRole() == pyatspi.ROLE_DOCUMENT_WEB and o.name in captions)
            if found:
                return found
        raise AssertionError("the page is not on the accessibility bus")

    def page_language(self):
        return self.document().name

    def controls(self):
        """Every control of the page a player can reach (its buttons and text boxes) and every
        part of each, as (accessible, what it is)."""
        held = []

        def parts(accessible, what):
            held.append((accessible, what))
            for index, child in enumerate(accessible):
                if child is not None:
                    parts(child, f"{what}, part {index}")

        roles = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_ENTRY)
        for control in pyatspi.findAllDescendants(self.document(), lambda o: o is not None and o.getRole() in roles):
            parts(control, f"{control.getRoleName()} '{control.name}'")
        return held

    def find_window(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ENGLISH["caption"]],
                               capture_output=True, text=True).stdout.split()
        return found[0] if found else None

    def close(self):
        status = super().close()
        if getattr(self, "server", None):
            self.server.terminate()
            self.server.wait()
        return status


def press(player, key, echo):
    """A key the page acts on; the step's words are those from Orca's echo of the key on, so that
    what the step before left Orca saying late is not taken for them."""
    log = player.session.log
    start = len(log.utterances)
    player.key(key)
    player.step.start = player.session.wait_for(
        lambda: next((at for at in range(start, len(log.utterances)) if log.utterances[at] == (echo, True)), None),
        f"Orca to echo '{echo}'")


def told(player, board, clicks):
    heads = board.faces.count("H")
    state = player.words["solved"] if heads == 0 else player.words["count"].format(count=heads)
    line = f"{len(clicks)}:" + ",".join(map(str, clicks)) if clicks else ""
    return f"{line}. {state}" if line else state


def tab_to(what, name, backwards=False):
    """Tab (or Shift+Tab) until Orca's focus is on the push button name(player), whose name is heard."""
    step = Step(f"{'Shift+' if backwards else ''}Tab to {what}",
                orca_speech.steps_tab_to(name, backwards),
                lambda p: [name(p)], lambda p: ("push button", name(p)))
    # A walk passes the grid's row and column words, and Orca's mode changes, more than once.
    step.walk = True
    return step


def space_on_cell(cell):
    """Space on the focused coin: the answer line and the count are told, and the coin turns over
    in place: the very object Orca holds keeps the focus, named by its new face, and every other
    control stays the object it was (or, at the win, the focus moves to the copy button). Orca
    says nothing of the new name (it speaks the names of a page's focused objects only as it
    comes to them), and its focus stays where it was, on the coin by the name it had."""

    def expected(player):
        board = player.board.copy()
        board.click(cell)
        return [told(player, board, player.clicks + [cell])]

    def act(player):
        player.held = player.session.controls()
        player.pressed = next((accessible for accessible, what in player.held
                               if what == f"push button '{player.coin_name(cell)}'"), None)
        player.name_before = player.coin_name(cell)
        press(player, "space", "space")
        player.press_cell(cell)

    def won(player):
        return "H" not in player.board.faces

    def focus(player):
        # The win covers the board, and the focus goes on to the copy button.
        return ("push button", player.words["copy"] if won(player) else player.name_before)

    def verify(player):
        if won(player):
            return
        if player.pressed is None:
            raise AssertionError(f"no coin named '{player.name_before}' on the bus before the press")
        name = player.coin_name(cell)
        player.session.wait_for(lambda: not dead(player.pressed) and player.pressed.name == name
                                and player.pressed.getState().contains(pyatspi.STATE_FOCUSED),
                                f"the pressed coin, the same object, focused and named '{name}'")
        gone = [what for accessible, what in player.held if dead(accessible)]
        if gone:
            raise AssertionError(f"replaced by the press: {gone}")

    step = Step(f"Space on cell {cell}", act, expected, focus)
    step.verify = verify
    return step


def key_to_cell(key, cell):
    """A key (an arrow, Home, End; Tab, Shift+Tab) that moves the focus to a cell."""
    return Step(f"{key} to cell {cell}", lambda p: p.key(key), lambda p: [p.coin_name(cell)],
                lambda p: ("push button", p.coin_name(cell)))


def board_key():
    def act(player):
        player.focus_before = player.session.log.focus
        press(player, BOARD_KEY, BOARD_KEY)

    return Step(f"the board key ({BOARD_KEY})", act, lambda p: [p.heads()], lambda p: p.focus_before)


def flag(name, words):
    """Space on a flag: the language is told, and every control of the page, with its parts, is
    the same object to a screen reader as before (Orca holds on to them, and fails on one that a
    language switch replaced, saying nothing of the control it reaches next)."""

    def act(player):
        player.held = player.session.controls()
        press(player, "space", "space")
        player.words = words

    def verify(player):
        player.session.wait_for(lambda: player.session.page_language() == words["caption"],
                                f"the page's title in {name}")
        gone = [what for accessible, what in player.held if dead(accessible)]
        if gone:
            raise AssertionError(f"replaced by the switch to {name}: {gone}")

    step = Step(f"Space on the {name} flag", act, lambda p: [name], lambda p: ("push button", name))
    step.verify = verify
    return step


def dead(accessible):
    try:
        return accessible.getState().contains(pyatspi.STATE_DEFUNCT) or accessible.getRole() is None
    except Exception:  # the bus answers a call on a gone object with an error
        return True


def reset():
    def act(player):
        press(player, "space", "space")
        player.board = FACTS.board()
        player.clicks = []

    return Step("Space on Reset", act,
                lambda p: [("0:. " if p.clicks else "") + p.words["count"].format(count=FACTS.board().heads())],
                lambda p: ("push button", p.words["reset"]))


def instructions():
    """Opens the dialog of the language shown: the dialog is told by its name (its window's
    caption), and its text by its name and its first line; Escape closes it and the focus is back
    on Instructions, which is told, with nothing told before said again."""
    return [
        tab_to("Instructions", lambda p: p.words["instructions"], backwards=True),
        Step("Space on Instructions", lambda p: press(p, "space", "space"),
             lambda p: [f"{p.words['instructions']} dialog", f"{p.words['instructions']} entry {p.words['rules']}"],
             None),
        Step("Escape closes the dialog", lambda p: press(p, "Escape", "escape"), lambda p: [p.words["instructions"]],
             lambda p: ("push button", p.words["instructions"])),
    ]


def copy():
    """Shift+Tab to the copy button and Space on it. For a moment after a copy the button is named
    by its confirmation ("Copied"), so a walk that comes back to it soon meets it under either
    name."""
    walk = Step("Shift+Tab to Copy",
                orca_speech.steps_tab_to(lambda p: [p.words["copy"], p.words["copied"]], backwards=True),
                lambda p: [], None)
    walk.walk = True
    return [
        walk,
        Step("Space on Copy", lambda p: press(p, "space", "space"), lambda p: [p.words["copied"]], None),
    ]


def arrows(start, end):
    """The arrow keys from cell start to cell end: down or up to its row, then along it."""
    side = FACTS.side
    (row, column), (to_row, to_column) = divmod(start - 1, side), divmod(end - 1, side)
    steps = []
    while row != to_row:
        down = to_row > row
        row += 1 if down else -1
        steps.append(key_to_cell("Down" if down else "Up", side * row + column + 1))
    while column != to_column:
        right = to_column > column
        column += 1 if right else -1
        steps.append(key_to_cell("Right" if right else "Left", side * row + column + 1))
    return steps


def solving_walk(start, cells):
    """From cell start, the arrows to each cell in turn and Space on it; the board key after the
    first press."""
    steps = []
    for number, cell in enumerate(cells):
        steps += [*arrows(start, cell), space_on_cell(cell)]
        if number == 0:
            steps.append(board_key())
        start = cell
    return steps


# The page starts in English with the focus in the answer line. Presses by Space and the board's
# own keys; the flags, Reset, Instructions and Copy by Tab and Space. No walk goes round past the
# page's first or last control: there a browser's Tab goes on to its own toolbars.
STEPS = [
    # Once the rules are ready, the page says what a sighted player sees: the coins showing heads.
    Step("load", None, lambda p: [p.words["count"].format(count=FACTS.board().heads())], None),
    tab_to(f"cell {FACTS.solution[0]}", lambda p: p.coin_name(FACTS.solution[0]), backwards=True),
    space_on_cell(FACTS.solution[0]),
    board_key(),
    # Tab and Shift+Tab go on from the coin pressed, which is read by its new face.
    key_to_cell("Tab", FACTS.solution[0] + 1),
    key_to_cell("shift+Tab", FACTS.solution[0]),
    *arrows(FACTS.solution[0], FACTS.solution[0] + 1),
    key_to_cell("End", FACTS.side * FACTS.side),
    key_to_cell("Home", 1),
    tab_to("Türkçe", lambda p: TURKISH["name"]),
    flag(TURKISH["name"], TURKISH),
    tab_to("cell 1", lambda p: p.coin_name(1), backwards=True),
    *solving_walk(1, FACTS.solution[1:]),
    board_key(),
    *orca_speech.answer_line_steps("entry", lambda p: f"{p.words['answer']} entry"),
    tab_to("Instructions", lambda p: p.words["instructions"]),
    *instructions()[1:],
    *copy(),
    tab_to("Reset", lambda p: p.words["reset"], backwards=True),
    reset(),
    tab_to("English", lambda p: ENGLISH["name"]),
    flag(ENGLISH["name"], ENGLISH),
    *instructions(),
    *copy(),
    tab_to("Reset", lambda p: p.words["reset"], backwards=True),
    reset(),
    # Presses by mouse faster than Orca speaks, then at its pace; the board key then says the
    # board they left.
    *orca_speech.bursts(orca_speech.MOUSE_RUN, None),
    board_key(),
]

# What a step must not say again: the credit line and a win told before.
NEVER_AGAIN = [ENGLISH["solved"], TURKISH["solved"],
               *(DATA["languages"][code]["pageCredit"].strip() for code in ("en", "tr"))]


def review(step, heard):
    """A walk passes the grid's row and column words more than once; no step may say the win or
    the credit line again unless it asks for it."""
    if getattr(step, "walk", False):
        step.problems = [problem for problem in step.problems if not problem.startswith("spoken twice")]
    sentences = [text for text, echo in heard if not echo]
    again = sorted({phrase for phrase in NEVER_AGAIN for text in sentences
                    if phrase in text and not any(phrase in wanted for wanted in step.phrases)})
    if again:
        step.problems.append(f"said again: {again}")


def main():
    return orca_speech.play(lambda: PageSession(sys.argv[1]), STEPS, BROWSER, review, focus_stays=False)


if __name__ == "__main__":
    sys.exit(main())
