// SPDX-License-Identifier: MIT
// heads-tails-art OUTDIR: paints every picture the game uses and writes them into OUTDIR.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

#include "board_art.h"
#include "coin_art.h"
#include "flag_art.h"
#include "image_files.h"
#include "texts/texts.h"

namespace {

// Fonts by file, not by family name: a family lookup could pick another version of the font.
const char* const kFontDir = "/usr/share/fonts/truetype/dejavu/";
constexpr int kFontLoadSize = 256;  // outlines are scaled from here, so the size only sets precision

bool loadFont(QRawFont& font, const char* file) {
    const QString path = QString::fromUtf8(kFontDir) + QString::fromUtf8(file);
    font = QRawFont(path, kFontLoadSize, QFont::PreferNoHinting);
    if (!font.isValid()) {
        std::fprintf(stderr, "heads-tails-art: cannot load %s (Debian package fonts-dejavu-core)\n",
                     qPrintable(path));
        return false;
    }
    return true;
}

bool writeAll(const QDir& out, const art::Fonts& fonts) {
    bool ok = true;
    const auto at = [&out](const QString& name) { return out.filePath(name); };
    for (int scale : {1, 2}) {
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@2x");
        ok &= art::saveBmp24(art::coinGlyph(101 * scale, art::Face::Heads, fonts),
                             at("heads" + suffix + ".bmp"));
        ok &= art::saveBmp24(art::coinGlyph(101 * scale, art::Face::Tails, fonts),
                             at("tails" + suffix + ".bmp"));
        // Each language's flag, under the name its entry gives it.
        for (const texts::Language* language : texts::languages()) {
            const QString code = QString::fromUtf8(language->code.data(), qsizetype(language->code.size()));
            const art::FlagDrawing drawing = art::flagOf(language->code);
            if (!drawing) {
                std::fprintf(stderr,
                             "heads-tails-art: no drawing of the flag of '%s' in tools/flag_art.cpp\n",
                             qPrintable(code));
                ok = false;
                continue;
            }
            QString file = QString::fromUtf8(language->flag.data(), qsizetype(language->flag.size()));
            if (scale == 2) file.insert(file.lastIndexOf(QLatin1Char('.')), suffix);
            ok &= art::saveBmp8(drawing(QSize(24, 16) * scale), at(file));
        }
        ok &= art::saveJpeg(art::solvedBoard(scale, fonts), at("solved" + suffix + ".jpg"));
    }
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        ok &=
            art::savePng(art::appIcon(size, fonts), at(QStringLiteral("icons/heads-tails-%1.png").arg(size)));
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // The tool never shows a window; the offscreen platform lets it run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // needed to load font files
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: heads-tails-art OUTDIR\n");
        return 2;
    }
    const QDir out(args[1]);
    if (!out.mkpath(QStringLiteral("icons"))) {
        std::fprintf(stderr, "heads-tails-art: cannot create %s/icons\n", qPrintable(args[1]));
        return 1;
    }
    art::Fonts fonts;
    if (!loadFont(fonts.sansBold, "DejaVuSans-Bold.ttf") ||
        !loadFont(fonts.serifBold, "DejaVuSerif-Bold.ttf"))
        return 1;
    return writeAll(out, fonts) ? 0 : 1;
}
