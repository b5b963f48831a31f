// SPDX-License-Identifier: MIT
// The window manager's frame reports on X11: _NET_FRAME_EXTENTS and _NET_REQUEST_FRAME_EXTENTS.
#include "wmframe.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>

#if defined(HT_HAVE_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Finds the size of the frame a window manager puts around a window, from a property the manager
// sets on that window. reported() reads it as it stands; ask() first sends a request, if the
// manager lists it as supported, and polls until the property is there or the time is up;
// isReport() recognises the event that tells of a change. All share Qt's own X connection, and
// without one they answer false or nothing.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

struct Atoms {
    xcb_atom_t frameExtents, requestFrameExtents, supported;
};

// Interned once: the program talks to one X server for its whole run.
const Atoms& atoms(xcb_connection_t* c) {
    // The first call fills this in with one round trip per atom; later calls ignore their
    // argument.
    static const Atoms a{atom(c, "_NET_FRAME_EXTENTS"), atom(c, "_NET_REQUEST_FRAME_EXTENTS"),
                         atom(c, "_NET_SUPPORTED")};
    return a;
}

xcb_window_t root(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

std::optional<QMargins> readExtents(xcb_connection_t* c, const QWindow* window) {
    // winId() would create a native window where there is none, so callers check handle() first.
    const auto id = xcb_window_t(window->winId());
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, atoms(c).frameExtents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    // A window without the property gives a reply of format 0; a full one holds four 32-bit
    // values, 16 bytes.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The property holds left, right, top, bottom in device pixels.
    const qreal ratio = window->devicePixelRatio();
    // QMarginsF takes left, top, right, bottom, hence the order 0, 2, 1, 3: values 2, 2, 60, 2 at
    // a ratio of 2 become left 1, top 30, right 1, bottom 1.
    return QMarginsF(v[0] / ratio, v[2] / ratio, v[1] / ratio, v[3] / ratio).toMargins();
}

// Whether the running window manager says it answers a request for the frame.
bool answersRequests(xcb_connection_t* c) {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root(c), atoms(c).supported, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (!reply || reply->format != 32) return false;
    const auto* list = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (list[i] == atoms(c).requestFrameExtents) return true;
    return false;
}

}  // namespace

namespace wmframe {

bool reportsFrames() { return connection() != nullptr; }

std::optional<QMargins> reported(const QWindow* window) {
    xcb_connection_t* c = connection();
    if (!c || !window || !window->handle()) return std::nullopt;
    return readExtents(c, window);
}

std::optional<QMargins> ask(const QWindow* window, int waitMs) {
    xcb_connection_t* c = connection();
    // Support is checked last, as it costs a round trip; without it the whole wait could pass with
    // no answer.
    if (!c || !window || !window->handle() || !answersRequests(c)) return std::nullopt;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = xcb_window_t(window->winId());
    request.type = atoms(c).requestFrameExtents;
    // The event goes to the root window with the masks a window manager listens with;
    // request.window tells it which window is meant.
    xcb_send_event(c, 0, root(c), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(c);
    // The answer is a property the manager sets on the window; usually there within a
    // millisecond or two.
    QElapsedTimer waited;
    waited.start();
    // Blocks the calling thread, but reads at least once even if waitMs is 0. A property already
    // set counts as the answer.
    do {
        if (auto extents = readExtents(c, window)) return extents;
        QThread::usleep(500);
    } while (waited.elapsed() < waitMs);
    return std::nullopt;
}

bool isReport(const QByteArray& eventType, const void* message) {
    xcb_connection_t* c = connection();
    if (!c || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client; masking it turns 156 into 28, the
    // property notice.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    // The window is not compared and a removed property matches too, so the caller still has to
    // read the value.
    return static_cast<const xcb_property_notify_event_t*>(message)->atom == atoms(c).frameExtents;
}

}  // namespace wmframe

#else

namespace wmframe {
// Without xcb the same functions exist, so callers need no conditional code.
bool reportsFrames() { return false; }
std::optional<QMargins> reported(const QWindow*) { return std::nullopt; }
std::optional<QMargins> ask(const QWindow*, int) { return std::nullopt; }
bool isReport(const QByteArray&, const void*) { return false; }
}  // namespace wmframe

#endif
