// SPDX-License-Identifier: MIT
// The windows under a real X server and window manager: placement, focus, and closing and
// clicking through the X server itself (xdotool and wmctrl), where Qt's offscreen platform
// would hide what the window manager does.
// Catches a window placed off centre or moved after it shows, focus lost or misplaced, and
// input that reaches a window it should not.
#include <QAbstractNativeEventFilter>
#include <QAccessible>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <xcb/xcb.h>

#include "facts.h"
#include "formfixture.h"
#include "instructions.h"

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

    // The window the X server sends key presses to (its input focus), where xdotool's keys go.
    xcb_window_t inputFocus() const {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
        const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_NONE);
        free(reply);
        return focus;
    }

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

// What the X server tells a client that watches the root window (as bench/centring.sh does with
// xev): the window manager's frames being created, reparented into, mapped and moved. On a
// connection of its own, so that it sees what any other client would see.
class FrameWatch {
public:
    FrameWatch() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_)) return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_generic_error_t* error = xcb_request_check(
            connection_, xcb_change_window_attributes_checked(connection_, root, XCB_CW_EVENT_MASK, &mask));
        watching_ = error == nullptr;
        std::free(error);
    }
    ~FrameWatch() { xcb_disconnect(connection_); }
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

    bool watching() const { return watching_; }

    // What happened to the frame of `client` until now: where the frame was when it was mapped,
    // and each place it moved to after that.
    struct Frame {
        bool mapped = false;
        QPoint mappedAt;
        QList<QPoint> movedTo;
    };
    Frame frameOf(xcb_window_t client) {
        // A round trip: every event the server sent before its reply is then in the queue.
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_)) {
            events_.push_back(*event);
            std::free(event);
        }
        // The frame is the window the client is first reparented into.
        xcb_window_t frame = XCB_NONE;
        for (const xcb_generic_event_t& event : events_) {
            if ((event.response_type & 0x7F) != XCB_REPARENT_NOTIFY) continue;
            const auto& reparent = reinterpret_cast<const xcb_reparent_notify_event_t&>(event);
            if (reparent.window != client) continue;
            frame = reparent.parent;
            break;
        }
        Frame seen;
        QPoint at;
        for (const xcb_generic_event_t& event : events_) {
            switch (event.response_type & 0x7F) {
            case XCB_CREATE_NOTIFY: {
                const auto& create = reinterpret_cast<const xcb_create_notify_event_t&>(event);
                if (create.window == frame) at = QPoint(create.x, create.y);
                break;
            }
            case XCB_CONFIGURE_NOTIFY: {
                const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
                if (configure.window != frame) break;
                const QPoint place(configure.x, configure.y);
                if (seen.mapped && place != at) seen.movedTo << place;
                at = place;
                break;
            }
            case XCB_MAP_NOTIFY:
                if (reinterpret_cast<const xcb_map_notify_event_t&>(event).window == frame && !seen.mapped) {
                    seen.mapped = true;
                    seen.mappedAt = at;
                }
                break;
            default:
                break;
            }
        }
        return seen;
    }

