#pragma once

#include "common/IniFile.h"

#include <string>

namespace vrx::crypto {

// The record key configured in the settings file: section "Setting", key "RecordKey", read
// only. Missing or empty gives the built-in key; a longer value is cut to the 56 key bytes.
std::string recordKeyFromSettings(const vrx::IniFile& settings);

} // namespace vrx::crypto
