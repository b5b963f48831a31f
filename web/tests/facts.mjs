// SPDX-License-Identifier: MIT
// The game's facts for the scripts that drive the page, as the desktop build writes them
// (tests/facts.cpp, build-test/tests/facts.json) from their homes: the start position, the
// solution, the cells that never solve the board, and where each control of the main window
// lies and which colours its window description gives it. HT_FACTS names the file.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';

export function readFacts() {
    assert.ok(process.env.HT_FACTS, 'HT_FACTS must name the facts the desktop build wrote (build-test/tests/facts.json)');
    return JSON.parse(readFileSync(process.env.HT_FACTS, 'utf8'));
}

// A colour of the facts or the texts (#rrggbb) as getComputedStyle gives it.
export const cssColour = (hex) => `rgb(${[1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)).join(', ')})`;
