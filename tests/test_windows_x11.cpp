// SPDX-License-Identifier: MIT
// The windows under a real X server and window manager: placement, focus, and closing and
// clicking through the X server itself (xdotool and wmctrl), where Qt's offscreen platform
// would hide what the window manager does.
#include <QAbstractNativeEventFilter>
#include <QAccessible>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <xcb/xcb.h>

#include "formfixture.h"

namespace {

// How long a wait for the X server or the window manager may take on a busy machine.
constexpr int kDeadlineMs = 30000;

// Sees the X events Qt reads, so that a test can wait until what it caused has arrived: the
// answer to a property change of its own (all input the X server took before it has then been
// delivered too) and the window manager's close requests.
class XEvents : public QAbstractNativeEventFilter {
public:
    void start() {
        connection_ = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        sentinel_ = atom("_HT_TEST_SETTLE");
        protocols_ = atom("WM_PROTOCOLS");
        deleteWindow_ = atom("WM_DELETE_WINDOW");
        qApp->installNativeEventFilter(this);
    }

    // Changes a property of the window and waits until Qt has read the change's notification.
    bool roundTrip(const QWidget* window) {
        const quint32 value = ++sent_;
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window->winId(), sentinel_, XCB_ATOM_CARDINAL,
                            32, 1, &value);
        xcb_flush(connection_);
        if (QTest::qWaitFor([&] { return seen_ == value; }, kDeadlineMs)) return true;
        qWarning("timed out waiting for the X server to report a property change of the window");
        return false;
    }

    qsizetype closeRequests(WId window) const { return closeRequests_.count(window); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (change->atom == sentinel_) seen_ = sent_;
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (client->type == protocols_ && client->data.data32[0] == deleteWindow_)
                closeRequests_ << client->window;
            break;
        }
        }
        return false;
    }

private:
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, qstrlen(name), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_atom_t sentinel_ = XCB_ATOM_NONE, protocols_ = XCB_ATOM_NONE, deleteWindow_ = XCB_ATOM_NONE;
    quint32 sent_ = 0, seen_ = 0;
    QList<WId> closeRequests_;
};
XEvents xEvents;

bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Asks the window manager to close a window, as its close box does, and waits until the window
// manager has passed the request on to the window. (Closed, the window may give up its X window,
// so its id is read first.)
bool closeByWindowManager(QWidget* window) {
    const WId id = window->winId();
    const qsizetype before = xEvents.closeRequests(id);
    if (!run(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), QString::number(id)}))
        return false;
    if (QTest::qWaitFor([&] { return xEvents.closeRequests(id) > before; }, kDeadlineMs)) return true;
    qWarning("timed out waiting for the window manager to pass a close request (WM_DELETE_WINDOW) on");
    return false;
}

// A real click through the X server at a point of a window.
bool clickAt(QWidget* window, QPoint point) {
    const QPoint global = window->mapToGlobal(point);
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                QStringLiteral("click"), QStringLiteral("1")});
}

bool pressKey(const QString& key) { return run(QStringLiteral("xdotool"), {QStringLiteral("key"), key}); }

// Waits until Qt has received and handled every event the X server queued for it so far (the
// input of finished xdotool runs included).
bool settle() {
    if (!xEvents.roundTrip(Form1)) return false;
    QCoreApplication::processEvents();
    return true;
}

// Where the main window is from the moment it is first on screen, and each place it moves to.
class PlaceRecorder : public QObject {
public:
    QList<QPoint> places;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!Form1) return false;
        if (places.isEmpty() && event->type() == QEvent::Expose && watched == Form1->windowHandle() &&
            Form1->windowHandle()->isExposed())
            places << Form1->geometry().topLeft();
        else if (!places.isEmpty() && event->type() == QEvent::Move && watched == Form1)
            places << Form1->geometry().topLeft();
        return false;
    }
};

QString output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The window's frame as the X server has it: the client's place and size (xwininfo) grown by
// the frame the window manager reports (_NET_FRAME_EXTENTS: left, right, top, bottom).
QRect frameOnScreen(const QWidget* window) {
    const QString id = QString::number(window->winId());
    const QString info = output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    auto field = [&](const char* name) {
        const QRegularExpression pattern(QString::fromLatin1(name) + QStringLiteral(":\\s+(-?\\d+)"));
        return pattern.match(info).captured(1).toInt();
    };
    const QRect client(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                       field("Height"));
    const QString extents =
        output(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    const QStringList e = extents.section(QLatin1Char('='), 1).split(QLatin1Char(','));
    if (e.size() != 4) return client;
    return client.adjusted(-e[0].trimmed().toInt(), -e[2].trimmed().toInt(), e[1].trimmed().toInt(),
                           e[3].trimmed().toInt());
}

bool frameIsCentred(const QWidget* window) {
    const QRect frame = frameOnScreen(window);
    return frame.size() != window->size() &&
           frame.topLeft() == TForm::centredOn(window->screen()->geometry(), frame.size());
}

}  // namespace

