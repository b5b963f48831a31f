// SPDX-License-Identifier: MIT
// The solved-board picture and the application icon, both built from the coin drawing.
#pragma once

#include <QImage>

#include "coin_art.h"

namespace art {

// The whole board in grey with every coin showing tails, to lie over the coin grid; `scale` is 1 or 2.
QImage solvedBoard(int scale, const Fonts& fonts);

// The application icon at `size` pixels, on a transparent background.
QImage appIcon(int size, const Fonts& fonts);

}  // namespace art
