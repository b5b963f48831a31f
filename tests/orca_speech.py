#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# What a blind player hears: Orca, Debian's screen reader, listens while a table of steps plays
# the game by keyboard and by mouse in both languages; each step's words come from Orca's log.
# Catches words a blind player would miss, hear twice or hear late.
#
# Run inside an X server with its own D-Bus session (see tests/CMakeLists.txt):
#   scripts/with-x.sh dbus-run-session -- tests/orca_speech.py GAME_BINARY TEXTS_JSON FACTS_JSON
# TEXTS_JSON is the build's texts/texts.json: the words the player must hear are taken from it
# by name. FACTS_JSON is the build's tests/facts.json: the start position, the solution and where
# the controls lie (game_facts.py).
# Orca starts with a home of its own and its debug log; it starts speech-dispatcher, whose dummy
# module stands in for a voice. Keys and clicks go to the X server as a person's do (xdotool),
# so Orca hears the keys too. Every utterance Orca sends to speech is a "SPEECH OUTPUT" line of
# its log; the focus as Orca follows it is a "Changing locusOfFocus" line.
#
# Each step waits (with a deadline) until its words have been spoken and Orca's focus is where
# the step leaves it. Once all steps have run, each step's utterances (from its action to the
# next step's) are checked: every expected phrase spoken exactly once, no sentence spoken twice,
# and nothing of the step before told again late. Orca's log also shows its queue of events: each
# step is printed with the most events that waited there, and Orca 43 drops notifications (how
# the game tells a press) while more than 50 wait, which it logs as a flood; the game's steps
# must never flood it. HT_ORCA_STEP_SECONDS changes the deadline; the logs are kept after a
# failure, or always with HT_ORCA_KEEP_LOG=1.
import fcntl
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi

from game_facts import Facts


STEP_SECONDS = float(os.environ.get("HT_ORCA_STEP_SECONDS", "30"))
START_SECONDS = 120.0  # Orca's start, with its Python modules, on a loaded machine

if len(sys.argv) != 4:
    sys.exit(f"usage: {sys.argv[0]} GAME_BINARY TEXTS_JSON FACTS_JSON")
with open(sys.argv[2], encoding="utf-8") as texts_file:
    DATA = json.load(texts_file)
TEXTS = DATA["languages"]
BOARD_KEY = DATA["boardKey"]  # the key that has the cells showing heads said
FACTS = Facts(sys.argv[3])


def words(language):
    """What the player hears in a language, by name from the texts."""
    texts = TEXTS[language]
    return {
        "flag": texts["name"],
        "caption": texts["caption"], "answer": texts["answerLabel"], "reset": texts["reset"],
        "instructions": texts["instructions"], "solved": texts["solved"],
        # The status bar is named by its text without the spaces that place it.
        "credit": texts["credit"].strip(),
        "cell": texts["coinName"].replace("%1", "{cell}").replace("%2", "{face}"),
        "heads": texts["heads"], "tails": texts["tails"],
        "count": texts["headsShown"].replace("%1", "{count}"),
        "board": texts["headsCells"], "separator": texts["cellSeparator"],
        # Orca reads the instructions box's first line, as the box wraps it, as it opens.
        "rules": " ".join(texts["instructionsText"].split()[:6]),
    }


ENGLISH, TURKISH = words("en"), words("tr")

# Client coordinates of the main window's controls, from its layout.
# The first two languages' flags are Image1 and Image2 of the window description.
FLAGS = {ENGLISH["flag"]: FACTS.centre("Image1"), TURKISH["flag"]: FACTS.centre("Image2")}
RESET_AT = FACTS.centre("BitBtn33")
INSTRUCTIONS_AT = FACTS.centre("BitBtn34")


