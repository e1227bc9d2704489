#pragma once

namespace vrx::autocomplete {

// What looking up one key name gives.
enum KeyNameClass {
    KNC_UNKNOWN = 0,        // not a key name
    KNC_NONE = 1,           // lock already in the requested state; nothing to send
    KNC_KEY = 2,            // send the event the lookup filled in
    KNC_ALT = 3,            // "ALT"
    KNC_CTRL = 4,           // "CTRL"
    KNC_SHIFT = 5,          // "SHIFT"
    KNC_CTRL_ALT = 6,       // "CTRL+ALT"
    KNC_CTRL_SHIFT = 7,     // "CTRL+SHIFT"
    KNC_ALT_SHIFT = 8,      // "ALT+SHIFT"
    KNC_CTRL_ALT_SHIFT = 9, // "CTRL+ALT+SHIFT"
    KNC_REPEAT = 10,        // "REPEAT"
    KNC_DELAY = 11,         // "DELAY"
};

} // namespace vrx::autocomplete
