#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Test: what the documentation shows about answer lines is what heads-tails-check does.
#
# Usage: documented_examples.py [--run-with 'EMULATOR ARG...'] CHECKER CHECKER_MAN_PAGE GAME_MAN_PAGE DOCUMENT...
# (--run-with: a command that runs CHECKER, as Wine runs the Windows build's)
#
# 1. Every example command ("$ printf ... | heads-tails-check ...") in the checker's --help text,
#    its manual page and the Markdown documents (the README, docs/checker.md) is run, and must
#    print exactly the lines shown under it, each ended by a line feed alone (as a Windows
#    build's text-mode output would not be).
# 2. Every sample answer line given in their prose ("for example 7:2,...", "0: is the answer with
#    no clicks"), and in the game's manual page, is judged by the checker: a solving example
#    must solve in the fewest clicks, the no-click answer must be valid.
# So a change of the answer format fails here until each of these documents shows the new one.
import re
import shlex
import subprocess
import sys


def unroff(text):
    """The text of a manual page's source as its reader sees it, line for line."""
    text = text.replace("\\e", "\\").replace("\\-", "-").replace("\\(mu", "x")
    return text.replace("\\(lq", '"').replace("\\(rq", '"')


def commands(text, name):
    """(command, shown output lines) of each example: a '$ ' line and the lines under it up to a
    blank line, a roff request, a code fence or the next '$ ' line, indentation removed."""
    found = []
    lines = text.splitlines()
    for index, line in enumerate(lines):
        match = re.match(r"^(\s*)\$ (.*)$", line)
        if not match:
            continue
        indent, command = match.groups()
        shown = []
        for following in lines[index + 1:]:
            if (not following.strip() or following.startswith((".", "```"))
                    or following.strip().startswith("$ ")):
                break
            if not following.startswith(indent):
                break
            shown.append(following[len(indent):])
        found.append((command, shown))
    if not found:
        raise SystemExit(f"FAIL {name}: no example command found")
    return found


def lines_of(output):
    """The lines of a program's output, which must be UTF-8 with LF line ends."""
    text = output.decode("utf-8")
    if "\r" in text:
        return [f"(a carriage return in the output: {text!r})"]
    return text.splitlines()


def run_command(checker, command):
    # The documents call the program by its installed name or its place in the build folder.
    program = re.compile(r"(?<![\w/.-])(?:build/checker/)?heads-tails-check(?![\w-])")
    if not program.search(command):
        raise SystemExit(f"FAIL: the example '{command}' does not run heads-tails-check")
    runnable = program.sub(shlex.join(checker).replace("\\", "\\\\"), command)
    result = subprocess.run(["sh", "-c", runnable], capture_output=True, timeout=60)
    return lines_of(result.stdout)


def judge(checker, line):
    result = subprocess.run(checker, input=(line + "\n").encode(), capture_output=True, timeout=60)
    return (lines_of(result.stdout)[0] if result.stdout
            else f"(no verdict; {result.stderr.decode(errors='replace').strip()})")


def main():
    arguments = sys.argv[1:]
    run_with = []
    if arguments[:1] == ["--run-with"] and len(arguments) > 1:
        run_with = shlex.split(arguments[1])
        arguments = arguments[2:]
    if len(arguments) < 4:
        print(f"usage: {sys.argv[0]} [--run-with 'EMULATOR ARG...'] CHECKER CHECKER_MAN_PAGE GAME_MAN_PAGE "
              "DOCUMENT...", file=sys.stderr)
        return 2
    program, checker_man, game_man, *markdown = arguments
    checker = [*run_with, program]
    help_text = "\n".join(lines_of(subprocess.run([*checker, "--help"], capture_output=True,
                                                  check=True, timeout=60).stdout)) + "\n"
    documents = {
        "heads-tails-check --help": help_text,
        checker_man: unroff(open(checker_man, encoding="utf-8").read()),
        game_man: unroff(open(game_man, encoding="utf-8").read()),
        **{document: open(document, encoding="utf-8").read() for document in markdown},
    }
    failures = 0

    for name in ("heads-tails-check --help", checker_man, *markdown):
        for command, shown in commands(documents[name], name):
            printed = run_command(checker, command)
            if printed == shown:
                print(f"ok   {name}: {command}")
            else:
                failures += 1
                print(f"FAIL {name}: {command}\n  shows:\n" + "".join(f"    {line}\n" for line in shown)
                      + "  prints:\n" + "".join(f"    {line}\n" for line in printed))

    # A sample answer line in prose: after "for example" in a sentence about the answer line, or
    # after "Example:" (a roff request, a code span or quotes around it); and the one before "is
    # the answer with no clicks".
    opening = r"(?:(?:\.(?:PP|RS)\s+)*\.BR? |`|\")?"
    closing = r"(?=[`\"]|\s| \.|\.?$)"
    solving = re.compile(r"(for example:?|Example:)\s+" + opening + r"([^\s`\"]+?)" + closing)
    no_clicks = re.compile(opening + r"([^\s`\"]+?)[`\"]?\s+is\s+the\s+answer\s+with\s+no\s+clicks")

    def about_answer_line(text, match):
        sentence = re.split(r"\.\s|\n\s*\n", text[:match.start()])[-1]
        return match.group(1) == "Example:" or "answer line" in sentence.lower()

    samples = [(name, match.group(2).rstrip(".,;"), "valid, solves, fewest")
               for name, text in documents.items()
               for match in solving.finditer(text) if about_answer_line(text, match)]
    samples += [(name, match.group(1), "valid, does not solve (0 clicks)")
                for name, text in documents.items() for match in no_clicks.finditer(text)]
    for name in documents:
        if not any(sample[0] == name and sample[2].startswith("valid, solves") for sample in samples):
            failures += 1
            print(f"FAIL {name}: no sample answer line after 'for example' or 'Example:'")
    for name, line, expected in samples:
        verdict = judge(checker, line)
        if verdict.startswith("1: " + expected):
            print(f"ok   {name}: sample {line!r}: {verdict}")
        else:
            failures += 1
            print(f"FAIL {name}: sample {line!r}: {verdict}, expected '{expected}'")

    print(f"{failures} documented example(s) wrong" if failures else "every documented example holds")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