class OrcaLog:
    """Orca's debug log as utterances and focus changes, read as it grows."""

    SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'( ?)(?: voice=\w+)?(\{.*\})?$")
    FOCUS = re.compile(r"ORCA: Changing locusOfFocus from .* to (?:\[(.*?) \| (.*)\]|None)\. Notify")

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = ""
        self.utterances = []  # (text, is a key's echo)
        self.focus = None  # (role, name)
        self.voiced = False  # whether speech-dispatcher has been given something to speak
        self.queued = 0  # the events waiting in Orca's queue
        self.peak = 0  # the most that waited since the caller last set it
        self.floods = 0  # the times Orca found its queue flooded

    def read(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as log:
                log.seek(self.offset)
                chunk = log.read()
                self.offset = log.tell()
        except FileNotFoundError:
            return
        lines = (self.partial + chunk).split("\n")
        self.partial = lines.pop()
        for line in lines:
            speech = self.SPEECH.search(line)
            if speech:
                # Keys and characters are logged with a space before the voice; sentences without.
                self.utterances.append((speech.group(1).strip(), speech.group(2) == " "))
                continue
            if "SPEECH DISPATCHER: Speaking" in line:
                self.voiced = True
            self.read_queue(line)
            focus = self.FOCUS.search(line)
            if focus:
                self.focus = (focus.group(1), focus.group(2)) if focus.group(1) else None

    PRUNED = re.compile(r"EVENT MANAGER: \d+ events pruned\. New size: (\d+)")

    def read_queue(self, line):
        # Orca's event manager logs each event it queues and takes, and the size of its queue
        # after pruning it; "FLOOD?" (more than 50 waiting) and "DELUGE!" (more than 100) are
        # when it starts dropping events that do not come from the focus.
        if "EVENT MANAGER: Queueing " in line:
            self.queued += 1
            self.peak = max(self.peak, self.queued)
        elif "EVENT MANAGER: Dequeued " in line:
            self.queued -= 1
        elif "EVENT MANAGER: FLOOD? Queue size" in line or "EVENT MANAGER: DELUGE! Queue size" in line:
            self.floods += 1
        else:
            pruned = self.PRUNED.search(line)
            if pruned:
                self.queued = int(pruned.group(1))


class Session:
    """Orca, then the game, in a home of their own."""

    def __init__(self, binary):
        self.root = tempfile.mkdtemp(prefix="ht-orca-")
        home = self.root
        runtime = os.path.join(home, "run")
        prefs = os.path.join(home, "orca")
        for folder in (runtime, prefs):
            os.makedirs(folder, mode=0o700)
        # speech-dispatcher has only its dummy module here, which needs a sound device to start:
        # ALSA's null device is one.
        speechd_config = os.path.join(home, "config", "speech-dispatcher")
        os.makedirs(speechd_config)
        with open(os.path.join(speechd_config, "speechd.conf"), "w") as config:
            config.write('AudioOutputMethod "alsa"\n')
        with open(os.path.join(home, ".asoundrc"), "w") as alsa:
            alsa.write("pcm.!default { type null }\n")
        # Orca flushes its debug log a line at a time, so each utterance can be waited for. It
        # counts a key pressed twice within doubleClickTimeout (0.5 s) as a double press, timed
        # when the key reaches it: on a loaded machine the two presses of "read status bar" have
        # reached it 0.9 s apart, so the test gives them 3 s (its steps' commands are kept apart
        # by other keys, which end a double press).
        with open(os.path.join(prefs, "orca-customizations.py"), "w") as custom:
            custom.write("import orca.debug\nimport orca.settings\n"
                         "orca.debug.debugFile.reconfigure(line_buffering=True)\n"
                         "orca.settings.doubleClickTimeout = 3.0\n")
        self.environment = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime,
                                XDG_CONFIG_HOME=os.path.join(home, "config"),
                                XDG_DATA_HOME=os.path.join(home, "data"),
                                XDG_CACHE_HOME=os.path.join(home, "cache"))
        self.environment.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        self.log = OrcaLog(os.path.join(home, "orca-debug.log"))
        self.orca = subprocess.Popen(["orca", "--replace", "-u", prefs, "--debug-file", self.log.path],
                                     env=self.environment, stdout=subprocess.DEVNULL,
                                     stderr=open(os.path.join(home, "orca.err"), "w"))
        self.game = None
        self.wait_for(lambda: self.spoken_since(0, "Screen reader on.") and self.log.voiced,
                      "Orca's start ('Screen reader on.', given to speech-dispatcher)", START_SECONDS)
        self.window = None
        try:
            self.game = self.launch(binary)
            self.window = self.wait_for(self.find_window, "the game's main window on the X server")
        except BaseException:
            self.close()  # Orca and speech-dispatcher would outlive the test
            raise

    def launch(self, binary):
        # Orca has turned the accessibility bus on: Qt joins it as for any screen reader.
        return subprocess.Popen([binary], env=self.environment)

    def wait_for(self, probe, what, seconds=None):
        end = time.monotonic() + (seconds or STEP_SECONDS)
        while True:
            self.log.read()
            found = probe()
            if found:
                return found
            for process, name in ((self.orca, "Orca"), (self.game, "the game")):
                if process and process.poll() is not None:
                    raise AssertionError(f"{name} ended ({process.returncode}) while waiting for {what}")
            if time.monotonic() > end:
                raise AssertionError(f"timed out waiting for {what}")
            time.sleep(0.02)

    def spoken_since(self, start, phrase, characters=False):
        """Whether a phrase was spoken since utterance start; a character (logged as a key's echo
        is) counts when characters is True."""
        return any(phrase in text for text, echo in self.log.utterances[start:] if characters or not echo)

    def find_window(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.game.pid)],
                               capture_output=True, text=True).stdout.split()
        for window in found:
            name = subprocess.run(["xdotool", "getwindowname", window], capture_output=True,
                                  text=True).stdout.strip()
            if name == ENGLISH["caption"]:
                return window
        return None

    def main_window(self):
        """The main window on the accessibility bus."""
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.game.pid:
                for window in app:
                    if window is not None and window.name in (ENGLISH["caption"], TURKISH["caption"]):
                        return window
        raise AssertionError("the main window is not on the accessibility bus")

    def cell_target(self, cell):
        """xdotool's mousemove arguments for the centre of a cell."""
        x, y = FACTS.cell_centre(cell)
        return ["--window", self.window, str(x), str(y)]

    def window_extents(self):
        """A call the game itself answers (extents are never cached)."""
        return self.main_window().queryComponent().getExtents(pyatspi.DESKTOP_COORDS)

    def close(self):
        """Closes the game as the window manager does; returns its exit status."""
        status = "not started"
        if self.game:
            if self.window:
                subprocess.run(["wmctrl", "-i", "-c", self.window], check=False)
            try:
                status = self.game.wait(STEP_SECONDS)
            except subprocess.TimeoutExpired:
                self.game.kill()
                self.game.wait()
                status = "still running after its window was closed"
        self.orca.terminate()
        try:
            self.orca.wait(STEP_SECONDS)
        except subprocess.TimeoutExpired:
            self.orca.kill()
            self.orca.wait()
        # Orca started speech-dispatcher; it would idle on for a while.
        pid_file = os.path.join(self.root, "run", "speech-dispatcher", "pid", "speech-dispatcher.pid")
        try:
            with open(pid_file) as pid:
                os.kill(int(pid.read().strip()), signal.SIGTERM)
        except (OSError, ValueError):
            pass
        return status


