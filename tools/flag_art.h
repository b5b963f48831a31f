// SPDX-License-Identifier: MIT
// The languages' flags, drawn at any size: one drawing per language, found by its tag.
#pragma once

#include <QImage>
#include <string_view>

namespace art {

// Each returns an RGB32 picture of the given size (3:2 at the sizes the game uses).
QImage unionFlag(QSize size);
QImage turkishFlag(QSize size);

// The drawing of a language's flag by the language's tag (texts::Language::code), or nullptr
// when there is none yet.
using FlagDrawing = QImage (*)(QSize size);
FlagDrawing flagOf(std::string_view code);

}  // namespace art
