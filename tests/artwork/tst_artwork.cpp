// SPDX-License-Identifier: MIT
// Checks the committed pictures: headers the game's loaders rely on, what they show, and that the tool
// redraws them.
// Catches a picture a loader would misread, one that shows the wrong thing, and a committed
// picture the tool no longer draws.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "texts/texts.h"

namespace {

enum class Kind { Bmp24, Bmp8, Jpeg, Png };

struct Picture {
    QString name;
    Kind kind;
    int width;
    int height;
};

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// A picture's name at twice the pixel density, by Qt's naming.
QString twice(QString name) { return name.insert(name.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x")); }

// Every file the tool writes and the game compiles in: these, and each language's flag.
const Picture kFixedPictures[] = {
    {"heads.bmp", Kind::Bmp24, 101, 101},
    {"tails.bmp", Kind::Bmp24, 101, 101},
    {"heads@2x.bmp", Kind::Bmp24, 202, 202},
    {"tails@2x.bmp", Kind::Bmp24, 202, 202},
    {"solved.jpg", Kind::Jpeg, 419, 419},
    {"solved@2x.jpg", Kind::Jpeg, 838, 838},
    {"icons/heads-tails-16.png", Kind::Png, 16, 16},
    {"icons/heads-tails-22.png", Kind::Png, 22, 22},
    {"icons/heads-tails-24.png", Kind::Png, 24, 24},
    {"icons/heads-tails-32.png", Kind::Png, 32, 32},
    {"icons/heads-tails-48.png", Kind::Png, 48, 48},
    {"icons/heads-tails-64.png", Kind::Png, 64, 64},
    {"icons/heads-tails-128.png", Kind::Png, 128, 128},
    {"icons/heads-tails-256.png", Kind::Png, 256, 256},
};

std::vector<Picture> pictures() {
    std::vector<Picture> all(std::begin(kFixedPictures), std::end(kFixedPictures));
    for (const texts::Language* language : texts::languages()) {
        all.push_back({fromUtf8(language->flag), Kind::Bmp8, 24, 16});
        all.push_back({twice(fromUtf8(language->flag)), Kind::Bmp8, 48, 32});
    }
    return all;
}
const std::vector<Picture> kPictures = pictures();

constexpr QRgb kBackground = qRgb(244, 244, 244);

QString resourcePath(const QString& name) { return QStringLiteral(HT_RESOURCES_DIR "/") + name; }

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QImage load(const QString& name) { return QImage(resourcePath(name)).convertToFormat(QImage::Format_RGB32); }

quint32 le(const QByteArray& b, int at, int bytes) {
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<quint8>(b[at + i]);
    return v;
}

quint32 be(const QByteArray& b, int at, int bytes) {
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<quint8>(b[at + i]);
    return v;
}

bool isGrey(QRgb c, int tolerance) {
    return std::abs(qRed(c) - qGreen(c)) <= tolerance && std::abs(qGreen(c) - qBlue(c)) <= tolerance &&
           std::abs(qRed(c) - qBlue(c)) <= tolerance;
}

int channelDistance(QRgb a, QRgb b) {
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Mean grey-level difference between the solved picture's square at `at` and the grey coin glyph.
double glyphMismatch(const QImage& board, const QImage& greyGlyph, QPoint at) {
    double sum = 0;
    for (int y = 0; y < greyGlyph.height(); ++y)
        for (int x = 0; x < greyGlyph.width(); ++x)
            sum += std::abs(qGray(board.pixel(at.x() + x, at.y() + y)) - qGray(greyGlyph.pixel(x, y)));
    return sum / (greyGlyph.width() * greyGlyph.height());
}

// Reads the headers by hand: the game's loaders and the transparency rule depend on these exact formats.
void verifyHeader(const QString& path, Kind kind, int width, int height) {
    const QByteArray b = readAll(path);
    QVERIFY2(b.size() > 64, qPrintable(path + " is missing or too short"));
    switch (kind) {
    case Kind::Bmp24:
    case Kind::Bmp8: {
        const int bits = kind == Kind::Bmp24 ? 24 : 8;
        QCOMPARE(b.left(2), QByteArray("BM"));
        QCOMPARE(le(b, 2, 4), static_cast<quint32>(b.size()));
        QCOMPARE(le(b, 14, 4), 40u);  // BITMAPINFOHEADER
        QCOMPARE(static_cast<qint32>(le(b, 18, 4)), width);
        QCOMPARE(std::abs(static_cast<qint32>(le(b, 22, 4))), height);
        QCOMPARE(le(b, 26, 2), 1u);  // planes
        QCOMPARE(le(b, 28, 2), static_cast<quint32>(bits));
        QCOMPARE(le(b, 30, 4), 0u);  // BI_RGB: uncompressed
        const quint32 colours = le(b, 46, 4);
        const quint32 paletteEntries = bits == 8 ? (colours == 0 ? 256 : colours) : 0;
        QVERIFY(paletteEntries <= 256);
        QCOMPARE(le(b, 10, 4), 14 + 40 + 4 * paletteEntries);  // pixels follow the palette
        const quint32 stride = ((static_cast<quint32>(width) * bits + 31) / 32) * 4;
        QVERIFY(static_cast<quint32>(b.size()) >= le(b, 10, 4) + stride * static_cast<quint32>(height));
        break;
    }
    case Kind::Jpeg: {
        QCOMPARE(be(b, 0, 2), 0xFFD8u);
        int at = 2;
        quint32 frame = 0;
        while (at + 4 <= b.size() && frame == 0) {
            QCOMPARE(static_cast<quint8>(b[at]), quint8(0xFF));
            const quint32 marker = static_cast<quint8>(b[at + 1]);
            const bool isFrame =
                marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (isFrame) {
                frame = marker;
                QCOMPARE(static_cast<quint8>(b[at + 4]), quint8(8));  // precision
                QCOMPARE(static_cast<int>(be(b, at + 5, 2)), height);
                QCOMPARE(static_cast<int>(be(b, at + 7, 2)), width);
                QCOMPARE(static_cast<quint8>(b[at + 9]), quint8(3));  // colour components
            }
            at += 2 + static_cast<int>(be(b, at + 2, 2));
        }
        QCOMPARE(frame, 0xC0u);  // SOF0: baseline
        break;
    }
    case Kind::Png:
        QCOMPARE(b.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
        QCOMPARE(b.mid(12, 4), QByteArray("IHDR"));
        QCOMPARE(static_cast<int>(be(b, 16, 4)), width);
        QCOMPARE(static_cast<int>(be(b, 20, 4)), height);
        QCOMPARE(static_cast<quint8>(b[25]), quint8(6));  // RGBA
        break;
    }
}

}  // namespace

class ArtworkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void headers_data();
    void headers();
    void compiledIn_data() { headers_data(); }
    void compiledIn();
    void reproducedByTool_data() { headers_data(); }
    void reproducedByTool();
    void toolWritesNothingElse();

    void coinOnBackground_data();
    void coinOnBackground();
    void coinIsBimetallic_data() { coinOnBackground_data(); }
    void coinIsBimetallic();
    void facesDiffer_data();
    void facesDiffer();
    void doubleSizeShowsTheSame_data();
    void doubleSizeShowsTheSame();
    void solvedBoard_data();
    void solvedBoard();
    void flags_data();
    void flags();
    void icons_data();
    void icons();

private:
    QTemporaryDir drawn_;
    QString toolError_;
};

void ArtworkTest::initTestCase() {
    // Run the tool once; every reproduction check compares against this output.
    QVERIFY(drawn_.isValid());
    QProcess tool;
    tool.start(QStringLiteral(HT_ART_TOOL), {drawn_.path()});
    QVERIFY2(tool.waitForFinished(240000), "the drawing tool did not finish");
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        toolError_ = QString::fromLocal8Bit(tool.readAllStandardError());
}

void ArtworkTest::headers_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    for (const Picture& p : kPictures)
        QTest::newRow(qPrintable(p.name)) << p.name << static_cast<int>(p.kind) << p.width << p.height;
}

void ArtworkTest::headers() {
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(int, width);
    QFETCH(int, height);
    verifyHeader(resourcePath(name), static_cast<Kind>(kind), width, height);
}

// The game loads the pictures by these resource paths.
void ArtworkTest::compiledIn() {
    QFETCH(QString, name);
    const QByteArray compiled = readAll(QStringLiteral(":/") + name);
    QVERIFY2(!compiled.isEmpty(), qPrintable(":/" + name + " is not compiled in"));
    QVERIFY(compiled == readAll(resourcePath(name)));
}

// The committed files must be what the tool draws now, in format and in pixels. Pixels are compared
// within a tolerance, not byte for byte: the lettering comes from system fonts and the pictures
// pass through Qt's rasteriser, libjpeg and libpng, whose updates move antialiased edges and
// rounding by a level or two with no change of ours. A pixel counts as changed when one of its
// channels (alpha included) moved by more than 8 of 255 levels, and at most 0.2 % of a picture's
// pixels may change. Measured when these numbers were chosen: the noise of a library update was
// at most 1 level; glyph outlines taken at another precision changed at most 0.09 % of the
// pixels; while a coin shifted by half a pixel changed 10-59 %, the gold 10 levels darker 8-14 %
// (0.2-0.6 % in the grey solved picture), the tails coin without its year 0.4-1.7 % and all
// lettering moved by a tenth of a pixel 0.5-3 %.
void ArtworkTest::reproducedByTool() {
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(int, width);
    QFETCH(int, height);
    QVERIFY2(toolError_.isEmpty(), qPrintable(toolError_));
    const QString drawnPath = drawn_.filePath(name);
    QVERIFY2(QFile::exists(drawnPath), qPrintable("the tool did not write " + name));
    verifyHeader(drawnPath, static_cast<Kind>(kind), width, height);
    if (QTest::currentTestFailed()) return;

    constexpr int kChangedLevels = 8;
    constexpr qint64 kChangedPerMille = 2;
    const QImage drawn = QImage(drawnPath).convertToFormat(QImage::Format_ARGB32);
    const QImage committed = QImage(resourcePath(name)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(drawn.size(), committed.size());
    qint64 changed = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb a = drawn.pixel(x, y), b = committed.pixel(x, y);
            if (std::max(channelDistance(a, b), std::abs(qAlpha(a) - qAlpha(b))) > kChangedLevels) ++changed;
        }
    }
    const qint64 pixels = qint64(drawn.width()) * drawn.height();
    QVERIFY2(changed * 1000 <= pixels * kChangedPerMille,
             qPrintable(QStringLiteral("%1 of %2 pixels of %3 differ from the tool's output: "
                                       "run cmake --build <build> --target artwork")
                            .arg(changed)
                            .arg(pixels)
                            .arg(name)));
}

void ArtworkTest::toolWritesNothingElse() {
    QVERIFY2(toolError_.isEmpty(), qPrintable(toolError_));
    QSet<QString> expected;
    for (const Picture& p : kPictures) expected.insert(p.name);
    QSet<QString> written;
    const QDir dir(drawn_.path());
    for (const QString& f : dir.entryList(QDir::Files)) written.insert(f);
    for (const QString& f : QDir(dir.filePath(QStringLiteral("icons"))).entryList(QDir::Files))
        written.insert(QStringLiteral("icons/") + f);
    QCOMPARE(written, expected);
}

void ArtworkTest::coinOnBackground_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("side");
    QTest::newRow("heads") << QStringLiteral("heads.bmp") << 101;
    QTest::newRow("tails") << QStringLiteral("tails.bmp") << 101;
    QTest::newRow("heads@2x") << QStringLiteral("heads@2x.bmp") << 202;
    QTest::newRow("tails@2x") << QStringLiteral("tails@2x.bmp") << 202;
}