# --- the player ------------------------------------------------------------------------------


class Player:
    def __init__(self, session):
        self.session = session
        self.board = FACTS.board()
        self.words = ENGLISH
        self.clicks = []
        self.command_sent = None  # when Orca was last given command keys

    # What the step should leave Orca's focus on.
    def on_window(self):
        return ("frame", self.words["caption"])

    def on_answer_line(self):
        return ("text", self.words["answer"])

    def window_focused(self):
        """Whether the main window itself holds the keyboard focus, as it reports on the bus."""
        return self.session.main_window().getState().contains(pyatspi.STATE_FOCUSED)

    def heads(self):
        """What the board key says: the cells showing heads in cell order, or the win."""
        cells = [str(cell) for cell in range(1, 17) if self.board.faces[cell - 1] == "H"]
        if not cells:
            return self.words["solved"]
        return self.words["board"].replace("%1", self.words["separator"].join(cells))

    def coin_name(self, cell):
        face = self.words["heads"] if self.board.faces[cell - 1] == "H" else self.words["tails"]
        return self.words["cell"].format(cell=cell, face=face)

    def press_cell(self, cell):
        self.board.click(cell)
        self.clicks.append(cell)

    # --- input, as a person gives it --------------------------------------------------------

    def key(self, *keys):
        """Keys the game acts on (Orca only echoes them)."""
        if self.command_sent is not None:
            self.settle_command()
        subprocess.run(["xdotool", "key", "--delay", "40", *keys], check=True)

    def command(self, *keys):
        """Keys Orca takes for itself, such as Insert+KP_Enter."""
        subprocess.run(["xdotool", "key", "--delay", "40", *keys], check=True)
        self.command_sent = time.monotonic()

    def settle_command(self):
        # Qt asks the accessibility bus about each key before acting on it, gives each question
        # 100 ms, and pairs answers with keys in the order they arrive: a late "Orca took it"
        # for a command key can be paired with the next key, which is then lost. So the next
        # key goes only once that deadline has passed and the game has answered a call since.
        sent = self.command_sent
        self.session.wait_for(lambda: time.monotonic() - sent > 0.15,
                              "Qt's 100 ms deadline for the command keys' answers to pass")
        self.session.window_extents()
        self.command_sent = None

    def click(self, point):
        x, y = point
        subprocess.run(["xdotool", "mousemove", "--window", self.session.window, str(x), str(y),
                        "click", "1"], check=True)

    def click_cell(self, cell):
        subprocess.run(["xdotool", "mousemove", *self.session.cell_target(cell), "click", "1"], check=True)

    def press_action(self, name):
        """Presses a control through its accessible action, as a screen reader offers it."""
        for child in self.session.main_window():
            if child.name == name:
                action = child.queryAction()
                names = [action.getName(i) for i in range(action.nActions)]
                action.doAction(names.index("Press"))
                return
        raise AssertionError(f"no control named '{name}' to press")


