#include "platform/x11/X11WindowList.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <thread>

namespace vrx::platform::x11 {

namespace {

// Reads a whole property of 8-bit items; false when it is missing or not 8-bit.
bool readTextProperty(Display* d, Window w, Atom property, Atom& type, std::string& out) {
    out.clear();
    long offset = 0;
    for (;;) {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, w, property, offset, 1L << 16, False, AnyPropertyType,
                               &actualType, &format, &count, &after, &data) != Success)
            return false;
        if (actualType == None || format != 8) {
            if (data)
                XFree(data);
            return false;
        }
        out.append(reinterpret_cast<const char*>(data), count);
        XFree(data);
        type = actualType;
        if (after == 0)
            return true;
        offset += static_cast<long>(count / 4);
    }
}

std::string latin1ToUtf8(const std::string& in) {
    std::string out;
    out.reserve(in.size());
    for (unsigned char c : in) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::vector<Window> readWindowArray(Display* d, Window w, Atom property) {
    std::vector<Window> result;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, property, 0, 1L << 16, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) != Success)
        return result;
    if (data && type == XA_WINDOW && format == 32) {
        const auto* ids = reinterpret_cast<const unsigned long*>(data); // Xlib: longs
        result.assign(ids, ids + count);
    }
    if (data)
        XFree(data);
    return result;
}

constexpr long kClientMask = PropertyChangeMask | StructureNotifyMask;

} // namespace

X11WindowList::X11WindowList(X11Display& display)
    : m_display(display), m_clientList(display.atom("_NET_CLIENT_LIST")),
      m_activeWindow(display.atom("_NET_ACTIVE_WINDOW")), m_netWmName(display.atom("_NET_WM_NAME")),
      m_utf8String(display.atom("UTF8_STRING")), m_wmProtocols(display.atom("WM_PROTOCOLS")),
      m_netWmPing(display.atom("_NET_WM_PING")) {}

X11WindowList::~X11WindowList() {
    if (!m_tracking)
        return;
    Display* d = m_display.get();
    ErrorTrap trap(d); // windows may be gone by now
    XSelectInput(d, m_display.root(), NoEventMask);
    for (Window w : m_order)
        XSelectInput(d, w, NoEventMask);
    trap.failed();
}

std::string X11WindowList::readTitle(Window window) {
    Display* d = m_display.get();
    Atom type = None;
    std::string text;
    if (readTextProperty(d, window, m_netWmName, type, text) && type == m_utf8String &&
        !text.empty())
        return text;
    if (!readTextProperty(d, window, XA_WM_NAME, type, text))
        return {};
    if (type == XA_STRING)
        return latin1ToUtf8(text);
    if (type == m_utf8String)
        return text;
    // COMPOUND_TEXT and the like: let Xlib convert.
    XTextProperty prop{};
    if (!XGetWMName(d, window, &prop))
        return {};
    std::string result;
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(d, &prop, &list, &count) >= Success && list) {
        for (int i = 0; i < count; ++i)
            result += list[i];
        XFreeStringList(list);
    }
    XFree(prop.value);
    return result;
}

std::string X11WindowList::readClass(Window window) {
    XClassHint hint{};
    if (!XGetClassHint(m_display.get(), window, &hint))
        return {};
    std::string result = hint.res_class ? hint.res_class : "";
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
    return result;
}

void X11WindowList::startTracking() {
    // Select before reading, so that no change between the two is missed.
    // The (sub)structure masks also bring the clients' answers to pings: the protocol
    // says substructure, Qt answers with structure.
    XSelectInput(m_display.get(), m_display.root(),
                 PropertyChangeMask | StructureNotifyMask | SubstructureNotifyMask);
    m_tracking = true;
    m_listDirty = true;
    m_activeDirty = true;
}

void X11WindowList::readClientList() {
    Display* d = m_display.get();
    std::vector<Window> now = readWindowArray(d, m_display.root(), m_clientList);
    for (Window w : m_order)
        if (std::find(now.begin(), now.end(), w) == now.end()) {
            if (m_entries.count(w))
                XSelectInput(d, w, NoEventMask); // withdrawn, not destroyed
            m_entries.erase(w);
        }
    std::vector<Window> order;
    for (Window w : now) {
        if (!m_entries.count(w)) {
            // The window manager may still list a window that is gone, and the server
            // hands its id to the next client's window: only a window that takes our
            // selection is real, and its events then tell us about the id from now on.
            ErrorTrap trap(d);
            XSelectInput(d, w, kClientMask);
            if (trap.failed())
                continue;
            m_entries.emplace(w, Entry{});
        }
        order.push_back(w);
    }
    m_order = std::move(order);
    m_listDirty = false;
}

Window X11WindowList::readActive() {
    std::vector<Window> active = readWindowArray(m_display.get(), m_display.root(), m_activeWindow);
    return active.empty() ? 0 : active.front();
}

