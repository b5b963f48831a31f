// SPDX-License-Identifier: MIT
// UTF-8 decoding of one character, shared by the answer judge and the JSON writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace encoding {

struct Utf8Character {
    enum class Status : std::uint8_t {
        Complete,    // a well-formed character of `length` bytes
        Incomplete,  // well-formed so far, but the bytes end before the character does
        Invalid,     // no well-formed character starts with these bytes
    };
    Status status = Status::Invalid;
    std::size_t length = 0;
    char32_t codePoint = 0;
};

// Decodes the character at the start of `bytes`, which must not be empty. Overlong forms,
// surrogates and code points above U+10FFFF are invalid.
Utf8Character decodeUtf8(std::string_view bytes);

}  // namespace encoding