class Step:
    def __init__(self, what, act, expected, focus, may_repeat=None):
        self.what = what
        self.act = act  # player -> None
        self.expected = expected  # player -> phrases, taken before the action
        self.focus = focus  # player -> (role, name) after the action, or None to leave it be
        self.may_repeat = may_repeat  # player -> phrases that may be heard more than once
        self.phrases = []
        self.repeatable = []
        self.queue_peak = 0  # the most events that waited in Orca's queue during the step
        self.floods = 0  # the times Orca found its queue flooded during the step
        self.start = 0
        self.end = None
        self.problems = []
        self.told = set()  # the sentences that carried the step's phrases


# The roles of the controls a Tab reaches, as Orca names them: on the window the answer line is a
# text, on the page an entry.
CONTROL_ROLES = ("push button", "entry", "text")


def steps_tab_to(target, backwards=False, role="push button"):
    """Tab (or Shift+Tab) until Orca's focus is on the control of the role (a push button unless
    told) named target(player), or on one of the names it gives when that is a list."""

    def act(player):
        # Each key has the step's deadline: on a loaded machine one Tab has taken 2 s.
        key = "shift+Tab" if backwards else "Tab"
        for _ in range(40):
            before = player.session.log.focus
            player.key(key)
            # Orca may rest its focus for a moment on a part of the control the key left (a
            # paragraph of the page's answer line) before it follows the key: the key is done
            # when the focus is on another control.
            player.session.wait_for(lambda: player.session.log.focus != before
                                    and (player.session.log.focus or ("",))[0] in CONTROL_ROLES,
                                    f"Orca's focus to move from {before} to a control on {key}")
            names = target(player)
            if player.session.log.focus in [(role, name) for name in
                                            ([names] if isinstance(names, str) else names)]:
                return
        raise AssertionError(f"40 presses of {key} never reached '{target(player)}'")

    return act