// The game keys out exactly 244 grey, sampled at the bottom-left pixel: it must be the colour all
// round the coin and nowhere inside it, or the coin would get a grey fringe or holes.
void ArtworkTest::coinOnBackground() {
    QFETCH(QString, name);
    QFETCH(int, side);
    const QImage image = load(name);
    QCOMPARE(image.size(), QSize(side, side));
    QCOMPARE(image.pixel(0, side - 1) & 0xFFFFFF, kBackground & 0xFFFFFF);
    const double c = side / 2.0;
    int outside = 0, inside = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double r = std::hypot(x + 0.5 - c, y + 0.5 - c);
            const bool background = (image.pixel(x, y) & 0xFFFFFF) == (kBackground & 0xFFFFFF);
            if (r >= c) {
                QVERIFY2(background,
                         qPrintable(
                             QStringLiteral("pixel %1,%2 outside the coin is not background").arg(x).arg(y)));
                ++outside;
            } else if (r < c * 0.9) {
                QVERIFY2(
                    !background,
                    qPrintable(QStringLiteral("pixel %1,%2 inside the coin is background").arg(x).arg(y)));
                ++inside;
            }
        }
    }
    QVERIFY(outside > 0 && inside > 0);
}

// Gold centre, silver ring: the centre's pixels lean to yellow, the ring's are near neutral.
void ArtworkTest::coinIsBimetallic() {
    QFETCH(QString, name);
    QFETCH(int, side);
    const QImage image = load(name);
    const double c = side / 2.0;
    double centreWarmth = 0, ringWarmth = 0;
    int centreCount = 0, ringCount = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double r = std::hypot(x + 0.5 - c, y + 0.5 - c) / c;
            const QRgb p = image.pixel(x, y);
            const int warmth = (qRed(p) + qGreen(p)) / 2 - qBlue(p);
            if (r < 0.5) {
                centreWarmth += warmth;
                ++centreCount;
            } else if (r > 0.7 && r < 0.85) {
                ringWarmth += warmth;
                ++ringCount;
            }
        }
    }
    centreWarmth /= centreCount;
    ringWarmth /= ringCount;
    QVERIFY2(centreWarmth > 60, qPrintable(QStringLiteral("centre not gold: %1").arg(centreWarmth)));
    QVERIFY2(std::abs(ringWarmth) < 20, qPrintable(QStringLiteral("ring not silver: %1").arg(ringWarmth)));
}

