/*
 * Plays a parsed list of key events into the target window. The constructor parses the text once,
 * and the setters choose the key delay, target matching and refocusing. Play walks the list and
 * expands repeat blocks, handing each event to PlayEvent, which handles delays and tracks the
 * Ctrl, Alt and Shift lock markers. PlayEvent passes keys on to SendEvent, which checks the target
 * and emits the key down and up. The lock flags live inside each Play call, so a second Play
 * starts with none held.
 */
#include "autocomplete/KeyStrokeSender.h"

#include "autocomplete/KeyTextParser.h"
#include "autocomplete/WindowFinder.h"

#include <algorithm>
#include <climits>

namespace vrx::autocomplete {

namespace vk = platform::vk;

CKeyStrokeSender::CKeyStrokeSender(std::string text, KeyStrokePlatform platform)
    : m_sText(std::move(text)), m_platform(platform) {
    ParseKeyText(m_sText);
}

CKeyStrokeSender::~CKeyStrokeSender() {
    // Key-up events go out for all three modifiers with scan code 0, whether or not they were
    // pressed.
    const std::uint32_t up = platform::kKeyEventExtendedKey | platform::kKeyEventKeyUp;
    for (const auto key : {vk::Control, vk::Menu, vk::Shift})
        m_platform.keyboard.sendKeyEvent(key, 0, up);
}

void CKeyStrokeSender::ParseKeyText(const std::string& text) {
    m_events = vrx::autocomplete::ParseKeyText(text, m_platform.keyboard);
}

void CKeyStrokeSender::SetKeyDelay(bool on, int milliseconds) {
    m_bKeyDelay = on;
    // A zero or negative value keeps the earlier delay, so SetKeyDelay(true, 0) on a new sender
    // pauses 0 ms.
    if (milliseconds > 0)
        m_nKeyDelayMs = milliseconds;
}

void CKeyStrokeSender::SetTargetTitle(const std::string& title) {
    m_pszTargetTitle = title;
}
void CKeyStrokeSender::SetTargetClass(const std::string& className) {
    m_pszTargetClass = className;
}
void CKeyStrokeSender::SetExactTitle(bool on) {
    m_bExactTitle = on;
}
void CKeyStrokeSender::SetCaseSensitive(bool on) {
    m_bCaseSensitive = on;
}
void CKeyStrokeSender::SetCheckTarget(bool on) {
    m_bCheckTarget = on;
}

void CKeyStrokeSender::SetRefocus(bool on, int seconds) {
    // Negative seconds switch refocusing off and keep the earlier wait.
    if (seconds >= 0) {
        m_bRefocus = on;
        m_nRefocusWaitSec = seconds;
    } else {
        m_bRefocus = false;
    }
}

bool CKeyStrokeSender::Play() {
    // An unset title or class reaches the finder as "".
    CWindowFinder finder(m_pszTargetTitle.value_or(""), m_pszTargetClass.value_or(""), "",
                         m_bExactTitle, true, m_bCaseSensitive, m_platform.windows);
    // This first check stops before any key when nothing matches, and it activates a matching
    // window that is not in front once, without waiting.
    if (m_bCheckTarget) {
        finder.Search();
        if (finder.matchCount() == 0)
            return false;
        if (!finder.HasForeground())
            finder.Activate();
    }
    LockFlags locks;
    for (std::size_t k = 0; k < m_events.size(); ++k) {
        const KeyStrokeEvent& event = m_events[k];
        // An end-of-repeat outside a block is skipped.
        if (event.iMarker == kMarkerEndRepeat)
            continue;
        if (event.iMarker != kMarkerRepeat) {
            if (!PlayEvent(event, finder, locks))
                return false;
            continue;
        }
        const std::int32_t times = event.iCount;
        // A count of 1, 0 or below still plays the following events once each through the normal
        // path.
        if (times <= 1)
            continue; // the following events play once, in line
        // The block runs to an end-of-repeat, a second repeat, or the end of the list.
        std::size_t end = k + 1;
        // Markers 0 to 7 continue the block; a repeat (8), an end-of-repeat (9) or the end of the
        // list ends it.
        while (end < m_events.size() && m_events[end].iMarker >= kMarkerPlain &&
               m_events[end].iMarker <= kMarkerDelay)
            ++end;
        const std::vector<KeyStrokeEvent> block(m_events.begin() + k + 1, m_events.begin() + end);
        for (std::int32_t round = 0; round < times; ++round)
            for (const auto& copy : block)
                if (!PlayEvent(copy, finder, locks))
                    return false;
        if (end == m_events.size())
            return true;
        // [REPEAT 3, "a", END_REPEAT, "b"] plays "a" three times, then k lands on END_REPEAT and
        // the loop's ++k moves on to "b".
        k = end; // the event that ended the block is not acted on
    }
    return true;
}

bool CKeyStrokeSender::PlayEvent(const KeyStrokeEvent& event, CWindowFinder& finder,
                                 LockFlags& locks) {
    // A delay never reaches SendEvent, so it gets no target check and no key-delay pause.
    if (event.iMarker == kMarkerDelay) {
        if (event.iCount > 0)
            m_platform.sleeper.sleepMs(event.iCount);
        return true;
    }
    if (event.iMarker < kMarkerPlain || event.iMarker > kMarkerAltUnlock)
        return true;
    // A lock flag changes only after its own event has been sent.
    if (!SendEvent(event, finder, locks))
        return false;
    switch (event.iMarker) {
    case kMarkerShiftLock:
        locks.shift = true;
        break;
    case kMarkerShiftUnlock:
        locks.shift = false;
        break;
    case kMarkerCtrlLock:
        locks.ctrl = true;
        break;
    case kMarkerCtrlUnlock:
        locks.ctrl = false;
        break;
    case kMarkerAltLock:
        locks.alt = true;
        break;
    case kMarkerAltUnlock:
        locks.alt = false;
        break;
    default:
        break;
    }
    return true;
}

bool CKeyStrokeSender::SendEvent(const KeyStrokeEvent& event, CWindowFinder& finder,
                                 const LockFlags& locks) {
    // The check runs before every event, so when the target disappears partway through, typing
    // stops there and Play returns false.
    if (m_bCheckTarget) {
        finder.Search();
        if (finder.matchCount() == 0)
            return false;
        if (!finder.HasForeground()) {
            if (!m_bRefocus)
                return false;
            // The seconds are widened before multiplying and clamped to INT_MAX ms, so a large
            // setting cannot overflow; 3 s waits 3000 ms.
            const long long waitMs = static_cast<long long>(m_nRefocusWaitSec) * 1000;
            m_platform.sleeper.sleepMs(static_cast<int>(std::min<long long>(waitMs, INT_MAX)));
            finder.Activate();
        }
    }

    const bool sendsNoKey = event.iMarker == kMarkerDelay || event.iMarker == kMarkerRepeat ||
                            event.iMarker == kMarkerEndRepeat;
    // A locked modifier stays down through the releases that wrap characters.
    const bool heldByLock = event.iMarker == kMarkerPlain && event.iAction == kActionRelease &&
                            ((event.byVirtualKey == vk::Control && locks.ctrl) ||
                             (event.byVirtualKey == vk::Menu && locks.alt) ||
                             (event.byVirtualKey == vk::Shift && locks.shift));
    const bool down = event.iAction == kActionPress || event.iAction == kActionStroke;
    const bool up = event.iAction == kActionRelease || event.iAction == kActionStroke;

    if (!sendsNoKey && !heldByLock) {
        // The code point goes out whole through typeCharacter on the down part; the up part adds
        // nothing.
        if (event.byVirtualKey == vk::Packet) {
            if (down)
                m_platform.keyboard.typeCharacter(static_cast<char32_t>(event.iScanCode));
        } else {
            // Only the low byte of the scan code is sent, and every key event carries the
            // extended-key flag.
            const auto scan = static_cast<std::uint8_t>(event.iScanCode & 0xFF);
            if (down)
                m_platform.keyboard.sendKeyEvent(event.byVirtualKey, scan,
                                                 platform::kKeyEventExtendedKey);
            if (up)
                m_platform.keyboard.sendKeyEvent(event.byVirtualKey, scan,
                                                 platform::kKeyEventExtendedKey |
                                                     platform::kKeyEventKeyUp);
        }
    }
    // The pause also follows releases that were held back by a lock.
    if (m_bKeyDelay)
        m_platform.sleeper.sleepMs(m_nKeyDelayMs);
    return true;
}

} // namespace vrx::autocomplete