def answer_line(player):
    return f"{len(player.clicks)}:" + ",".join(map(str, player.clicks))


def answer_line_steps(role, name_with_role):
    """Shift+Tab to the answer line, whose label and whole text are read; then Home, Right, End
    and Left in it read what they read in any text box: the character the caret comes to, or
    "blank" at the end. name_with_role(player) is how Orca names the box with its role."""

    def in_box(key, expected):
        step = Step(f"{key} in the answer line", lambda p: p.key(key), expected, lambda p: (role, p.words["answer"]))
        step.characters = True  # Orca logs a character as it logs a key's echo
        return step

    return [
        Step("Shift+Tab to the answer line",
             steps_tab_to(lambda p: p.words["answer"], backwards=True, role=role),
             lambda p: [name_with_role(p), answer_line(p)], lambda p: (role, p.words["answer"])),
        # The caret may already be at the end (or the start) of the text, where End (or Home) says
        # nothing: End first puts it at the end whatever.
        in_box("End", lambda p: []),
        in_box("Home", lambda p: [answer_line(p)[0]]),
        in_box("Right", lambda p: [answer_line(p)[1]]),
        in_box("End", lambda p: ["blank"]),
        in_box("Left", lambda p: [answer_line(p)[-1]]),
    ]


def keyboard_press(cell):
    """Tab to the coin of the cell, then Space."""
    return [
        Step(f"Tab to cell {cell}", steps_tab_to(lambda p: p.coin_name(cell)),
             lambda p: [p.coin_name(cell)], lambda p: ("push button", p.coin_name(cell))),
        Step(f"Space on cell {cell}", lambda p: (p.key("space"), p.press_cell(cell)),
             lambda p: after_press(p, cell), Player.on_window),
    ]


def told_after(player, cells):
    """What the game tells after each of the presses of cells, from the player's board."""
    # Worked out before the action on a copy, as the step's expected words are taken then.
    board = player.board.copy()
    clicks = list(player.clicks)
    sentences = []
    for cell in cells:
        board.click(cell)
        clicks.append(cell)
        heads = board.faces.count("H")
        told = player.words["solved"] if heads == 0 else player.words["count"].format(count=heads)
        sentences.append(f"{len(clicks)}:" + ",".join(map(str, clicks)) + ". " + told)
    return sentences


def after_press(player, cell):
    # The pressed coin hides and the focus parks on the window, whose title Orca says first.
    return [player.words["caption"], *told_after(player, [cell])]


def mouse_press(cell):
    """A click on a coin: the focus goes to the window, as when the coin takes it and then hides.
    From another control, Orca follows it there and says the window's title first. When the
    window had the focus already nothing moves it, and Orca, which takes a change in a text box
    beside its focus for where the player now is, follows the answer line's new text instead."""

    def expected(player):
        step.from_window = player.window_focused()
        told = told_after(player, [cell])
        return told if step.from_window else [player.words["caption"], *told]

    step = Step(f"click cell {cell}", lambda p: (p.click(FACTS.cell_centre(cell)), p.press_cell(cell)),
                expected, lambda p: p.on_answer_line() if step.from_window else p.on_window())
    return step


def burst(cells, pause, focus):
    """Coins clicked one after the other, pause seconds apart (none: as fast as X takes them),
    faster than Orca speaks: whatever Orca tells of the presses between, it ends on the truth. The
    last thing it says is the answer line and count after the last press (or the win), and
    nothing older (an earlier press's sentence, a coin's name) comes after it; the step after
    may not say any of them either."""

    def act(player):
        chain = []
        for number, cell in enumerate(cells):
            if number and pause:
                chain += ["sleep", str(pause)]
            chain += ["mousemove", *player.session.cell_target(cell), "click", "1"]
            player.press_cell(cell)
        subprocess.run(["xdotool", *chain], check=True)

    def expected(player):
        sentences = told_after(player, cells)
        step.final = sentences[-1]
        step.stale = sentences[:-1]
        return [sentences[-1]]

    how = f"{pause * 1000:.0f} ms apart" if pause else "with no pause"
    step = Step(f"click {len(cells)} coins {how} ({', '.join(map(str, cells))})", act, expected, focus,
                may_repeat=lambda p: [p.words["caption"]])
    step.burst = True
    step.settle = True  # ends once Orca has taken every event the presses queued
    return step


