#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Test: the generated launcher entry passes desktop-file-validate and carries the game's keys in both languages.
# Usage: check-desktop-entry.sh DESKTOP_FILE
set -euo pipefail
entry=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

echo "== desktop-file-validate $entry"
report=$(desktop-file-validate "$entry" 2>&1) || { echo "$report"; fail "desktop-file-validate rejected the entry"; }
echo "${report:-(no messages)}"
# The validator exits 0 on warnings; a warning means a launcher may misread the entry.
if grep -q 'warning:' <<<"$report"; then fail "desktop-file-validate warned"; fi

# configure_file leaves @NAME@ in place when a variable is misspelt in the template.
if grep -n '@[A-Za-z_]*@' "$entry"; then fail "unsubstituted template variables"; fi

value() { sed -n "s/^$1=//p" "$entry"; }
for key in 'Name' 'Name\[tr\]' 'Comment' 'Comment\[tr\]' 'Keywords' 'Keywords\[tr\]' 'Icon' 'Exec' 'StartupWMClass'; do
    [ -n "$(value "$key")" ] || fail "key ${key//\\/} is missing or empty"
done
[ "$(value 'Name\[tr\]')" = 'Yazı-Tura' ] || fail "Name[tr] is '$(value 'Name\[tr\]')'"
[ "$(value Comment)" != "$(value 'Comment\[tr\]')" ] || fail "Comment[tr] is not translated"
[[ ";$(value Categories)" == *";Game;"* && ";$(value Categories)" == *";LogicGame;"* ]] ||
    fail "Categories '$(value Categories)' lack Game;LogicGame;"
# The launcher starts the program by name from PATH, and Qt names its window class after it.
[ "$(value Exec)" = "$(value StartupWMClass)" ] || fail "StartupWMClass does not name the program Exec starts"
# The icon theme finds the icon by the launcher's file name without .desktop.
[ "$(value Icon)" = "$(basename "$entry" .desktop)" ] || fail "Icon '$(value Icon)' is not the application id"
echo "PASS: $entry"
