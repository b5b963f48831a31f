// Picking and loading the picture for a pixel density.
#include "picturefile.h"

#include <QFile>
#include <QFileInfo>

QPixmap loadPicture(const QString& fileName, qreal devicePixelRatio) {
    if (devicePixelRatio > 1.0) {
        const QFileInfo info(fileName);
        const QString doubled = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("@2x.") +
                                info.suffix();
        QPixmap picture;
        if (QFile::exists(doubled) && picture.load(doubled)) {
            picture.setDevicePixelRatio(2.0);
            return picture;
        }
    }
    QPixmap picture;
    picture.load(fileName);
    return picture;
}
