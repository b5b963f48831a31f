// SPDX-License-Identifier: MIT
// The main window's texts keep their widths whatever hinting the player's fontconfig asks for.
// Catches a font left to fontconfig's hint style: full hinting rounds Tahoma's advances up
// ("Instructions" 62 px instead of 57), so the caption no longer fits its button.
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "Unit1.h"
#include "startup.h"

namespace {

// Run as a child with this argument, the program prints what its texts measure, one line each.
constexpr char kMeasureArgument[] = "--measure-texts";

QStringList measuredTexts() {
    QStringList lines;
    for (TImage* flag : Form1->flags()) {
        QTest::mouseClick(flag, Qt::LeftButton);
        const QString language = Form1->BitBtn34->text();
        lines << QStringLiteral("%1: Label3 at x = %2, %3 px wide")
                     .arg(language)
                     .arg(Form1->Label3->x())
                     .arg(Form1->Label3->width());
        for (QWidget* control :
             {static_cast<QWidget*>(Form1->BitBtn33), static_cast<QWidget*>(Form1->BitBtn34)}) {
            const QString text = control->property("text").toString();
            lines << QStringLiteral("%1: \"%2\" %3 px")
                         .arg(language, text)
                         .arg(control->fontMetrics().horizontalAdvance(text));
        }
        const QString credit = Form1->StatusBar1->simpleText();
        lines << QStringLiteral("%1: credit %2 px")
                     .arg(language)
                     .arg(Form1->StatusBar1->fontMetrics().horizontalAdvance(credit));
    }
    return lines;
}

int measureAndPrint(int argc, char** argv) {
    QApplication app(argc, argv);
    setUpLook(app);
    Windows windows;
    for (const QString& line : measuredTexts()) std::printf("%s\n", qPrintable(line));
    return 0;
}

// A fontconfig of the test's own, whole in itself (no system folders or rules), that asks every
// font for the given hint style; Tahoma comes in as the program's own file, as in the game.
QString writeFontconfig(const QTemporaryDir& dir, const QString& name, bool hinting,
                        const QString& hintStyle) {
    const QString path = dir.filePath(name + QStringLiteral(".conf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(
        QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                       "<fontconfig>\n  <cachedir>%1</cachedir>\n"
                       "  <match target=\"font\">\n"
                       "    <edit name=\"antialias\" mode=\"assign\"><bool>true</bool></edit>\n"
                       "    <edit name=\"hinting\" mode=\"assign\"><bool>%2</bool></edit>\n"
                       "    <edit name=\"hintstyle\" mode=\"assign\"><const>%3</const></edit>\n"
                       "    <edit name=\"autohint\" mode=\"assign\"><bool>false</bool></edit>\n"
                       "  </match>\n</fontconfig>\n")
            .arg(dir.filePath(QStringLiteral("cache")),
                 hinting ? QStringLiteral("true") : QStringLiteral("false"), hintStyle)
            .toUtf8());
    return path;
}

QStringList measureUnder(const QString& fontconfigFile) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), fontconfigFile);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kMeasureArgument)});
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return {};  // a run that failed measures nothing
    return QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

class TestHinting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!addTahoma()) QSKIP("Tahoma (fonts-wine) is not installed");
        QVERIFY(dir.isValid());
        // Debian's own default: slight hinting, which leaves the advances as the font designs them.
        reference =
            measureUnder(writeFontconfig(dir, QStringLiteral("slight"), true, QStringLiteral("hintslight")));
        QVERIFY2(!reference.isEmpty(), "the measuring run failed");
    }

    void widthsDoNotFollowTheHintStyle_data() {
        QTest::addColumn<bool>("hinting");
        QTest::addColumn<QString>("hintStyle");
        QTest::newRow("full hinting") << true << QStringLiteral("hintfull");
        QTest::newRow("medium hinting") << true << QStringLiteral("hintmedium");
        QTest::newRow("no hinting") << false << QStringLiteral("hintnone");
    }
    void widthsDoNotFollowTheHintStyle() {
        QFETCH(bool, hinting);
        QFETCH(QString, hintStyle);
        const QStringList measured = measureUnder(writeFontconfig(dir, hintStyle, hinting, hintStyle));
        QVERIFY2(!measured.isEmpty(), "the measuring run failed");
        QCOMPARE(measured, reference);
    }

private:
    QTemporaryDir dir;
    QStringList reference;
};

int main(int argc, char** argv) {
    if (argc == 2 && qstrcmp(argv[1], kMeasureArgument) == 0) return measureAndPrint(argc, argv);
    QApplication app(argc, argv);
    TestHinting test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_hinting.moc"
