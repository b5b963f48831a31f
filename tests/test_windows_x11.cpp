// The windows under a real X server and window manager: placement, focus, and closing and
// clicking through the X server itself (xdotool and wmctrl), where Qt's offscreen platform
// would hide what the window manager does.
#include <QAccessible>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "formfixture.h"

namespace {

bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Asks the window manager to close a window, as its close box does.
bool closeByWindowManager(QWidget* window) {
    return run(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"),
                                          QString::number(window->winId())});
}

// A real click through the X server at a point of a window.
bool clickAt(QWidget* window, QPoint point) {
    const QPoint global = window->mapToGlobal(point);
    return run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(global.x()),
                                           QString::number(global.y()), QStringLiteral("click"),
                                           QStringLiteral("1")});
}

bool pressKey(const QString& key) { return run(QStringLiteral("xdotool"), {QStringLiteral("key"), key}); }

// Lets the X server and the window manager deliver what they have queued.
void settle() {
    QCoreApplication::processEvents();
    run(QStringLiteral("xdotool"), {QStringLiteral("sleep"), QStringLiteral("0.2")});
    QCoreApplication::processEvents();
    QTest::qWait(50);
}

}  // namespace

class TestWindowsX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == QStringLiteral("xcb"), "needs an X server");
        FormFixture::setUpOnce();
    }
    void init() { QVERIFY(fixture.start()); }
    void cleanup() { fixture.stop(); }

    void mainWindowIsCentredWithItsFrameAndFocusesTheAnswerLine() {
        QTRY_VERIFY(Form1->frameGeometry().size() != Form1->size());
        const QRect desktop = Form1->screen()->geometry();
        QTRY_COMPARE(Form1->frameGeometry().topLeft(), TForm::centredOn(desktop, Form1->frameGeometry().size()));
        QCOMPARE(Form1->size(), QSize(432, 494));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->Memo1));
        QVERIFY(!(Form1->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(Form1->minimumSize(), Form1->maximumSize());
    }

    void realClicksPlayAndTheOverlayCatchesThem() {
        for (int cell : {2, 4, 7, 10, 11, 12, 13}) QVERIFY(clickAt(Form1, FormFixture::cellCentre(cell)));
        QTRY_COMPARE(Form1->Memo1->text(), QStringLiteral("7:2,4,7,10,11,12,13"));
        QTRY_VERIFY(Form1->Panel1->isVisible());
        QVERIFY(clickAt(Form1, FormFixture::cellCentre(1)));
        settle();
        QCOMPARE(Form1->Edit2->text(), QStringLiteral("7"));
    }

    void focusedCoinHiddenLeavesNoControlFocused() {
        QVERIFY(clickAt(Form1, FormFixture::cellCentre(1)));
        QTRY_COMPARE(Form1->Edit2->text(), QStringLiteral("1"));
        // The mouse gave BitBtn1 the focus before hiding it; Space must press nothing now.
        QVERIFY(pressKey(QStringLiteral("space")));
        settle();
        QCOMPARE(Form1->Edit2->text(), QStringLiteral("1"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1));
        QVERIFY(pressKey(QStringLiteral("Tab")));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->BitBtn6));
        QVERIFY(pressKey(QStringLiteral("Return")));
        QTRY_COMPARE(Form1->Memo1->text(), QStringLiteral("2:1,6"));
    }

    void instructionsBlockTheMainWindowUntilClosed_data() {
        QTest::addColumn<bool>("turkish");
        QTest::newRow("English") << false;
        QTest::newRow("Turkish") << true;
    }
    void instructionsBlockTheMainWindowUntilClosed() {
        QFETCH(bool, turkish);
        if (turkish) QVERIFY(clickAt(Form1, Form1->Image2->geometry().center() + QPoint(0, 1)));
        QTRY_COMPARE(Form1->BitBtn34->text(), turkish ? QString::fromUtf8("Açıklamalar") : QStringLiteral("Instructions"));
        FormFixture::clickCell(5);
        QVERIFY(clickAt(Form1, Form1->BitBtn34->geometry().center()));
        TForm* opened = turkish ? static_cast<TForm*>(Form2) : static_cast<TForm*>(Form3);
        QTRY_VERIFY(opened->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(opened));
        // Centred on the desktop, frame included, the first time it is shown.
        QTRY_VERIFY(opened->frameGeometry().size() != opened->size());
        QTRY_COMPARE(opened->frameGeometry().topLeft(),
                     TForm::centredOn(opened->screen()->geometry(), opened->frameGeometry().size()));
        QVERIFY(!Form1->inputEnabled());
        QVERIFY(!(turkish ? static_cast<TForm*>(Form3) : static_cast<TForm*>(Form2))->isVisible());

        // Real clicks and keys on the main window change nothing, and it will not close.
        QVERIFY(clickAt(Form1, FormFixture::cellCentre(6)));
        QVERIFY(clickAt(Form1, Form1->BitBtn33->geometry().center()));
        QVERIFY(clickAt(Form1, Form1->Image1->geometry().center() + QPoint(0, 1)));
        QVERIFY(pressKey(QStringLiteral("space")));
        QVERIFY(closeByWindowManager(Form1));
        settle();
        QCOMPARE(Form1->Memo1->text(), QStringLiteral("1:5"));
        QVERIFY(Form1->isVisible());
        QVERIFY(opened->isVisible());
        QCOMPARE(Form1->BitBtn34->text(), turkish ? QString::fromUtf8("Açıklamalar") : QStringLiteral("Instructions"));

        // The instructions window takes typing.
        QVERIFY(clickAt(opened, QPoint(60, 30)));
        QVERIFY(pressKey(QStringLiteral("x")));
        QTRY_VERIFY(opened->findChild<TMemo*>()->text().contains(QLatin1Char('x')));

        // Closed by the window manager, it hides and gives the main window its input back.
        QVERIFY(closeByWindowManager(opened));
        QTRY_VERIFY(!opened->isVisible());
        QVERIFY(Form1->inputEnabled());
        QVERIFY(clickAt(Form1, FormFixture::cellCentre(6)));
        QTRY_COMPARE(Form1->Memo1->text(), QStringLiteral("2:5,6"));
    }

    // Last: once Qt has joined the accessibility bus it stays there for the rest of the run.
    void answerLineTellsScreenReadersWhatChanged() {
        // Qt's text events for the answer line, as its accessibility bridge gets them after real
        // clicks: played back on the empty line, they give the line the player sees.
        static QString heard;
        static QList<QAccessible::Event> kinds;
        heard.clear();
        kinds.clear();
        QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            if (event->object() != Form1->Memo1) return;
            if (event->type() == QAccessible::TextInserted) {
                const auto* insert = static_cast<QAccessibleTextInsertEvent*>(event);
                heard.insert(insert->changePosition(), insert->textInserted());
            } else if (event->type() == QAccessible::TextRemoved) {
                const auto* remove = static_cast<QAccessibleTextRemoveEvent*>(event);
                heard.remove(remove->changePosition(), remove->textRemoved().size());
            } else if (event->type() == QAccessible::TextUpdated) {
                const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
                heard.replace(update->changePosition(), update->textRemoved().size(), update->textInserted());
            } else {
                return;
            }
            kinds << event->type();
        });
        // As a screen reader does, start the session's accessibility bus; Qt then joins it.
        QVERIFY(run(QStringLiteral("dbus-send"),
                    {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.a11y.Bus"),
                     QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus.GetAddress")}));
        QTRY_VERIFY(QAccessible::isActive());
        for (int cell : {5, 12, 3}) QVERIFY(clickAt(Form1, FormFixture::cellCentre(cell)));
        QTRY_COMPARE(Form1->Memo1->text(), QStringLiteral("3:5,12,3"));
        QAccessible::installUpdateHandler(nullptr);
        QCOMPARE(heard, Form1->Memo1->text());
        // Each new answer replaces the line's text: a text-update event.
        QVERIFY(kinds.contains(QAccessible::TextUpdated));
    }

private:
    FormFixture fixture;
};

QTEST_MAIN(TestWindowsX11)
#include "test_windows_x11.moc"