private:
    xcb_connection_t* connection_;
    bool watching_ = false;
    // Every event is 32 bytes on the wire, which xcb_generic_event_t holds whole.
    std::vector<xcb_generic_event_t> events_;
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
        // It stops the window manager and moves the pointer: only on the X server that
        // scripts/with-x.sh starts for it, never on a person's desktop.
        QVERIFY2(!qEnvironmentVariableIsEmpty("HT_TEST_DISPLAY") &&
                     qgetenv("HT_TEST_DISPLAY") == qgetenv("DISPLAY"),
                 "runs only under scripts/with-x.sh (HT_TEST_DISPLAY names the display it started)");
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
        // frame is mapped centred and never moves after that: what a person sees.
        fixture.stop();
        FrameWatch watch;
        QVERIFY(watch.watching());
        fixture.create();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        QTRY_VERIFY(frameIsCentred(Form1));
        const FrameWatch::Frame frame = watch.frameOf(xcb_window_t(Form1->winId()));
        QVERIFY2(frame.mapped, "the window manager's frame was never seen mapped");
        QVERIFY2(frame.movedTo.isEmpty(), qPrintable(QStringLiteral("mapped at %1,%2, then moved to %3,%4")
                                                         .arg(frame.mappedAt.x())
                                                         .arg(frame.mappedAt.y())
                                                         .arg(frame.movedTo.value(0).x())
                                                         .arg(frame.movedTo.value(0).y())));
        QCOMPARE(frame.mappedAt, frameOnScreen(Form1).topLeft());
    }

    void realClicksPlayAndTheOverlayCatchesThem() {
        for (int cell : facts::solution()) QVERIFY(clickAt(Form1, FormFixture::cellCentre(cell)));
        QTRY_COMPARE(Form1->Memo1->text(), QStringLiteral("7:2,4,7,10,11,12,13"));
        QTRY_VERIFY(Form1->Panel1->isVisible());
        QVERIFY(clickAt(Form1, FormFixture::cellCentre(1)));
        QVERIFY(settle());
        QCOMPARE(Form1->Edit2->text(), QStringLiteral("7"));
    }

    void focusedCoinHiddenLeavesNoControlFocused() {
        QVERIFY(clickAt(Form1, FormFixture::cellCentre(1)));
        QTRY_COMPARE(Form1->Edit2->text(), QStringLiteral("1"));
        // The click leaves the focus where a press that focused BitBtn1 would have, once the
        // click hid it; Space must press nothing now.
        QVERIFY(pressKey(QStringLiteral("space")));
        QVERIFY(settle());
        QCOMPARE(Form1->Edit2->text(), QStringLiteral("1"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1));
        QVERIFY(pressKey(QStringLiteral("Tab")));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->BitBtn6));
        QVERIFY(pressKey(QStringLiteral("Return")));
        QTRY_COMPARE(Form1->Memo1->text(), QStringLiteral("2:1,6"));
    }

    void pressReleasedOffTheCoinFocusesIt() {
        // Held down on cell 1 and let go over cell 2: no click, and the focus the press would have
        // given the coin (it takes none until then), so that Space presses it.
        const QPoint from = Form1->mapToGlobal(FormFixture::cellCentre(1));
        const QPoint to = Form1->mapToGlobal(FormFixture::cellCentre(2));
        QVERIFY(run(QStringLiteral("xdotool"),
                    {QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                     QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                     QString::number(to.x()), QString::number(to.y()), QStringLiteral("mouseup"),
                     QStringLiteral("1")}));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->BitBtn1));
        QCOMPARE(Form1->Edit2->text(), QStringLiteral("0"));
        QVERIFY(pressKey(QStringLiteral("space")));
        QTRY_COMPARE(Form1->Memo1->text(), QStringLiteral("1:1"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1));
    }

    void instructionsBlockTheMainWindowUntilClosed_data() { FormFixture::addLanguageRows(); }
    void instructionsBlockTheMainWindowUntilClosed() {
        QFETCH(int, index);
        const texts::Language& language = FormFixture::languageAt(index);
        const TImage* flag = FormFixture::flagAt(index);
        if (index > 0) QVERIFY(clickAt(Form1, flag->mapTo(Form1, flag->rect().center()) + QPoint(0, 1)));
        const QString instructions = qText(language.instructions);
        QTRY_COMPARE(Form1->BitBtn34->text(), instructions);
        FormFixture::clickCell(5);
        QVERIFY(clickAt(Form1, Form1->BitBtn34->geometry().center()));
        TForm* opened = instructionsWindow(language);
        QTRY_VERIFY(opened->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(opened));
        // Centred on the desktop, frame included, the first time it is shown.
        QTRY_VERIFY(opened->frameGeometry().size() != opened->size());
        QTRY_COMPARE(opened->frameGeometry().topLeft(),
                     TForm::centredOn(opened->screen()->geometry(), opened->frameGeometry().size()));
        QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(opened));
        for (const texts::Language* other : texts::languages())
            if (other != &language) QVERIFY(!instructionsWindow(*other)->isVisible());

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
        QCOMPARE(Form1->BitBtn34->text(), instructions);

        // The instructions window takes typing.
        // The window manager hands the clicked window the keyboard in its own time, and Qt sends
        // a key to the window it last heard had the keyboard: a key sent before both goes to the
        // main window, which refuses it. Qt's own "active window" may have named the
        // instructions window all along, so the X server is asked where keys go.
        QVERIFY(clickAt(opened, QPoint(60, 30)));
        TMemo* memo = opened->findChild<TMemo*>();
        QTRY_COMPARE_WITH_TIMEOUT(xEvents.inputFocus(), xcb_window_t(opened->winId()), kDeadlineMs);
        QVERIFY(settle());
        QVERIFY(opened->isActiveWindow());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(memo), kDeadlineMs);
        QVERIFY(pressKey(QStringLiteral("x")));
        QTRY_VERIFY2_WITH_TIMEOUT(
            memo->text().contains(QLatin1Char('x')),
            qPrintable(
                QStringLiteral("no x typed: X input focus %1, instructions window %2, main window %3, "
                               "Qt's focus window %4")
                    .arg(xEvents.inputFocus())
                    .arg(opened->winId())
                    .arg(Form1->winId())
                    .arg(QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->winId() : 0)),
            kDeadlineMs);

        // Closed by the window manager, it hides and gives the main window its input back.
        QVERIFY(closeByWindowManager(opened));
        QTRY_VERIFY(!opened->isVisible());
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

    // It replaces the window manager with one of its own, which the later cases use.
    void aPasteThatMakesTheLinesTallerScrollsAsFar() {
        // Through the X server: a click into the English instructions box, Ctrl+A, and Ctrl+V of
        // as many lines, each with an emoji from the fallback font, DejaVu Sans (the box's fonts
        // named, so that no other font package changes the lines). The box scrolls as far as Qt's
        // own box given the same text, and the caret at the end of the paste is in sight.
        QVERIFY(clickAt(Form1, Form1->BitBtn34->geometry().center()));
        QTRY_VERIFY(Form3->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(Form3));
        auto* memo = Form3->findChild<TMemo*>(QStringLiteral("Memo1"));
        QVERIFY(memo);
        QFont font = memo->font();
        font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
        memo->setFont(font);
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Tahoma"));
        QStringList lines, taller;
        for (int i = 1; i <= 25; ++i) {
            lines << QStringLiteral("line %1").arg(i);
            taller << lines.last() + QString::fromUtf8(" \xF0\x9F\x98\x80");
        }
        memo->setText(lines.join(QLatin1Char('\n')));
        QVERIFY(clickAt(memo->viewport(), memo->viewport()->rect().center()));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(memo));
        QGuiApplication::clipboard()->setText(taller.join(QLatin1Char('\n')));
        QVERIFY(pressKey(QStringLiteral("ctrl+a")));
        QVERIFY(pressKey(QStringLiteral("ctrl+v")));
        QTRY_COMPARE(memo->text(), taller.join(QLatin1Char('\n')));
        QVERIFY(settle());
        QPlainTextEdit plain;
        plain.setFont(font);
        plain.document()->setDocumentMargin(1);
        plain.setFrameShape(memo->frameShape());
        plain.setHorizontalScrollBarPolicy(memo->horizontalScrollBarPolicy());
        plain.resize(memo->size());
        plain.setPlainText(memo->text());
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        QVERIFY(plain.verticalScrollBar()->maximum() > 0);
        QCOMPARE(memo->verticalScrollBar()->maximum(), plain.verticalScrollBar()->maximum());
        QTRY_VERIFY2(memo->viewport()->rect().contains(memo->cursorRect()), "the caret is in sight");
    }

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

    void cleanupTestCase() {
        if (lateWindowManager.state() != QProcess::NotRunning) {
            lateWindowManager.terminate();
            lateWindowManager.waitForFinished();
        }
    }

private:
    FormFixture fixture;
    QProcess lateWindowManager;
};

QTEST_MAIN(TestWindowsX11)
#include "test_windows_x11.moc"
