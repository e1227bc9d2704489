#pragma once

#include "common/AsciiCase.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vrx::transfer {

// The longest title or group name an import gives (what the item readers take back whole).
inline constexpr std::size_t kMaxNameLength = 127;
// The name given to an entry or group that has none.
inline constexpr const char* kUntitled = "Untitled";

// `name` made acceptable to the store's name rules: characters the rules refuse (\ / : * ? "
// < > | and control characters) become '_', the name is cut to kMaxNameLength bytes on a
// character boundary, trailing dots and blanks are dropped, and an empty result (or "." and
// "..") becomes kUntitled. A name the rules accept comes back unchanged.
std::string portableName(std::string_view name);

// `text` cut to at most `maxBytes` bytes without splitting a UTF-8 character.
std::string cutUtf8(std::string_view text, std::size_t maxBytes);

// The n-th name for a duplicate: "name (n)", the name cut so that the whole stays within
// kMaxNameLength.
std::string numberedName(std::string_view name, std::size_t n);

} // namespace vrx::transfer
