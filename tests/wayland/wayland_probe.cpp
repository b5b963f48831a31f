// SPDX-License-Identifier: MIT
// A Qt input plugin for the Wayland test, loaded into the unchanged game by
// QT_QPA_GENERIC_PLUGINS=htwaylandprobe. Headless weston has no seat (no pointer, no keyboard)
// and Debian's weston ships no protocol to inject input, so this plays the seat from inside:
// it clicks through QTest, which hands the event to Qt where the Wayland plugin hands it pointer
// events, and asks windows to close through QWindowSystemInterface, the entry the Wayland plugin
// itself takes for the compositor's xdg_toplevel.close (QWindow::close() would be the program's
// own close, which Qt lets past a modal window). It prints what it sees as "probe: key=value"
// lines on stderr; check-wayland.sh judges them together with the compositor's protocol log.
#include <qpa/qwindowsysteminterface.h>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QGenericPlugin>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <iterator>

namespace {

void report(const QString& line) {
    std::fprintf(stderr, "probe: %s\n", qPrintable(line));
    std::fflush(stderr);
}

QWidget* topLevel(const char* name) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(name)) return widget;
    return nullptr;
}

bool exposed(QWidget* form) {
    return form && form->isVisible() && form->windowHandle() && form->windowHandle()->isExposed();
}

QString describe(QWidget* form) {
    return QStringLiteral("title=%1 size=%2x%3 fixed=%4 exposed=%5")
        .arg(form->windowTitle())
        .arg(form->width())
        .arg(form->height())
        .arg(form->minimumSize() == form->maximumSize() ? 1 : 0)
        .arg(exposed(form) ? 1 : 0);
}

void click(QWidget* form, const char* control) {
    QWidget* target = form->findChild<QWidget*>(QLatin1String(control));
    if (!target) return report(QStringLiteral("error=no control %1").arg(QLatin1String(control)));
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, target->mapTo(form, target->rect().center()));
}

// A close request as the compositor sends it.
void requestClose(QWidget* form) {
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
        form->windowHandle());
}

QString answerLine(QWidget* form) {
    QWidget* memo = form->findChild<QWidget*>(QStringLiteral("Memo1"));
    return memo ? QAccessible::queryAccessibleInterface(memo)->text(QAccessible::Value) : QString();
}

// Runs the steps in order, each once its condition holds (checked every 20 ms, for at most a
// minute: a loaded machine can be slow to show a window).
class Probe : public QObject {
public:
    Probe() {
        steps_ = {
            {[] { return exposed(topLevel("Form1")); },
             [] {
                 report(QStringLiteral("platform=") + QGuiApplication::platformName());
                 report(QStringLiteral("desktop-file=") + QGuiApplication::desktopFileName());
                 report(QStringLiteral("main ") + describe(topLevel("Form1")));
                 click(topLevel("Form1"), "BitBtn5");
             }},
            {[] { return true; },
             [] {
                 QWidget* form = topLevel("Form1");
                 report(QStringLiteral("answer=") + answerLine(form));
                 report(QStringLiteral("cell5 front=%1 back=%2")
                            .arg(form->findChild<QWidget*>(QStringLiteral("BitBtn5"))->isVisible() ? 1 : 0)
                            .arg(form->findChild<QWidget*>(QStringLiteral("BitBtn21"))->isVisible() ? 1 : 0));
                 click(form, "BitBtn34");
             }},
            {[] { return exposed(topLevel("Form3")); },
             [] {
                 report(QStringLiteral("instructions ") + describe(topLevel("Form3")));
                 // The main window takes no input meanwhile: neither a coin press nor a close.
                 QWidget* form = topLevel("Form1");
                 click(form, "BitBtn6");
                 requestClose(form);
                 report(QStringLiteral("while instructions open: answer=%1 main-shown=%2")
                            .arg(answerLine(form))
                            .arg(form->isVisible() ? 1 : 0));
                 requestClose(topLevel("Form3"));
             }},
            {[] { return !topLevel("Form3")->isVisible(); },
             [] {
                 QWidget* form = topLevel("Form1");
                 click(form, "BitBtn6");
                 report(QStringLiteral("instructions closed: answer=") + answerLine(form));
                 report(QStringLiteral("closing main"));
                 requestClose(form);
             }},
        };
        if (steps_.size() != qsizetype(std::size(kWaitingFor))) qFatal("each step names what it waits for");
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        timer_.start(20);
        waiting_.start();
    }

private:
    void tick() {
        if (next_ >= steps_.size()) return timer_.stop();
        if (!steps_[next_].first()) {
            if (waiting_.hasExpired(60000)) {
                report(
                    QStringLiteral("error=timed out waiting for %1").arg(QLatin1String(kWaitingFor[next_])));
                timer_.stop();
            }
            return;
        }
        waiting_.restart();
        steps_[next_++].second();
    }

    QList<std::pair<std::function<bool()>, std::function<void()>>> steps_;
    static constexpr const char* kWaitingFor[] = {"the main window to be exposed", "nothing",
                                                  "the instructions window to be exposed",
                                                  "the instructions window to hide"};
    qsizetype next_ = 0;
    QElapsedTimer waiting_;
    QTimer timer_;
};

}  // namespace

class WaylandProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "wayland_probe.json")

public:
    QObject* create(const QString&, const QString&) override { return new Probe; }
};

#include "wayland_probe.moc"
