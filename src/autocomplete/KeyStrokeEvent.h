#pragma once

#include <cstdint>

namespace vrx::autocomplete {

// Actions of a key event.
inline constexpr std::int32_t kActionPress = 0;
inline constexpr std::int32_t kActionRelease = 1;
inline constexpr std::int32_t kActionStroke = 2; // press, then release

// Markers: what an event means besides a plain key event.
inline constexpr std::int32_t kMarkerPlain = 0;
inline constexpr std::int32_t kMarkerShiftLock = 1;
inline constexpr std::int32_t kMarkerShiftUnlock = 2;
inline constexpr std::int32_t kMarkerCtrlLock = 3;
inline constexpr std::int32_t kMarkerCtrlUnlock = 4;
inline constexpr std::int32_t kMarkerAltLock = 5;
inline constexpr std::int32_t kMarkerAltUnlock = 6;
inline constexpr std::int32_t kMarkerDelay = 7;
inline constexpr std::int32_t kMarkerRepeat = 8;
inline constexpr std::int32_t kMarkerEndRepeat = 9;

// One entry of a parsed key text.
//
// A character the keyboard layout has no key for is carried as a stroke of the pseudo key
// platform::vk::Packet whose iScanCode holds the character's whole Unicode code point; the
// sender types it with Keyboard::typeCharacter.
struct KeyStrokeEvent {
    std::uint8_t byVirtualKey = 0; // Windows virtual-key code
    std::int32_t iScanCode = 0;    // layout scan code of the key; only its low byte is sent
    std::int32_t iAction = kActionStroke;
    std::int32_t iMarker = kMarkerPlain;
    std::int32_t iCount = 0; // repeat count (marker 8) or delay in ms (marker 7)

    bool operator==(const KeyStrokeEvent&) const = default;
};

} // namespace vrx::autocomplete
