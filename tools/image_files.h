// SPDX-License-Identifier: MIT
// Saves pictures in exactly the formats the game loads, with every writer setting fixed.
#pragma once

#include <QImage>
#include <QString>

namespace art {

// A 24-bit uncompressed BMP.
bool saveBmp24(const QImage& image, const QString& path);
// An 8-bit palette BMP; the palette holds the picture's own colours.
bool saveBmp8(const QImage& image, const QString& path);
// A baseline JPEG with three colour components, even for a grey picture.
bool saveJpeg(const QImage& image, const QString& path);
// A PNG with alpha.
bool savePng(const QImage& image, const QString& path);

// Reduces a picture to at most 256 colours, each pixel mapped to its nearest palette entry.
QImage toIndexed8(const QImage& image);

}  // namespace art
