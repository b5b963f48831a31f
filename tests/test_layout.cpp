// SPDX-License-Identifier: MIT
// Every window's layout in every language of the list, with Tahoma and with the fallback font:
// each shown control of the main window (at start and solved) and of each instructions window lies
// inside its window's client area, and each caption fits its control. CTest runs it at 1x and, as
// test_layout_2x, with QT_SCALE_FACTOR=2.
// Catches a control moved or sized past its window's edge in a window description, and a text of a
// language (or a font) too wide or too tall for its control.
#include <QAbstractButton>
#include <QFontDatabase>
#include <QLabel>
#include <QTest>

#include "facts.h"
#include "formfixture.h"
#include "instructions.h"
#include "tstatusbar.h"

namespace {

// The controls the window description names, shown and with a size (the announcer has none);
// the parts Qt makes inside a control (named qt_…) are the control's own.
QList<QWidget*> shownControls(QWidget* window) {
    QList<QWidget*> shown;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const QString name = control->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) continue;
        if (control->isVisible() && !control->size().isEmpty()) shown.append(control);
    }
    return shown;
}

// The caption a control shows, if it shows one.
QString captionOf(const QWidget* control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (const auto* bar = qobject_cast<const TStatusBar*>(control)) return bar->simpleText();
    return {};
}

// Empty when every shown control of the window lies inside it and its caption fits it; else what
// does not, one line each.
QStringList misfits(QWidget* window) {
    QStringList found;
    // The design lets the window cut off one pixel of a control: the flags reach one above its top
    // edge, the solved panel one past its right edge. Anything more is cut off for all to see.
    const QRect room = window->rect().adjusted(-1, -1, 1, 1);
    const QList<QWidget*> controls = shownControls(window);
    if (controls.isEmpty()) found << QStringLiteral("%1 shows no control").arg(window->objectName());
    for (QWidget* control : controls) {
        const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
        if (!room.contains(place))
            found << QStringLiteral("%1 at %2,%3 %4x%5 leaves %6 (%7x%8)")
                         .arg(control->objectName())
                         .arg(place.x())
                         .arg(place.y())
                         .arg(place.width())
                         .arg(place.height())
                         .arg(window->objectName())
                         .arg(window->width())
                         .arg(window->height());
        const QString caption = captionOf(control);
        if (caption.isEmpty()) continue;
        const QFontMetrics metrics(control->font());
        const int width = metrics.horizontalAdvance(caption);
        if (width > control->width() || metrics.height() > control->height())
            found << QStringLiteral("%1's \"%2\" needs %3x%4, has %5x%6")
                         .arg(control->objectName(), caption)
                         .arg(width)
                         .arg(metrics.height())
                         .arg(control->width())
                         .arg(control->height());
    }
    return found;
}

}  // namespace

class TestLayout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FormFixture::setUpOnce(); }
    void cleanup() { fixture.stop(); }

    // Tahoma's rows first: the fallback's rows remove the application's fonts for good.
    void everyControlInsideItsWindow_data() {
        QTest::addColumn<bool>("tahoma");
        QTest::addColumn<int>("index");
        for (const bool tahoma : {true, false})
            for (std::size_t i = 0; i < texts::languages().size(); ++i)
                QTest::addRow("%s, %s", texts::languages()[i]->code.data(),
                              tahoma ? "Tahoma" : "fallback font")
                    << tahoma << int(i);
    }
    void everyControlInsideItsWindow() {
        QFETCH(bool, tahoma);
        QFETCH(int, index);
        if (!tahoma) QFontDatabase::removeAllApplicationFonts();
        QVERIFY(fixture.start());
        // What the windows were designed for, or the fallback they narrow for it.
        QCOMPARE(QFontInfo(Form1->BitBtn33->font()).family() == QLatin1String("Tahoma"), tahoma);
        QCOMPARE(Form1->devicePixelRatioF(),
                 qEnvironmentVariableIntValue("QT_SCALE_FACTOR") == 2 ? 2.0 : 1.0);

        const texts::Language& language = FormFixture::languageAt(index);
        QTest::mouseClick(FormFixture::flagAt(index), Qt::LeftButton);
        QCOMPARE(Form1->BitBtn34->text(), qText(language.instructions));
        QStringList found = misfits(Form1);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));

        for (const int cell : facts::solution()) FormFixture::clickCell(cell);
        QVERIFY(Form1->Panel1->isVisible());
        found = misfits(Form1);
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("solved: ") + found.join(QStringLiteral("; "))));

        QTest::mouseClick(Form1->BitBtn34, Qt::LeftButton);
        TInstructionsForm* instructions = instructionsWindow(language);
        QVERIFY(instructions);
        QVERIFY(QTest::qWaitForWindowExposed(instructions));
        found = misfits(instructions);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
        QVERIFY(instructions->close());
    }

private:
    FormFixture fixture;
};

QTEST_MAIN(TestLayout)
#include "test_layout.moc"