class TestWindowsX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == QStringLiteral("xcb"), "needs an X server");
        FormFixture::setUpOnce();
        xEvents.start();
    }
    void init() { QVERIFY(fixture.start()); }
    void cleanup() { fixture.stop(); }

    void mainWindowIsCentredWithItsFrameAndFocusesTheAnswerLine() {
        QTRY_VERIFY(Form1->frameGeometry().size() != Form1->size());
        const QRect desktop = Form1->screen()->geometry();
        QTRY_COMPARE(Form1->frameGeometry().topLeft(),
                     TForm::centredOn(desktop, Form1->frameGeometry().size()));
        QCOMPARE(Form1->size(), QSize(432, 494));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->Memo1));
        QVERIFY(!(Form1->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(Form1->minimumSize(), Form1->maximumSize());
    }

    void mainWindowAppearsInItsPlaceAtOnce() {
        // The frame the window manager will give is known before the window is mapped, so the
        // window never moves once it is on screen.
        fixture.stop();
        PlaceRecorder recorder;
        qApp->installEventFilter(&recorder);
        fixture.create();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        QTRY_VERIFY(frameOnScreen(Form1).size() != Form1->size());
        QVERIFY(settle());
        qApp->removeEventFilter(&recorder);
        QVERIFY(frameIsCentred(Form1));
        QVERIFY(!recorder.places.isEmpty());
        for (const QPoint& place : recorder.places) QCOMPARE(place, Form1->geometry().topLeft());
    }

    void realClicksPlayAndTheOverlayCatchesThem() {
        for (int cell : {2, 4, 7, 10, 11, 12, 13}) QVERIFY(clickAt(Form1, FormFixture::cellCentre(cell)));
        QTRY_COMPARE(Form1->Memo1->text(), QStringLiteral("7:2,4,7,10,11,12,13"));
        QTRY_VERIFY(Form1->Panel1->isVisible());
        QVERIFY(clickAt(Form1, FormFixture::cellCentre(1)));
        QVERIFY(settle());
        QCOMPARE(Form1->Edit2->text(), QStringLiteral("7"));
    }

    void focusedCoinHiddenLeavesNoControlFocused() {
        QVERIFY(clickAt(Form1, FormFixture::cellCentre(1)));
        QTRY_COMPARE(Form1->Edit2->text(), QStringLiteral("1"));
        // The mouse gave BitBtn1 the focus before hiding it; Space must press nothing now.
        QVERIFY(pressKey(QStringLiteral("space")));
        QVERIFY(settle());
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
        QTRY_COMPARE(Form1->BitBtn34->text(),
                     turkish ? QString::fromUtf8("Açıklamalar") : QStringLiteral("Instructions"));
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
        QVERIFY(settle());
        QCOMPARE(Form1->Memo1->text(), QStringLiteral("1:5"));
        QVERIFY(Form1->isVisible());
        QVERIFY(opened->isVisible());
        QCOMPARE(Form1->BitBtn34->text(),
                 turkish ? QString::fromUtf8("Açıklamalar") : QStringLiteral("Instructions"));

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

        // Moved by the player and opened again, it comes back where it was left.
        QVERIFY(clickAt(Form1, Form1->BitBtn34->geometry().center()));
        QTRY_VERIFY(opened->isVisible());
        QVERIFY(
            run(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QString::number(opened->winId()),
                                            QStringLiteral("100"), QStringLiteral("80")}));
        QTRY_VERIFY(opened->pos() != TForm::centredOn(opened->screen()->geometry(), opened->size()) &&
                    !frameIsCentred(opened));
        QVERIFY(settle());
        const QPoint left = opened->pos();
        QVERIFY(closeByWindowManager(opened));
        QTRY_VERIFY(!opened->isVisible());
        QVERIFY(clickAt(Form1, Form1->BitBtn34->geometry().center()));
        QTRY_VERIFY(opened->isVisible());
        QVERIFY(settle());
        QCOMPARE(opened->pos(), left);
    }

    // Last: it replaces the window manager.
    void centredOnceMoreWhenTheWindowManagerReportsItsFrameLate() {
        // Shown while no window manager runs, the window is mapped without a frame; the manager
        // that comes later frames it and reports the frame, and the window is centred on that.
        fixture.stop();
        QVERIFY(run(QStringLiteral("openbox"), {QStringLiteral("--exit")}));
        QTRY_VERIFY(!run(QStringLiteral("wmctrl"), {QStringLiteral("-m")}));
        fixture.create();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QVERIFY(settle());
        const QPoint unframed = Form1->pos();
        lateWindowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        QVERIFY(lateWindowManager.waitForStarted());
        QCOMPARE(unframed, TForm::centredOn(Form1->screen()->geometry(), Form1->size()));
        QTRY_VERIFY2(frameIsCentred(Form1), qPrintable(QStringLiteral("frame on screen at %1,%2")
                                                           .arg(frameOnScreen(Form1).x())
                                                           .arg(frameOnScreen(Form1).y())));
        QCOMPARE(Form1->size(), QSize(432, 494));
    }

    void cleanupTestCase() {
        if (lateWindowManager.state() != QProcess::NotRunning) {
            lateWindowManager.terminate();
            lateWindowManager.waitForFinished();
        }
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
                    {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                     QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                     QStringLiteral("org.a11y.Bus.GetAddress")}));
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
    QProcess lateWindowManager;
};

QTEST_MAIN(TestWindowsX11)
#include "test_windows_x11.moc"
