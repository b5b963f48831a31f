// SPDX-License-Identifier: MIT
// UTF-8 decoding by the well-formed byte sequences of Unicode's table 3-7.
#include "encoding/utf8.h"

namespace encoding {

Utf8Character decodeUtf8(std::string_view bytes) {
    using Status = Utf8Character::Status;
    const auto unit = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    const unsigned char lead = unit(0);
    if (lead < 0x80) return {Status::Complete, 1, lead};
    // The lead byte fixes the length and the allowed range of the second byte.
    std::size_t length = 0;
    char32_t value = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0FU;
        if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07U;
        if (lead == 0xF0) low = 0x90;   // overlong below U+10000
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return {Status::Invalid, 0, 0};
    }
    for (std::size_t at = 1; at < length; ++at) {
        if (at == bytes.size()) return {Status::Incomplete, 0, 0};
        if (unit(at) < low || unit(at) > high) return {Status::Invalid, 0, 0};
        value = (value << 6) | (unit(at) & 0x3FU);
        low = 0x80;
        high = 0xBF;
    }
    return {Status::Complete, length, value};
}

}  // namespace encoding