void ArtworkTest::facesDiffer_data() {
    QTest::addColumn<QString>("heads");
    QTest::addColumn<QString>("tails");
    QTest::newRow("1x") << QStringLiteral("heads.bmp") << QStringLiteral("tails.bmp");
    QTest::newRow("2x") << QStringLiteral("heads@2x.bmp") << QStringLiteral("tails@2x.bmp");
}

// The two faces must be told apart at a glance: a good share of the centre differs clearly.
void ArtworkTest::facesDiffer() {
    QFETCH(QString, heads);
    QFETCH(QString, tails);
    const QImage h = load(heads), t = load(tails);
    QCOMPARE(h.size(), t.size());
    const double c = h.width() / 2.0;
    int differing = 0, total = 0;
    for (int y = 0; y < h.height(); ++y) {
        for (int x = 0; x < h.width(); ++x) {
            if (std::hypot(x + 0.5 - c, y + 0.5 - c) > c * 0.55) continue;
            ++total;
            if (channelDistance(h.pixel(x, y), t.pixel(x, y)) > 40) ++differing;
        }
    }
    QVERIFY2(differing * 10 > total,
             qPrintable(QStringLiteral("only %1 of %2 centre pixels differ").arg(differing).arg(total)));
}

void ArtworkTest::doubleSizeShowsTheSame_data() {
    QTest::addColumn<QString>("single");
    QTest::addColumn<QString>("twice");
    QTest::addColumn<int>("reduction");     // both are compared at the 1x size divided by this
    QTest::addColumn<double>("tolerance");  // mean of the largest channel difference per pixel
    // The two coins share their ring and rim, so heads against tails@2x is only about 6 apart:
    // the coins' tolerance must stay well below that.
    QTest::newRow("heads") << QStringLiteral("heads.bmp") << QStringLiteral("heads@2x.bmp") << 1 << 3.0;
    QTest::newRow("tails") << QStringLiteral("tails.bmp") << QStringLiteral("tails@2x.bmp") << 1 << 3.0;
    QTest::newRow("solved") << QStringLiteral("solved.jpg") << QStringLiteral("solved@2x.jpg") << 1 << 4.0;
    for (const texts::Language* language : texts::languages()) {
        const QString flag = fromUtf8(language->flag);
        // The Union flag's upright cross is snapped to whole pixels at each size, so its bars differ
        // by a pixel between 1x and 2x; at a quarter of the size that evens out, while another flag
        // is ~90 off.
        const bool snapped = language->code == "en";
        QTest::newRow(qPrintable(flag)) << flag << twice(flag) << (snapped ? 4 : 1) << (snapped ? 25.0 : 6.0);
    }
}

