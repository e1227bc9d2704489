#pragma once

#include "platform/x11/X11Display.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vrx::platform::x11 {

struct X11WindowInfo {
    Window id = 0;
    std::string title;     // _NET_WM_NAME (UTF-8), else WM_NAME; whole
    std::string className; // the class part of WM_CLASS
};

// The window manager's view of the top-level windows (EWMH): the managed client windows
// in _NET_CLIENT_LIST order, the active one, and activation.
//
// Typing checks the target before every key, so a search must be cheap even with many
// windows open. The list keeps titles and classes and follows changes through property
// and destroy events; each query first syncs with the server, so it is as fresh as
// reading everything again but costs one round trip. The events are only read during
// queries: make one list per typing run rather than keeping it for the whole session.
class X11WindowList {
public:
    explicit X11WindowList(X11Display& display);
    ~X11WindowList();
    X11WindowList(const X11WindowList&) = delete;
    X11WindowList& operator=(const X11WindowList&) = delete;

    std::vector<X11WindowInfo> topLevelWindows();
    // _NET_ACTIVE_WINDOW, when the input focus is in it; else 0.
    Window activeWindow();
    // Asks the window manager to activate `window` and waits (up to `timeout`) until it is
    // the active window; false when it did not become active (or is gone).
    bool activate(Window window, std::chrono::milliseconds timeout);

    // Waits until the client owning `window` has handled every event sent to it so far:
    // an EWMH ping (_NET_WM_PING) answered in order after them. False when the window does
    // not take pings or did not answer within `timeout`.
    bool waitForClient(Window window, std::chrono::milliseconds timeout);

    // Direct reads, not cached.
    std::string readTitle(Window window);
    std::string readClass(Window window);

private:
    struct Entry {
        std::string title;
        std::string className;
        bool titleDirty = true;
        bool classDirty = true;
    };
    void sync(bool roundTripDone = false);
    void startTracking();
    void readClientList();
    Window readActive();
    bool focusIsIn(Window window);
    bool focusIsIn(Window window, Window focus);

    X11Display& m_display;
    Atom m_clientList, m_activeWindow, m_netWmName, m_utf8String, m_wmProtocols, m_netWmPing;
    long m_pingStamp = 0;
    long m_lastPong = 0;
    bool m_tracking = false;
    bool m_listDirty = true;
    bool m_activeDirty = true;
    Window m_active = 0;
    std::vector<Window> m_order;
    std::unordered_map<Window, Entry> m_entries;
};

} // namespace vrx::platform::x11