def paced_presses(cells, focus):
    """Coins clicked one at a time, each once Orca has told the one before: every press is told.
    Prints how long Orca took from each click to its sentence, the pace a player can keep up."""

    def act(player):
        log = player.session.log
        sentences = told_after(player, cells)
        step.gaps = []
        for cell, sentence in zip(cells, sentences):
            start = len(log.utterances)
            clicked = time.monotonic()
            player.click_cell(cell)
            player.press_cell(cell)
            player.session.wait_for(lambda: player.session.spoken_since(start, sentence), f"Orca to say '{sentence}'")
            step.gaps.append(time.monotonic() - clicked)
        step.what += f": each told {min(step.gaps):.2f} to {max(step.gaps):.2f} s after its click"

    step = Step(f"click {len(cells)} coins, each once the one before is told", act,
                lambda p: told_after(p, cells), focus, may_repeat=lambda p: [p.words["caption"]])
    return step


def presses_that_do_not_win(count):
    """count cells to click from the start position, in cell order round and round, passing over
    a cell whose press would solve the board (a solved board covers the coins)."""
    board, cells = FACTS.board(), []
    cell = 0
    while len(cells) < count:
        cell = cell % len(board.faces) + 1
        after = board.copy()
        after.click(cell)
        if after.heads():
            board = after
            cells.append(cell)
    return cells


def reset_told(player):
    told = player.words["count"].format(count=FACTS.board().heads())
    return [("0:. " if player.clicks else "") + told]


def reset_step(by_mouse):
    def act(player):
        if by_mouse:
            player.click(RESET_AT)
        else:
            player.key("space")
        player.board = FACTS.board()
        player.clicks = []

    return Step("click Reset" if by_mouse else "Space on Reset", act, reset_told,
                lambda p: ("push button", p.words["reset"]))


def flag_step(words, by_mouse):
    name = words["flag"]

    def act(player):
        if by_mouse:
            player.click(FLAGS[name])
        else:
            player.press_action(name)
        player.words = words

    how = "click" if by_mouse else "press action on"
    return Step(f"{how} the {name} flag", act, lambda p: [name], None)


def board_key():
    """The board key, pressed wherever the focus is: the cells showing heads are said, and Orca's
    focus stays where it was."""

    def act(player):
        player.focus_before = player.session.log.focus
        player.key(BOARD_KEY)

    return Step(f"the board key ({BOARD_KEY})", act, lambda p: [p.heads()], lambda p: p.focus_before)


def read_title():
    return Step("Orca: read title (Insert+KP_Enter)", lambda p: p.command("Insert+KP_Enter"),
                lambda p: [p.words["caption"]], None)


def read_status_bar():
    # A double press; its first press reads the title as well.
    return Step("Orca: read status bar (Insert+KP_Enter twice)",
                lambda p: p.command("Insert+KP_Enter", "Insert+KP_Enter"), lambda p: [p.words["credit"]], None)


def instructions_steps(by_mouse):
    def open_(player):
        if by_mouse:
            player.click(INSTRUCTIONS_AT)
        else:
            player.key("space")

    def close(player):
        if by_mouse:
            subprocess.run(["wmctrl", "-F", "-c", player.words["instructions"]], check=True)
        else:
            player.key("alt+F4")  # openbox closes the active window

    how = "click" if by_mouse else "Space on"
    steps = [] if by_mouse else [
        Step("Tab to Instructions", steps_tab_to(lambda p: p.words["instructions"]),
             lambda p: [p.words["instructions"]], lambda p: ("push button", p.words["instructions"]))]
    return steps + [
        Step(f"{how} Instructions", open_, lambda p: [p.words["rules"]],
             lambda p: ("text", p.words["instructions"])),
        Step("close the instructions" + (" (window manager)" if by_mouse else " (Alt+F4)"), close,
             lambda p: [p.words["caption"], p.words["instructions"]],
             lambda p: ("push button", p.words["instructions"])),
    ]


