#pragma once

#include "platform/Keyboard.h"
#include "platform/Sleeper.h"
#include "platform/WindowSystem.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vrx::platform {

// One thing the code under test did to the platform.
struct RecordedEvent {
    enum class Kind { KeyDown, KeyUp, Character, Sleep, Activate };
    Kind kind{};
    VirtualKey key = 0;        // KeyDown, KeyUp
    std::uint8_t scanCode = 0; // KeyDown, KeyUp
    std::uint32_t flags = 0;   // KeyDown, KeyUp: as passed to sendKeyEvent
    char32_t character = 0;    // Character
    int milliseconds = 0;      // Sleep
    WindowHandle window = 0;   // Activate

    bool operator==(const RecordedEvent&) const = default;
};

// A window of the fake desktop.
struct FakeWindow {
    WindowHandle handle = kNoWindow;
    std::string title;
    std::string className;
    std::vector<std::string> childTexts;
};

// Test double of the keyboard, the window system and sleeping: a scripted desktop of
// windows with a foreground window, the US layout (UsKeyboardLayout) with lock states, and a
// record of every key event, typed character, sleep and activation. Nothing really sleeps.
class RecordingPlatform : public Keyboard, public WindowSystem, public Sleeper {
public:
    // The scripted world; tests change it directly, also from onEvent.
    std::vector<FakeWindow> windows;
    WindowHandle foreground = kNoWindow;
    std::map<VirtualKey, bool> locks; // toggle state of vk::Capital, vk::NumLock, vk::Scroll
    std::set<char32_t> unmapped;      // characters the layout answers kNoKey for, beyond US

    std::vector<RecordedEvent> events;
    int windowListings = 0; // calls of topLevelWindows()

    // Called after each recorded event, e.g. to close or switch windows in the middle.
    std::function<void(RecordingPlatform&, const RecordedEvent&)> onEvent;

    // Convenience for the world.
    void addWindow(WindowHandle handle, std::string title, std::string className = {},
                   std::vector<std::string> childTexts = {});
    void removeWindow(WindowHandle handle);

    // Replays the key events on a US keyboard and returns what a text field would show:
    // characters (with Shift held, shifted), typeCharacter() characters, and "[XX]" (hex
    // virtual key) for each key-down of a key that types nothing. Keys pressed while Ctrl or
    // Alt is held type nothing and show as "[XX]" too.
    std::string typedText() const;

    // Keyboard
    std::int16_t keyScan(char32_t character) override;
    int scanCode(VirtualKey key) override;
    bool isLockOn(VirtualKey key) override;
    void sendKeyEvent(VirtualKey key, std::uint8_t scanCode, std::uint32_t flags) override;
    void typeCharacter(char32_t character) override;

    // WindowSystem
    WindowHandle foregroundWindow() override;
    bool setForegroundWindow(WindowHandle window) override;
    std::vector<WindowHandle> topLevelWindows() override;
    std::string windowText(WindowHandle window) override;
    std::string windowClassName(WindowHandle window) override;
    std::vector<std::string> childWindowTexts(WindowHandle window) override;

    // Sleeper
    void sleepMs(int milliseconds) override;

private:
    const FakeWindow* find(WindowHandle handle) const;
    void record(const RecordedEvent& event);
};

} // namespace vrx::platform