void X11WindowList::sync(bool roundTripDone) {
    Display* d = m_display.get();
    if (!m_tracking)
        startTracking();
    // One round trip: every change the server made before it is now in our queue.
    if (!roundTripDone)
        XSync(d, False);
    while (XEventsQueued(d, QueuedAlready) > 0) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == PropertyNotify) {
            const Window w = e.xproperty.window;
            const Atom a = e.xproperty.atom;
            if (w == m_display.root()) {
                if (a == m_clientList)
                    m_listDirty = true;
                else if (a == m_activeWindow)
                    m_activeDirty = true;
            } else if (auto it = m_entries.find(w); it != m_entries.end()) {
                if (a == m_netWmName || a == XA_WM_NAME)
                    it->second.titleDirty = true;
                else if (a == XA_WM_CLASS)
                    it->second.classDirty = true;
            }
        } else if (e.type == ClientMessage) {
            if (e.xclient.message_type == m_wmProtocols &&
                static_cast<Atom>(e.xclient.data.l[0]) == m_netWmPing)
                m_lastPong = e.xclient.data.l[1];
        } else if (e.type == DestroyNotify) {
            const Window w = e.xdestroywindow.window;
            if (m_entries.erase(w))
                std::erase(m_order, w);
            if (w == m_active)
                m_active = 0;
        }
    }
    if (m_listDirty)
        readClientList();
    if (m_activeDirty) {
        m_active = readActive();
        m_activeDirty = false;
    }
    for (Window w : m_order) {
        Entry& entry = m_entries[w];
        if (entry.titleDirty) {
            entry.title = readTitle(w);
            entry.titleDirty = false;
        }
        if (entry.classDirty) {
            entry.className = readClass(w);
            entry.classDirty = false;
        }
    }
}

std::vector<X11WindowInfo> X11WindowList::topLevelWindows() {
    sync();
    std::vector<X11WindowInfo> result;
    result.reserve(m_order.size());
    for (Window w : m_order) {
        const Entry& entry = m_entries[w];
        result.push_back({w, entry.title, entry.className});
    }
    return result;
}

bool X11WindowList::focusIsIn(Window window) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_display.get(), &focus, &revert);
    return focusIsIn(window, focus);
}

bool X11WindowList::focusIsIn(Window window, Window focus) {
    Display* d = m_display.get();
    ErrorTrap trap(d);
    for (int depth = 0; focus > PointerRoot && depth < 32; ++depth) {
        if (focus == window)
            return true;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, focus, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        if (parent == root)
            return false;
        focus = parent;
    }
    return false;
}

Window X11WindowList::activeWindow() {
    if (!m_tracking)
        sync();
    // Asking for the focus is the round trip that brings in every earlier event too.
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_display.get(), &focus, &revert);
    sync(true);
    // Keys go where the input focus is; a window manager may call a window active while
    // the focus fell back elsewhere (after the focused window closed, say).
    return m_active && focusIsIn(m_active, focus) ? m_active : 0;
}

bool X11WindowList::activate(Window window, std::chrono::milliseconds timeout) {
    Display* d = m_display.get();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = m_activeWindow;
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2; // source: a pager-like tool acting for the user
    e.xclient.data.l[1] = CurrentTime;
    e.xclient.data.l[2] = 0;
    {
        ErrorTrap trap(d);
        XSendEvent(d, m_display.root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &e);
        if (trap.failed())
            return false;
    }
    // The window manager switches asynchronously; keys sent before it did would land in
    // the old window.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto focusAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    for (;;) {
        sync();
        // The window manager may still name a window that was just destroyed.
        if (!m_entries.count(window))
            return false;
        if (m_active == window) {
            if (focusIsIn(window))
                return true;
            // Active in the window manager's eyes, yet the focus is elsewhere: it will not
            // move it again, so give the window the focus directly.
            if (std::chrono::steady_clock::now() >= focusAt) {
                ErrorTrap trap(d);
                XSetInputFocus(d, window, RevertToParent, CurrentTime);
                trap.failed();
                focusAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
            }
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool X11WindowList::waitForClient(Window window, std::chrono::milliseconds timeout) {
    Display* d = m_display.get();
    sync(); // also selects the root's events before the answer can come
    {
        ErrorTrap trap(d);
        Atom* protocols = nullptr;
        int count = 0;
        bool pings = false;
        if (XGetWMProtocols(d, window, &protocols, &count)) {
            pings = std::find(protocols, protocols + count, m_netWmPing) != protocols + count;
            XFree(protocols);
        }
        if (trap.failed() || !pings)
            return false;
    }
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = m_wmProtocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(m_netWmPing);
    const long stamp = ++m_pingStamp;
    e.xclient.data.l[1] = stamp;
    e.xclient.data.l[2] = static_cast<long>(window);
    {
        ErrorTrap trap(d);
        XSendEvent(d, window, False, NoEventMask, &e);
        if (trap.failed())
            return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        sync();
        if (m_lastPong == stamp)
            return true;
        if (!m_entries.count(window) || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace vrx::platform::x11
