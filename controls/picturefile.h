// SPDX-License-Identifier: MIT
// Pictures by file name, at the screen's pixel density: "name@2x.ext" beside "name.ext" is the
// same picture drawn for a device pixel ratio of 2 (Qt's naming), and is used where it helps.
#pragma once

#include <QPixmap>
#include <QString>

// The picture for `devicePixelRatio`; its device-independent size is the 1x picture's size.
// Decoded pictures are shared through QPixmapCache, so many controls showing one file cost one
// decoding.
QPixmap loadPicture(const QString& fileName, qreal devicePixelRatio);
