// SPDX-License-Identifier: MIT
// Picking, reading and sharing the picture for a pixel density.
#include "picturefile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmapCache>

namespace {

// Read in the format its name says: letting Qt guess would load and ask every image plugin
// (gif, ico, jpeg...) at start-up, although the window needs only BMP and PNG to appear.
QPixmap readPicture(const QString& fileName) {
    const QString key = QStringLiteral("picture:") + fileName;
    QPixmap picture;
    if (QPixmapCache::find(key, &picture)) return picture;
    QImageReader reader(fileName, QFileInfo(fileName).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    picture = QPixmap::fromImage(reader.read());
    if (!picture.isNull()) QPixmapCache::insert(key, picture);
    return picture;
}

}  // namespace

QPixmap loadPicture(const QString& fileName, qreal devicePixelRatio) {
    if (devicePixelRatio > 1.0) {
        const QFileInfo info(fileName);
        const QString doubled =
            info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("@2x.") + info.suffix();
        if (QFile::exists(doubled)) {
            QPixmap picture = readPicture(doubled);
            if (!picture.isNull()) {
                picture.setDevicePixelRatio(2.0);
                return picture;
            }
        }
    }
    return readPicture(fileName);
}
