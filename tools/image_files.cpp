// SPDX-License-Identifier: MIT
// Writes BMP, JPEG and PNG files deterministically: same picture, same bytes.
#include "image_files.h"

#include <QImageWriter>
#include <QMap>

namespace art {
namespace {

// The resolution stored in the headers; fixed, since a fresh QImage takes it from the screen.
constexpr int kDotsPerMeter = 3780;  // 96 dpi

QImage withFixedResolution(QImage image) {
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    return image;
}

bool write(const QImage& image, const QString& path, const char* format, int quality) {
    QImageWriter writer(path, format);
    if (quality >= 0) writer.setQuality(quality);
    writer.setOptimizedWrite(false);
    writer.setProgressiveScanWrite(false);  // baseline, which every decoder reads
    if (!writer.write(withFixedResolution(image))) {
        qWarning("cannot write %s: %s", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

int distance(QRgb a, QRgb b) {
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

}  // namespace

QImage toIndexed8(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    // Coarsen the colours step by step until they fit a palette; a small flag usually fits at once.
    QList<QRgb> palette;
    for (int step = 1; step <= 64; step *= 2) {
        QMap<QRgb, int> seen;  // ordered, so the palette does not depend on hashing
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                const auto q = [step](int v) { return std::min(255, (v + step / 2) / step * step); };
                seen.insert(qRgb(q(qRed(c)), q(qGreen(c)), q(qBlue(c))), 0);
            }
        }
        if (seen.size() <= 256) {
            palette = seen.keys();
            break;
        }
    }
    const int used = static_cast<int>(palette.size());
    // Qt writes a palette of 16 colours or fewer as a 4-bit BMP; a full 256-entry palette keeps it 8-bit.
    while (palette.size() < 256) palette.append(qRgb(0, 0, 0));
    QImage indexed(image.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            int best = 0;
            for (int i = 1; i < used; ++i)
                if (distance(c, palette[i]) < distance(c, palette[best])) best = i;
            indexed.setPixel(x, y, static_cast<uint>(best));
        }
    }
    return indexed;
}

bool saveBmp24(const QImage& image, const QString& path) {
    // Qt writes RGB32 as 24-bit BMP; no alpha is kept.
    return write(image.convertToFormat(QImage::Format_RGB32), path, "bmp", -1);
}

bool saveBmp8(const QImage& image, const QString& path) {
    return write(image.format() == QImage::Format_Indexed8 ? image : toIndexed8(image), path, "bmp", -1);
}

bool saveJpeg(const QImage& image, const QString& path) {
    // An RGB source gives three components; a grey one would give a single grey component.
    return write(image.convertToFormat(QImage::Format_RGB32), path, "jpeg", 92);
}

bool savePng(const QImage& image, const QString& path) {
    return write(image.convertToFormat(QImage::Format_ARGB32), path, "png", -1);
}

}  // namespace art