BURSTS = ((2, 0.0), (5, 0.0), (8, 0.0), (5, 0.1))  # presses and the pause between them
PACED = 5


def bursts(cells, focus):
    """The bursts of BURSTS, then PACED presses at Orca's pace, from the cells given in turn; each
    leaves Orca's focus on focus(player), or anywhere when focus is None."""
    steps, start = [], 0
    for count, pause in BURSTS:
        steps.append(burst(cells[start:start + count], pause, focus))
        start += count
    steps.append(paced_presses(cells[start:start + PACED], focus))
    return steps


# Played from the start position, after Reset.
MOUSE_RUN = presses_that_do_not_win(sum(count for count, _ in BURSTS) + PACED)

# Orca's commands (read title, read status bar) are one key pressed once or twice; two of them
# are kept apart by another key, so that Orca does not count them as one double press.
STEPS = [
    Step("start", None, lambda p: [p.words["caption"], p.words["answer"]],
         lambda p: ("text", p.words["answer"])),
    # By keyboard: English, then Turkish, on to the win and Reset.
    *keyboard_press(2),
    read_title(),
    board_key(),
    *keyboard_press(4),
    flag_step(TURKISH, by_mouse=False),
    read_status_bar(),
    *keyboard_press(7),
    *keyboard_press(10),
    read_title(),
    *[step for cell in (11, 12) for step in keyboard_press(cell)],
    board_key(),
    *keyboard_press(13),
    *answer_line_steps("text", lambda p: f"{p.words['answer']} text"),
    Step("Shift+Tab to Reset", steps_tab_to(lambda p: p.words["reset"], backwards=True),
         lambda p: [p.words["reset"]], lambda p: ("push button", p.words["reset"])),
    reset_step(by_mouse=False),
    *instructions_steps(by_mouse=False),
    # By mouse: Turkish, then English, on to the win and Reset.
    mouse_press(5),
    board_key(),
    flag_step(ENGLISH, by_mouse=True),
    mouse_press(5),
    *[mouse_press(cell) for cell in FACTS.solution],
    flag_step(TURKISH, by_mouse=True),
    flag_step(ENGLISH, by_mouse=True),
    reset_step(by_mouse=True),
    # Presses by mouse faster than Orca speaks, then at its pace.
    # From Reset: the first click gives the window the focus, the later ones leave Orca on the
    # answer line's text (mouse_press).
    *bursts(MOUSE_RUN, Player.on_answer_line),
    *instructions_steps(by_mouse=True),
    read_status_bar(),
]


def check(step, utterances, previous):
    sentences = [text for text, echo in utterances if getattr(step, "characters", False) or not echo]
    step.told = {text for text in sentences if any(phrase in text for phrase in step.phrases)}
    for phrase in step.phrases:
        times = sum(phrase in text for text in sentences)
        if times != 1:
            step.problems.append(f"'{phrase}' spoken {times} times")
    repeated = sorted({text for text in sentences if sentences.count(text) > 1
                       and not any(phrase in text for phrase in step.repeatable)})
    if repeated:
        step.problems.append(f"spoken twice: {repeated}")
    if previous:
        # A sentence this step also asks for (the window's title after each press) is no repeat.
        late = sorted({text for text in sentences if text in previous.told
                       and not any(phrase in text for phrase in step.phrases)})
        if late:
            step.problems.append(f"told again after the step before: {late}")
        if getattr(previous, "burst", False):
            stale = sorted({text for text in sentences for older in previous.stale if older in text})
            if stale:
                step.problems.append(f"told late, after the step before had told its last press: {stale}")
    if getattr(step, "burst", False) and sentences and step.final not in sentences[-1]:
        after = sentences[max((n for n, text in enumerate(sentences) if step.final in text), default=-1) + 1:]
        step.problems.append(f"the last press's sentence is not the last thing said; after it: {after}")


