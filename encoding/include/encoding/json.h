// SPDX-License-Identifier: MIT
// JSON string literals, for every program here that writes JSON (the checker's --json,
// texts-json).
#pragma once

#include <string>
#include <string_view>

namespace encoding {

// Appends `text` as a JSON string literal. Bytes that are not UTF-8 become U+FFFD so the output
// stays valid JSON; control characters are escaped, every other character passes through.
void appendJsonString(std::string& out, std::string_view text);

// The same, as a string of its own.
std::string jsonString(std::string_view text);

}  // namespace encoding