// The 2x pictures are exactly double and show the same thing, not a different drawing.
void ArtworkTest::doubleSizeShowsTheSame() {
    QFETCH(QString, single);
    QFETCH(QString, twice);
    QFETCH(int, reduction);
    QFETCH(double, tolerance);
    const QImage one = load(single), two = load(twice);
    QCOMPARE(two.size(), one.size() * 2);
    const QSize compared = one.size() / reduction;
    const QImage a = one.scaled(compared, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage b = two.scaled(compared, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double sum = 0;
    for (int y = 0; y < compared.height(); ++y)
        for (int x = 0; x < compared.width(); ++x) sum += channelDistance(a.pixel(x, y), b.pixel(x, y));
    const double mean = sum / (compared.width() * compared.height());
    QVERIFY2(mean < tolerance, qPrintable(QStringLiteral("mean difference %1").arg(mean)));
}

void ArtworkTest::solvedBoard_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tails");
    QTest::addColumn<int>("scale");
    QTest::newRow("1x") << QStringLiteral("solved.jpg") << QStringLiteral("tails.bmp") << 1;
    QTest::newRow("2x") << QStringLiteral("solved@2x.jpg") << QStringLiteral("tails@2x.bmp") << 2;
}

// The solved picture is laid over the coin grid, so each coin must sit exactly where the game's
// glyph sits: picture (3 + 104c, 1 + 104r) at 1x. The tails glyph, in grey, must match best there.
void ArtworkTest::solvedBoard() {
    QFETCH(QString, name);
    QFETCH(QString, tails);
    QFETCH(int, scale);
    const QImage board = load(name);
    QCOMPARE(board.size(), QSize(419, 419) * scale);
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x)
            if (!isGrey(board.pixel(x, y), 6))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is not grey").arg(x).arg(y)));

    const QImage glyph = load(tails);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const QPoint at = QPoint(3 + 104 * column, 1 + 104 * row) * scale;
            const QPoint centre = at + QPoint(50, 50) * scale;
            QVERIFY2(
                std::abs(qGray(board.pixel(centre)) - 240) > 25,
                qPrintable(
                    QStringLiteral("coin %1,%2 shows the button face at its centre").arg(column).arg(row)));
            // Near the glyph's corner, outside the coin, the button face shows.
            QVERIFY(std::abs(qGray(board.pixel(at + QPoint(3, 3) * scale)) - 240) <= 8);
            if ((row == 0 || row == 3) && (column == 0 || column == 3)) {
                const double placed = glyphMismatch(board, glyph, at);
                for (QPoint shift : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint other = at + shift * scale;
                    if (other.x() < 0 || other.y() < 0 || other.x() + glyph.width() > board.width() ||
                        other.y() + glyph.height() > board.height())
                        continue;
                    QVERIFY2(placed < glyphMismatch(board, glyph, other),
                             qPrintable(QStringLiteral("coin %1,%2 is misplaced").arg(column).arg(row)));
                }
                QVERIFY2(placed < 8, qPrintable(QStringLiteral("coin %1,%2 is not the tails glyph: %3")
                                                    .arg(column)
                                                    .arg(row)
                                                    .arg(placed)));
            }
        }
    }
}

