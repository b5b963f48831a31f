#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Checks what the docs say about the tree against the tree (CTest runs it as `docs`): the folder
# table of CONTRIBUTING.md names every top-level folder and no other; every file the docs name in
# backticks or link to is there; every name of code they give in backticks (a test, a function, a
# variable: `flagsFitTheWindow`, `HT_FACTS`) is found in the code; every picture in docs/ is shown
# by some doc. Catches docs left behind by a rename, a removal or a new folder.
#
# usage: scripts/check-docs.py [ROOT]
import re
import subprocess
import sys
from pathlib import Path

root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
DOCS = ["README.md", "CONTRIBUTING.md", "web/README.md", *sorted(
    str(p.relative_to(root)) for p in (root / "docs").glob("*.md"))]


def git(*args):
    return subprocess.run(["git", "-C", str(root), *args], check=True, capture_output=True, text=True).stdout


tracked = set(git("ls-files").splitlines())
folders = {path.split("/")[0] for path in tracked if "/" in path and not path.startswith(".")}
tracked_folders = {"/".join(path.split("/")[:n]) for path in tracked for n in range(1, path.count("/") + 1)}
code = [path for path in tracked if not path.endswith((".md", ".png", ".jpg", ".bmp", ".webp", ".json"))]
problems = []


def is_in_code(name):
    """Whether the name stands in some file of code as a whole word."""
    found = subprocess.run(["git", "-C", str(root), "grep", "-q", "-w", "-F", name, "--", *code])
    return found.returncode == 0


# The folder table: its first column, `name/`, row by row.
contributing = (root / "CONTRIBUTING.md").read_text()
table = re.search(r"^## How the code is laid out\n(.*?)^## ", contributing, re.S | re.M)
listed = set(re.findall(r"^\| `([^`/]+)/` \|", table.group(1) if table else "", re.M))
for folder in sorted(folders - listed):
    problems.append(f"CONTRIBUTING.md: the folder table has no row for {folder}/")
for folder in sorted(listed - folders):
    problems.append(f"CONTRIBUTING.md: the folder table has a row for {folder}/, which is not in the tree")

# A path of the tree: its first part is a tracked folder or file; globs, placeholders and build
# folders are not paths of the tree.
PATH = re.compile(r"^[\w.-]+(/[\w.@+-]+)*/?$")
# A file named without its folder, by the endings of the tree's own sources: one of the tree, or
# one the code names (what the build writes, such as game.js).
FILE_NAME = re.compile(r"^[\w.@-]+\.(?:py|sh|cpp|h|mjs|js|ui|css|html|cmake|in|supp)$")
names = {path.split("/")[-1] for path in tracked}
# camelCase, PascalCase with two capitals or more, HT_ variables, and qualified names (a::b).
CODE_NAME = re.compile(r"^(?:\w+::)*(?:[a-z][a-z0-9]*(?:[A-Z][a-z0-9]*)+|[A-Z][a-z0-9]+(?:[A-Z][a-z0-9]*)+|HT_[A-Z0-9_]+)$")
for doc in DOCS:
    text = (root / doc).read_text()
    spans = re.findall(r"`([^`\n]+)`", text)
    for span in spans:
        words = span.split()
        for word in words:
            word = word.rstrip(".,;:)").lstrip("(")
            candidate = word.split(":")[0]
            if "/" in candidate and PATH.match(candidate) and candidate.split("/")[0] in folders | tracked:
                if candidate.rstrip("/") not in tracked | tracked_folders:
                    problems.append(f"{doc}: `{candidate}` is not in the tree")
        for word in words:
            # NAME.cpp and the like stand for a file to be named.
            if FILE_NAME.match(word) and not re.match(r"^[A-Z_]+\.", word) and word not in names \
                    and not is_in_code(word):
                problems.append(f"{doc}: `{word}` is no file of the tree")
        if len(words) == 1 and CODE_NAME.match(words[0].rstrip("()")):
            name = words[0].rstrip("()").split("::")[-1]
            if not is_in_code(name):
                problems.append(f"{doc}: `{name}` is nowhere in the code")
    for target in re.findall(r"\]\(([^)#\s]+)\)", text):
        if re.match(r"^[a-z]+:", target):
            continue
        if not (root / doc).parent.joinpath(target).resolve().exists():
            problems.append(f"{doc}: the link to {target} leads nowhere")

shown = set()
for doc in DOCS:
    for target in re.findall(r"\]\(([^)#\s]+)\)", (root / doc).read_text()):
        shown.add((root / doc).parent.joinpath(target).resolve())
for picture in sorted((root / "docs").glob("*.png")):
    if picture.resolve() not in shown:
        problems.append(f"docs/{picture.name} is shown by no doc")

for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
