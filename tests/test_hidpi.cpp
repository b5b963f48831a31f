// SPDX-License-Identifier: MIT
// At a device pixel ratio of 2 the pictures come from artwork drawn for it, and the geometry in
// logical pixels stays as designed. Runs with QT_SCALE_FACTOR=2.
// Catches pictures scaled up from their 1x drawing and a layout that moves with the scale.
#include <QTest>

#include "facts.h"
#include "formfixture.h"
#include "puzzle/board.h"

namespace {

// The share of pixels that differ noticeably between two images of one size.
double differingShare(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                    std::abs(p.blue() - q.blue()) >
                24)
                ++differing;
        }
    return double(differing) / (a.width() * a.height());
}

}  // namespace

class TestHiDpi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        FormFixture::setUpOnce();
        QVERIFY(fixture.start());
        QCOMPARE(Form1->devicePixelRatioF(), 2.0);
    }
    void cleanupTestCase() { fixture.stop(); }

    void geometryStaysInLogicalPixels() {
        QCOMPARE(Form1->size(), QSize(432, 494));
        QCOMPARE(Form1->coinButton(16)->geometry(), QRect(320, 353, 105, 105));
        QCOMPARE(Form1->Image1->geometry(), QRect(374, -1, 24, 16));
        QCOMPARE(Form1->Image3->size(), QSize(419, 419));
    }

    void coinsAreDrawnFromTheirDoubleSizeArtwork() {
        const QImage shot = Form1->grab().toImage();
        QCOMPARE(shot.size(), QSize(864, 988));
        const QImage heads1x(QStringLiteral(":/heads.bmp"));
        const QImage heads2x(QStringLiteral(":/heads@2x.bmp"));
        QCOMPARE(heads2x.size(), QSize(202, 202));
        // Cell 1 shows heads; its glyph starts at (10, 43) logical.
        const QImage coin = shot.copy(20, 86, 202, 202).convertToFormat(QImage::Format_RGB32);
        for (const QPoint& p :
             {QPoint(100, 100), QPoint(40, 100), QPoint(160, 100), QPoint(100, 30), QPoint(70, 130)})
            QCOMPARE(coin.pixel(p), heads2x.pixel(p));
        // The detail is real: a plain enlargement of the 1x picture looks different.
        const QImage blownUp = heads1x.scaled(202, 202, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                   .convertToFormat(QImage::Format_RGB32);
        QVERIFY2(differingShare(coin, blownUp) > 0.10, "the 2x coin looks like an enlarged 1x coin");
    }

    void flagsAndSolvedPictureToo() {
        const QImage flag2x(QStringLiteral(":/flag-tr@2x.bmp"));
        QCOMPARE(flag2x.size(), QSize(48, 32));
        QImage shot = Form1->grab().toImage();
        // Image2 at (401, -1): its first two physical rows are above the window.
        for (const QPoint& p : {QPoint(10, 10), QPoint(30, 16), QPoint(47, 31)})
            QCOMPARE(QColor(shot.pixel(QPoint(802, 0) + p - QPoint(0, 2))), flag2x.pixelColor(p));

        for (int cell : facts::solution()) FormFixture::clickCell(cell);
        QVERIFY(Form1->Panel1->isVisible());
        shot = Form1->grab().toImage();
        const QImage solved2x(QStringLiteral(":/solved@2x.jpg"));
        QCOMPARE(solved2x.size(), QSize(838, 838));
        for (const QPoint& p : {QPoint(106, 106), QPoint(314, 522), QPoint(730, 730)})
            QCOMPARE(QColor(shot.pixel(QPoint(14, 84) + p)), solved2x.pixelColor(p));
    }

private:
    FormFixture fixture;
};

QTEST_MAIN(TestHiDpi)
#include "test_hidpi.moc"