def orca_turn(seconds=400):
    """Waits until no other run of this test on the machine has Orca, and holds the turn until
    this process ends. Orca runs once per user on the whole machine, whatever the D-Bus session:
    one started with --replace kills the other, so two suites run side by side take turns."""
    lock = open(os.path.join(tempfile.gettempdir(), f"heads-tails-orca-{os.getuid()}.lock"), "w")
    deadline = time.monotonic() + seconds
    while True:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            return lock
        except BlockingIOError:
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out after {seconds} s waiting for another run's Orca to end")
            time.sleep(0.2)


def play(make_session, steps, program, review=None, focus_stays=True):
    """Plays the steps with Orca listening in the session make_session() starts, then prints what
    Orca said at each step and what was wrong; returns the exit status. review(step, heard) may
    add a test's own problems to a step that passed the common checks. A step without a focus
    to reach must leave Orca's focus where its act left it, unless focus_stays is False."""
    session = None
    status = None
    turn = orca_turn()  # noqa: F841 (held until the process ends)
    try:
        session = make_session()
        player = Player(session)
        log = session.log
        for step in steps:
            step.phrases = step.expected(player)
            step.repeatable = step.may_repeat(player) if step.may_repeat else []
            step.start = 0 if step.act is None else len(log.utterances)
            log.peak = log.queued
            floods = log.floods
            player.step = step
            try:
                if step.act:
                    step.act(player)
                want_focus = step.focus(player) if step.focus else (log.focus if focus_stays else None)
                characters = getattr(step, "characters", False)
                for phrase in step.phrases:
                    session.wait_for(lambda: session.spoken_since(step.start, phrase, characters),
                                     f"Orca to say '{phrase}'")
                if want_focus:
                    session.wait_for(lambda: log.focus == want_focus,
                                     f"Orca's focus on {want_focus} (it is on {log.focus})")
                if getattr(step, "settle", False):
                    session.wait_for(lambda: log.queued <= 0, "Orca to take every event queued")
                if getattr(step, "verify", None):
                    step.verify(player)  # raises AssertionError naming what is wrong
            except AssertionError as error:
                step.problems.append(str(error))
            step.end = len(log.utterances)
            step.queue_peak = log.peak
            step.floods = log.floods - floods
    finally:
        if session:
            status = session.close()
            session.log.read()
    failures = 0
    for number, step in enumerate(steps):
        following = steps[number + 1].start if number + 1 < len(steps) else len(session.log.utterances)
        heard = session.log.utterances[step.start:following]
        if not step.problems:
            check(step, heard, steps[number - 1] if number else None)
            if review:
                review(step, heard)
        print(f"step: {step.what} (Orca's queue held at most {step.queue_peak} events)")
        print("    Orca: " + " ".join(f"'{text}'" for text, _ in heard))
        if step.problems:
            failures += 1
            print("    FAIL " + "; ".join(step.problems))
    print(f"{len(steps) - failures} of {len(steps)} steps heard as expected")
    if status != 0:
        print(f"FAIL {program} ended with {status}")
    if failures or status != 0 or os.environ.get("HT_ORCA_KEEP_LOG"):
        print(f"Orca's debug log is kept in {session.log.path}")
        return 1 if failures or status != 0 else 0
    shutil.rmtree(session.root, ignore_errors=True)
    return 0


def review(step, heard):
    # Clicks faster than Orca speaks flood its queue whatever the window does (each press hides
    # and shows a coin); a burst is checked for what it must still do then: end on the truth.
    if step.floods and not getattr(step, "burst", False):
        step.problems.append(f"Orca's queue flooded ({step.queue_peak} events waited): it drops notifications then")


def main():
    status = play(lambda: Session(sys.argv[1]), STEPS, "the game", review)
    if not any(step.queue_peak for step in STEPS):
        print("FAIL Orca's log showed no event queued: has its log changed? The flood check saw nothing")
        return 1
    return status


if __name__ == "__main__":
    sys.exit(main())
