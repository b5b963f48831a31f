// SPDX-License-Identifier: MIT
// JSON string literals from UTF-8 text.
#include "encoding/json.h"

#include <cstdio>

#include "encoding/utf8.h"

namespace encoding {

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    while (!text.empty()) {
        const auto unit = static_cast<unsigned char>(text.front());
        if (unit == '"' || unit == '\\') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit < 0x20 || unit == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(unit));
            out += escaped;
        } else if (unit >= 0x80) {
            const Utf8Character character = decodeUtf8(text);
            if (character.status != Utf8Character::Status::Complete) {
                out += "\\ufffd";
                // A failed decode reports length 0, so one byte is dropped here to keep the loop
                // moving. A text ending in E2 82 gives two replacements: E2 is incomplete, then 82
                // cannot start a character.
                text.remove_prefix(1);
                continue;
            }
            out.append(text.substr(0, character.length));
            text.remove_prefix(character.length);
            continue;
        } else {
            out += static_cast<char>(unit);
        }
        // Only the single-byte branches get here; the multi-byte ones have already removed their
        // bytes.
        text.remove_prefix(1);
    }
    out += '"';
}

// Empty text gives just the two quotes.
std::string jsonString(std::string_view text) {
    std::string out;
    appendJsonString(out, text);
    return out;
}

}  // namespace encoding
