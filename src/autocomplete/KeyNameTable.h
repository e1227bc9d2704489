#pragma once

#include "autocomplete/KeyNameClass.h"
#include "autocomplete/KeyStrokeEvent.h"
#include "platform/Keyboard.h"

#include <string_view>

namespace vrx::autocomplete {

// Looks up one key name of key text (exact, case-sensitive). For KNC_KEY it fills `event`
// (virtual key, layout scan code, action and marker), for KNC_REPEAT and KNC_DELAY the
// marker; other classes leave it alone. The "_ON"/"_OFF" lock names read the lock state
// from `keyboard` now and answer KNC_NONE when the lock is already as requested.
KeyNameClass LookUpKeyName(std::string_view name, KeyStrokeEvent& event,
                           platform::Keyboard& keyboard);

} // namespace vrx::autocomplete
