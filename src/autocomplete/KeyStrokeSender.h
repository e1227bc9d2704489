#pragma once

#include "autocomplete/KeyStrokeEvent.h"
#include "platform/Keyboard.h"
#include "platform/Sleeper.h"
#include "platform/WindowSystem.h"

#include <optional>
#include <string>
#include <vector>

namespace vrx::autocomplete {

class CWindowFinder;

// The platform services a sender types through.
struct KeyStrokePlatform {
    platform::Keyboard& keyboard;
    platform::WindowSystem& windows;
    platform::Sleeper& sleeper;
};

// Sends key text as synthetic key events to the target window. With the target check on, it
// checks before every key event that a window with the target's title (and class) exists
// and has the foreground; when another window has taken it, it waits and brings the target
// back (refocus) or stops. Made, configured, played once and destroyed by one auto-fill.
//
// The destructor always releases Ctrl, Alt and Shift, so modifiers held by a lock name or a
// modifier name at the end of the text, or by a Play that stopped early, never stay down.
class CKeyStrokeSender {
public:
    // Stores the text and parses it with the keyboard's layout and lock states of now.
    CKeyStrokeSender(std::string text, KeyStrokePlatform platform);
    virtual ~CKeyStrokeSender();
    CKeyStrokeSender(const CKeyStrokeSender&) = delete;
    CKeyStrokeSender& operator=(const CKeyStrokeSender&) = delete;

    // Re-fills the event list from `text`.
    void ParseKeyText(const std::string& text);

    // Pause after every key event; the milliseconds are only taken when greater than 0.
    void SetKeyDelay(bool on, int milliseconds);
    // The target's title and class ("" = any class). Copies are kept, so the caller need not
    // keep the strings alive; not set means no filter.
    void SetTargetTitle(const std::string& title);
    void SetTargetClass(const std::string& className);
    void SetExactTitle(bool on);
    void SetCaseSensitive(bool on);
    void SetCheckTarget(bool on);
    // Negative seconds turn refocusing off.
    void SetRefocus(bool on, int seconds);

    // Plays the event list; false when it stopped early (target gone, or not in front with
    // refocusing off).
    bool Play();

    const std::string& text() const { return m_sText; }
    const std::vector<KeyStrokeEvent>& events() const { return m_events; }

private:
    struct LockFlags {
        bool ctrl = false;
        bool alt = false;
        bool shift = false;
    };

    // Acts on one event with marker 0 to 7; false when typing must stop.
    bool PlayEvent(const KeyStrokeEvent& event, CWindowFinder& finder, LockFlags& locks);
    bool SendEvent(const KeyStrokeEvent& event, CWindowFinder& finder, const LockFlags& locks);

    std::string m_sText;
    std::optional<std::string> m_pszTargetTitle;
    std::optional<std::string> m_pszTargetClass;
    bool m_bKeyDelay = false;
    bool m_bCheckTarget = false;
    bool m_bExactTitle = false;
    bool m_bCaseSensitive = false;
    bool m_bRefocus = false;
    int m_nKeyDelayMs = 0;
    int m_nRefocusWaitSec = 0;
    std::vector<KeyStrokeEvent> m_events;
    KeyStrokePlatform m_platform;
};

} // namespace vrx::autocomplete
