// SPDX-License-Identifier: MIT
// What an X11 window manager says about the frame it puts around a top-level window.
//
// Qt learns a window's frame on X11 only after the window is mapped, and until the window
// manager has set _NET_FRAME_EXTENTS it guesses the frame from the window tree, which is wrong
// while the manager is still building the frame. The window manager's own report is the one
// to centre on: it can be asked for before the window is mapped, and each new report arrives
// as a property change of the window. On other platforms (Windows, Wayland, offscreen) these
// functions report nothing and Qt's frame geometry stands.
#pragma once

#include <QMargins>
#include <optional>

class QByteArray;
class QWindow;

namespace wmframe {

// The frame the window manager reports for the window, in the window's device-independent
// pixels; nothing when there is no report (yet), or not on X11.
std::optional<QMargins> reported(const QWindow* window);

// Asks the window manager for the frame it will give the (not yet mapped) window and waits up
// to waitMs for the answer; nothing when the manager does not offer this or does not answer.
std::optional<QMargins> ask(const QWindow* window, int waitMs);

// Whether a native event (as passed to QWidget::nativeEvent) is a new report of the frame.
bool isReport(const QByteArray& eventType, const void* message);

// Whether frames on this platform come from the window manager's reports (X11), rather than
// from Qt's frame geometry.
bool reportsFrames();

}  // namespace wmframe
