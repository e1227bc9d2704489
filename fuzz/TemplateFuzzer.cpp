// Expands arbitrary templates with arbitrary field values (template, title, user name,
// password and comments separated by 0x01), builds the key text and parses it. One segment
// per token, each a field value or a key segment; every value reaches the key text whole and
// in order; the parsed key text has well-formed events, and values without key names are
// typed exactly, each after the keys that clear the field.
#include "KeyTextChecks.h"
#include "autocomplete/AutoCompleteSequence.h"

#include <algorithm>
#include <array>
#include <cstdint>

using namespace vrx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::array<std::string_view, 5> parts{};
    for (auto& part : parts) {
        const auto end = rest.find('\x01');
        part = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    const auto& [sequence, title, user, password, comments] = parts;

    const auto segments =
        autocomplete::ExpandAutoCompleteSequence(sequence, title, user, password, comments);
    if (segments.size() !=
        static_cast<std::size_t>(std::count(sequence.begin(), sequence.end(), '>')))
        fuzz::fail("fuzz_template", "not one segment per token");
    for (const auto& s : segments)
        if (s != title && s != user && s != password && s != comments && s != "<TAB>" &&
            s != "<ENTER>" && !s.empty())
            fuzz::fail("fuzz_template", "a segment that is neither a field nor a key");

    const std::string keyText = autocomplete::BuildKeyText(segments);
    std::size_t at = 0;
    for (const auto& s : segments) {
        if (s != "<TAB>" && s != "<ENTER>") {
            static constexpr std::string_view clear = "<HOME><SHIFT><END><DELETE>";
            if (keyText.compare(at, clear.size(), clear) != 0)
                fuzz::fail("fuzz_template", "a value without the keys that clear the field");
            at += clear.size();
        }
        if (keyText.compare(at, s.size(), s) != 0)
            fuzz::fail("fuzz_template", "a segment does not reach the key text whole");
        at += s.size();
    }
    if (at != keyText.size())
        fuzz::fail("fuzz_template", "the key text holds more than its segments");

    platform::RecordingPlatform keyboard;
    const auto events = autocomplete::ParseKeyText(keyText, keyboard);
    fuzz::checkEvents("fuzz_template", events);
    // Values that are plain text type as themselves; each piece parses on its own then.
    if (std::all_of(segments.begin(), segments.end(), [](const std::string& s) {
            return s == "<TAB>" || s == "<ENTER>" || fuzz::isPlainText(s);
        })) {
        std::string expected;
        for (const auto& s : segments) {
            const std::string piece =
                s == "<TAB>" || s == "<ENTER>" ? s : "<HOME><SHIFT><END><DELETE>" + s;
            expected += fuzz::typedText(autocomplete::ParseKeyText(piece, keyboard));
        }
        if (fuzz::typedText(events) != expected)
            fuzz::fail("fuzz_template", "the key text does not type its segments in order");
    }
    return 0;
}