void ArtworkTest::flags_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minRed");  // percent of pixels
    QTest::addColumn<int>("minWhite");
    QTest::addColumn<int>("minBlue");
    // Pure colours only: anti-aliased edges count as none, which is why the shares look low. The
    // flags the game was made with are checked by their colours; each flag is a 3:2 picture of
    // its language (see headers and reproducedByTool).
    const struct {
        const char* code;
        int red, white, blue;
    } kColours[] = {{"en", 12, 12, 10}, {"tr", 70, 2, 0}};
    for (const auto& flag : kColours) {
        const texts::Language* language = texts::findLanguage(flag.code);
        QVERIFY(language);
        for (const QString& name : {fromUtf8(language->flag), twice(fromUtf8(language->flag))})
            QTest::newRow(qPrintable(name)) << name << flag.red << flag.white << flag.blue;
    }
}

void ArtworkTest::flags() {
    QFETCH(QString, name);
    QFETCH(int, minRed);
    QFETCH(int, minWhite);
    QFETCH(int, minBlue);
    const QImage raw(resourcePath(name));
    QCOMPARE(raw.format(), QImage::Format_Indexed8);
    const QImage image = raw.convertToFormat(QImage::Format_RGB32);
    int red = 0, white = 0, blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 170 && qGreen(p) < 80 && qBlue(p) < 90)
                ++red;
            else if (qRed(p) > 215 && qGreen(p) > 215 && qBlue(p) > 215)
                ++white;
            else if (qRed(p) < 60 && qGreen(p) < 80 && qBlue(p) > 80)
                ++blue;
        }
    }
    const int total = image.width() * image.height();
    QVERIFY2(red * 100 >= minRed * total, qPrintable(QStringLiteral("red %1 of %2").arg(red).arg(total)));
    QVERIFY2(white * 100 >= minWhite * total,
             qPrintable(QStringLiteral("white %1 of %2").arg(white).arg(total)));
    QVERIFY2(blue * 100 >= minBlue * total, qPrintable(QStringLiteral("blue %1 of %2").arg(blue).arg(total)));
    if (minBlue == 0) QCOMPARE(blue, 0);  // a flag without blue has none
}

void ArtworkTest::icons_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    for (const Picture& p : kPictures)
        if (p.kind == Kind::Png) QTest::newRow(qPrintable(p.name)) << p.name << p.width;
}

// Icons sit on any background: clear corners, an opaque coin in the middle.
void ArtworkTest::icons() {
    QFETCH(QString, name);
    QFETCH(int, size);
    const QImage icon = QImage(resourcePath(name)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(size, size));
    for (QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
        QCOMPARE(qAlpha(icon.pixel(corner)), 0);
    QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
}

QTEST_GUILESS_MAIN(ArtworkTest)
#include "tst_artwork.moc"
