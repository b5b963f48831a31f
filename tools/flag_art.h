// SPDX-License-Identifier: MIT
// The two language flags: the Union flag and the Turkish flag, drawn at any size.
#pragma once

#include <QImage>

namespace art {

// Each returns an RGB32 picture of the given size (3:2 at the sizes the game uses).
QImage unionFlag(QSize size);
QImage turkishFlag(QSize size);

}  // namespace art
