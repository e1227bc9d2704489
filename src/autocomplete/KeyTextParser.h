#pragma once

#include "autocomplete/KeyStrokeEvent.h"
#include "platform/Keyboard.h"

#include <string_view>
#include <vector>

namespace vrx::autocomplete {

// Parses key text into key events; CKeyStrokeSender::ParseKeyText is this function on the
// sender's keyboard. Nothing is an error: whatever is not a bracketed key name is typed.
//
// Key text is UTF-8: a literal character is one code point, asked of the layout with
// Keyboard::keyScan; a byte that is not valid UTF-8 is one Windows-1252 character (see
// decodeUtf8Char). A character the layout has no key for becomes a stroke of the pseudo key
// vk::Packet carrying the code point in iScanCode, followed by the pending modifiers'
// releases like any other character. Bracketed names are ASCII and are matched bytewise.
std::vector<KeyStrokeEvent> ParseKeyText(std::string_view text, platform::Keyboard& keyboard);

} // namespace vrx::autocomplete
