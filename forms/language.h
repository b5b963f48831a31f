// SPDX-License-Identifier: MIT
// The windows take their texts from the texts library (plain UTF-8, see texts/) as QStrings.
#pragma once

#include <QString>

#include "texts/texts.h"

inline QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
