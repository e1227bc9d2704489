/*
 * Pins down the key-text language. ParseKeyText turns text into KeyStrokeEvents against a
 * RecordingPlatform whose lock states and unmapped characters each test sets, and describe renders
 * those events as short words so a whole sequence compares as one string. LookUpKeyName is checked
 * name by name against the table, and ExpandAutoCompleteSequence turns an item's sequence into one
 * segment per token. BuildKeyText joins segments back into key text that ParseKeyText then reads,
 * as the last test does end to end.
 */
#include "autocomplete/AutoCompleteSequence.h"
#include "autocomplete/KeyNameTable.h"
#include "autocomplete/KeyTextParser.h"
#include "platform/UsKeyboardLayout.h"
#include "support/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace vrx::autocomplete;
using vrx::platform::RecordingPlatform;
namespace vk = vrx::platform::vk;

namespace {

// One event as a short word: "SHIFT+"/"SHIFT-" for modifier presses and releases, a letter
// key's stroke as its lower-case letter, other strokes as the hex virtual key, characters
// without a key as "U+XXXX", and the markers by name.
std::string describe(const KeyStrokeEvent& e) {
    char buf[32];
    // Markers are checked first, so lock events print only their name even though they also carry
    // a virtual key and an action.
    switch (e.iMarker) {
    case kMarkerShiftLock:
        return "SHIFT_LOCK";
    case kMarkerShiftUnlock:
        return "SHIFT_UNLOCK";
    case kMarkerCtrlLock:
        return "CTRL_LOCK";
    case kMarkerCtrlUnlock:
        return "CTRL_UNLOCK";
    case kMarkerAltLock:
        return "ALT_LOCK";
    case kMarkerAltUnlock:
        return "ALT_UNLOCK";
    case kMarkerDelay:
        return "DELAY(" + std::to_string(e.iCount) + ")";
    case kMarkerRepeat:
        return "REPEAT(" + std::to_string(e.iCount) + ")";
    case kMarkerEndRepeat:
        return "END_REPEAT";
    default:
        break;
    }
    std::string key;
    // Packet events carry a code point in iScanCode. Each UTF-8 character gives one code point,
    // and a byte that starts no valid sequence gives one of its own, so a lone byte 0xC3 before
    // "<TAB>" prints U+00C3 09.
    if (e.byVirtualKey == vk::Packet) {
        std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(e.iScanCode));
        return buf;
    }
    // Modifiers get names and letters A to Z print in lower case, so "A" shows as "SHIFT+ a
    // SHIFT-". Anything else falls through to two hex digits, for example space 20 or Tab 09.
    if (e.byVirtualKey == vk::Shift)
        key = "SHIFT";
    else if (e.byVirtualKey == vk::Control)
        key = "CTRL";
    else if (e.byVirtualKey == vk::Menu)
        key = "ALT";
    else if (e.byVirtualKey >= 'A' && e.byVirtualKey <= 'Z')
        key = std::string(1, static_cast<char>(e.byVirtualKey - 'A' + 'a'));
    else {
        std::snprintf(buf, sizeof buf, "%02X", e.byVirtualKey);
        key = buf;
    }
    if (e.iAction == kActionPress)
        return key + "+";
    if (e.iAction == kActionRelease)
        return key + "-";
    return key;
}

// Words are joined by single spaces, so an empty list gives "", which the empty-text case expects.
std::string describe(const std::vector<KeyStrokeEvent>& events) {
    std::string out;
    for (const auto& e : events)
        out += (out.empty() ? "" : " ") + describe(e);
    return out;
}

struct ParseCase {
    std::string text;
    std::string events;
    // Sets Caps Lock on the keyboard before parsing, for the CAPSLOCK_ON and CAPSLOCK_OFF cases.
    bool capsLock = false;
};

class ParseKeyTextTest : public ::testing::TestWithParam<ParseCase> {};

// Every case builds a new keyboard, so lock state never carries over from one case to the next.
TEST_P(ParseKeyTextTest, GivesTheEventList) {
    const auto& c = GetParam();
    RecordingPlatform keyboard;
    // Lock-state names read this state as they are parsed. CAPSLOCK_ON emits the Caps Lock key
    // only when the lock is off, CAPSLOCK_OFF only when it is on, and plain CAPSLOCK emits the key
    // each time. A name that emits nothing still releases a pending modifier.
    keyboard.locks[vk::Capital] = c.capsLock;
    EXPECT_EQ(describe(ParseKeyText(c.text, keyboard)), c.events) << "text: " << c.text;
}

// Unknown or unclosed names come out as typed text, so these two appear around them in the cases
// below.
const std::string kLess = "SHIFT+ BC SHIFT-";    // a typed "<"
const std::string kGreater = "SHIFT+ BE SHIFT-"; // a typed ">"

// A modifier name stays pending until the next key and is released after it; a second
// single-modifier name first releases the pending one, and the combined names press and release in
// the fixed orders shown. Unknown or unclosed names are typed character by character, with the
// pending set wrapping only their first character. After a known name, text up to the next ">" is
// an ignored argument, so "<TAB <ENTER>a" loses ENTER. REPEAT and DELAY read a leading signed
// integer, 0 when absent, clamped to the 32-bit range; with no argument they yield nothing but
// still release pending modifiers.
INSTANTIATE_TEST_SUITE_P(
    Grammar, ParseKeyTextTest,
    ::testing::Values(
        ParseCase{"", ""}, ParseCase{"ab 1", "a b 20 31"},
        // Modifier names and the pending set.
        ParseCase{"<SHIFT>a", "SHIFT+ a SHIFT-"}, ParseCase{"A", "SHIFT+ a SHIFT-"},
        ParseCase{"<SHIFT>A", "SHIFT+ SHIFT+ a SHIFT- SHIFT-"},
        ParseCase{"<CTRL><ALT>x", "CTRL+ CTRL- ALT+ x ALT-"},
        ParseCase{"<CTRL><SHIFT><ALT>a", "CTRL+ CTRL- SHIFT+ SHIFT- ALT+ a ALT-"},
        ParseCase{"<CTRL+ALT><DELETE>", "CTRL+ ALT+ 2E ALT- CTRL-"},
        ParseCase{"<CTRL+SHIFT>a", "CTRL+ SHIFT+ a CTRL- SHIFT-"},
        ParseCase{"<ALT+SHIFT>a", "SHIFT+ ALT+ a ALT- SHIFT-"},
        ParseCase{"<CTRL+ALT+SHIFT>a", "CTRL+ ALT+ SHIFT+ a ALT- CTRL- SHIFT-"},
        ParseCase{"<CTRL+ALT><CTRL>a", "CTRL+ ALT+ ALT- CTRL- CTRL+ a CTRL-"},
        ParseCase{"abc<CTRL>", "a b c CTRL+"},
        ParseCase{"<SHIFT><SHIFT_LOCK>a", "SHIFT+ SHIFT_LOCK SHIFT- a"},
        ParseCase{"<SHIFT_LOCK>abc<SHIFT_UNLOCK>", "SHIFT_LOCK a b c SHIFT_UNLOCK"},
        ParseCase{"<CTRL_LOCK><ALT_LOCK><ALT_UNLOCK><CTRL_UNLOCK>",
                  "CTRL_LOCK ALT_LOCK ALT_UNLOCK CTRL_UNLOCK"},
        ParseCase{"<HOME><SHIFT><END><DELETE>", "24 SHIFT+ 23 SHIFT- 2E"},
        // Unknown names keep the pending set and are typed.
        ParseCase{"<SHIFT><X>", "SHIFT+ " + kLess + " SHIFT- SHIFT+ x SHIFT- " + kGreater},
        ParseCase{"<Tab>", kLess + " SHIFT+ t SHIFT- a b " + kGreater},
        ParseCase{"a<b>c", "a " + kLess + " b " + kGreater + " c"}, ParseCase{"x<TAB>y", "x 09 y"},
        ParseCase{"<>", kLess + " " + kGreater}, ParseCase{"<<TAB>", kLess + " 09"},
        ParseCase{"<", kLess}, ParseCase{"a<", "a " + kLess},
        ParseCase{"<TAB", kLess + " SHIFT+ t SHIFT- SHIFT+ a SHIFT- SHIFT+ b SHIFT-"},
        ParseCase{"<ABCDEFGHIJKLMNOPQRST>a",
                  kLess +
                      " SHIFT+ a SHIFT- SHIFT+ b SHIFT- SHIFT+ c SHIFT- SHIFT+ d SHIFT- SHIFT+ e "
                      "SHIFT- SHIFT+ f SHIFT- SHIFT+ g SHIFT- SHIFT+ h SHIFT- SHIFT+ i SHIFT- "
                      "SHIFT+ j SHIFT- SHIFT+ k SHIFT- SHIFT+ l SHIFT- SHIFT+ m SHIFT- SHIFT+ n "
                      "SHIFT- SHIFT+ o SHIFT- SHIFT+ p SHIFT- SHIFT+ q SHIFT- SHIFT+ r SHIFT- "
                      "SHIFT+ s SHIFT- SHIFT+ t SHIFT- " +
                      kGreater + " a"},
        // Arguments of other names are ignored up to the next ">".
        ParseCase{"<TAB 5>", "09"}, ParseCase{"<ENTER x y>z", "0D z"},
        ParseCase{"<TAB <ENTER>a", "09 a"},
        ParseCase{"<TAB 5", kLess + " SHIFT+ t SHIFT- SHIFT+ a SHIFT- SHIFT+ b SHIFT- 20 35"},
        ParseCase{"<FOO 5>",
                  kLess + " SHIFT+ f SHIFT- SHIFT+ o SHIFT- SHIFT+ o SHIFT- 20 35 " + kGreater},
        // REPEAT and DELAY.
        ParseCase{"<REPEAT 3>ab<END_REPEAT>", "REPEAT(3) a b END_REPEAT"},
        ParseCase{"<REPEAT>", ""}, ParseCase{"<DELAY>", ""},
        ParseCase{"<SHIFT><REPEAT>a", "SHIFT+ SHIFT- a"},
        ParseCase{"<SHIFT><DELAY 10>a", "SHIFT+ SHIFT- DELAY(10) a"},
        ParseCase{"<DELAY 250>", "DELAY(250)"}, ParseCase{"<DELAY  -7x>", "DELAY(-7)"},
        ParseCase{"<REPEAT +12 >", "REPEAT(12)"}, ParseCase{"<REPEAT abc>", "REPEAT(0)"},
        ParseCase{"<REPEAT >", "REPEAT(0)"},
        ParseCase{"<REPEAT 99999999999>", "REPEAT(2147483647)"},
        ParseCase{"<DELAY -99999999999>", "DELAY(-2147483648)"},
        ParseCase{"<REPEAT 2<TAB>a", "REPEAT(2) a"}, ParseCase{"<REPEAT 3", "REPEAT(3) 33"},
        ParseCase{"<DELAY 5 x", "DELAY(5) 35 20 x"},
        // Lock-state names read the lock when parsed; they still release pending modifiers.
        ParseCase{"<CAPSLOCK_ON>", "14", false}, ParseCase{"<CAPSLOCK_ON>", "", true},
        ParseCase{"<CAPSLOCK_OFF>", "", false}, ParseCase{"<CAPSLOCK_OFF>", "14", true},
        ParseCase{"<SHIFT><CAPSLOCK_ON>a", "SHIFT+ SHIFT- a", true},
        ParseCase{"<CAPSLOCK><CAPSLOCK>", "14 14", true},
        // Characters beyond the key text's ASCII: one code point each.
        ParseCase{"\xC3\xA9", "U+00E9"}, ParseCase{"<SHIFT>\xE2\x82\xAC", "SHIFT+ U+20AC SHIFT-"},
        ParseCase{"\xE9<TAB>", "U+00E9 09"}, ParseCase{"\x80", "U+20AC"},
        ParseCase{"\xC3<TAB>", "U+00C3 09"}, ParseCase{"\n\t", "CTRL+ 0D CTRL- 09"}));

// Every event, including modifier presses and the SHIFT_LOCK marker, must carry the scan code
// UsKeyboardLayout gives for its virtual key.
TEST(ParseKeyText, SetsLayoutScanCodes) {
    RecordingPlatform keyboard;
    for (const auto& e : ParseKeyText("<CTRL+ALT>A<F12><NUMPAD7><SHIFT_LOCK>", keyboard))
        EXPECT_EQ(e.iScanCode, vrx::platform::UsKeyboardLayout::scanCode(e.byVirtualKey))
            << describe(e);
}

TEST(ParseKeyText, CharacterTheLayoutCannotTypeIsCarriedWhole) {
    RecordingPlatform keyboard;
    // Marking 'q' unmapped makes the parser carry it as a Packet event holding the code point. The
    // pending Ctrl press and release still wrap it, hence three events.
    keyboard.unmapped.insert(U'q');
    const auto events = ParseKeyText("<CTRL>q", keyboard);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1], (KeyStrokeEvent{vk::Packet, U'q', kActionStroke, kMarkerPlain, 0}));
}

struct NameCase {
    std::string name;
    KeyNameClass cls;
    int key = -1; // expected virtual key for KNC_KEY
    std::int32_t action = kActionStroke;
    std::int32_t marker = kMarkerPlain;
};

// Names resolve against the keyboard. With Num Lock on here, NUMLOCK_ON needs no key and gives
// KNC_NONE while NUMLOCK_OFF gives 0x90; Caps Lock and Scroll Lock, left unset, behave the other
// way round.
TEST(LookUpKeyName, CoversTheWholeTable) {
    std::vector<NameCase> cases = {
        {"ENTER", KNC_KEY, 0x0D},
        {"BACK", KNC_KEY, 0x08},
        {"TAB", KNC_KEY, 0x09},
        {"SHIFT", KNC_SHIFT},
        {"CTRL", KNC_CTRL},
        {"ALT", KNC_ALT},
        {"CTRL+ALT", KNC_CTRL_ALT},
        {"CTRL+SHIFT", KNC_CTRL_SHIFT},
        {"CTRL+ALT+SHIFT", KNC_CTRL_ALT_SHIFT},
        {"ALT+SHIFT", KNC_ALT_SHIFT},
        {"CTRL_LOCK", KNC_KEY, 0x11, kActionPress, kMarkerCtrlLock},
        {"CTRL_UNLOCK", KNC_KEY, 0x11, kActionRelease, kMarkerCtrlUnlock},
        {"ALT_LOCK", KNC_KEY, 0x12, kActionPress, kMarkerAltLock},
        {"ALT_UNLOCK", KNC_KEY, 0x12, kActionRelease, kMarkerAltUnlock},
        {"SHIFT_LOCK", KNC_KEY, 0x10, kActionPress, kMarkerShiftLock},
        {"SHIFT_UNLOCK", KNC_KEY, 0x10, kActionRelease, kMarkerShiftUnlock},
        {"PAUSE", KNC_KEY, 0x13},
        {"CAPSLOCK", KNC_KEY, 0x14},
        {"CAPSLOCK_ON", KNC_KEY, 0x14},
        {"CAPSLOCK_OFF", KNC_NONE},
        {"ESC", KNC_KEY, 0x1B},
        {"PAGEUP", KNC_KEY, 0x21},
        {"PAGEDOWN", KNC_KEY, 0x22},
        {"END", KNC_KEY, 0x23},
        {"HOME", KNC_KEY, 0x24},
        {"LEFT", KNC_KEY, 0x25},
        {"UP", KNC_KEY, 0x26},
        {"RIGHT", KNC_KEY, 0x27},
        {"DOWN", KNC_KEY, 0x28},
        {"PRINTSCRN", KNC_KEY, 0x2C},
        {"INSERT", KNC_KEY, 0x2D},
        {"DELETE", KNC_KEY, 0x2E},
        {"LWIN", KNC_KEY, 0x5B},
        {"RWIN", KNC_KEY, 0x5C},
        {"APPS", KNC_KEY, 0x5D},
        {"NUMLOCK", KNC_KEY, 0x90},
        {"NUMLOCK_ON", KNC_NONE}, // Num Lock is on in this fixture
        {"NUMLOCK_OFF", KNC_KEY, 0x90},
        {"SCROLLLOCK", KNC_KEY, 0x91},
        {"SCROLLLOCK_ON", KNC_KEY, 0x91},
        {"SCROLLLOCK_OFF", KNC_NONE},
        {"REPEAT", KNC_REPEAT, -1, kActionStroke, kMarkerRepeat},
        {"DELAY", KNC_DELAY, -1, kActionStroke, kMarkerDelay},
        {"END_REPEAT", KNC_KEY, 0, kActionStroke, kMarkerEndRepeat},
        // Not names: matching is exact and case-sensitive.
        {"", KNC_UNKNOWN},
        {"tab", KNC_UNKNOWN},
        {"Tab", KNC_UNKNOWN},
        {"ENTER ", KNC_UNKNOWN},
        {"F0", KNC_UNKNOWN},
        {"F13", KNC_UNKNOWN},
        {"F01", KNC_UNKNOWN},
        {"NUMPAD10", KNC_UNKNOWN},
        {"NUMPAD", KNC_UNKNOWN},
        {"SHIFT+CTRL", KNC_UNKNOWN},
        {"CTRL+ALT+DEL", KNC_UNKNOWN},
        {"CAPSLOCK_on", KNC_UNKNOWN},
        {"BACKSPACE", KNC_UNKNOWN},
    };
    // NUMPAD0 to NUMPAD9 map upward from 0x60 and F1 to F12 upward from 0x70, so F12 is 0x70 + 11
    // = 0x7B.
    for (int n = 0; n <= 9; ++n)
        cases.push_back({"NUMPAD" + std::to_string(n), KNC_KEY, 0x60 + n});
    for (int n = 1; n <= 12; ++n)
        cases.push_back({"F" + std::to_string(n), KNC_KEY, 0x70 + n - 1});

    RecordingPlatform keyboard;
    keyboard.locks[vk::NumLock] = true;
    for (const auto& c : cases) {
        // A default event and its copy show whether a lookup wrote anything. REPEAT and DELAY set
        // their marker, key names fill key and action, and every other class must leave the event
        // untouched.
        KeyStrokeEvent work;
        const KeyStrokeEvent before = work;
        EXPECT_EQ(LookUpKeyName(c.name, work, keyboard), c.cls) << c.name;
        if (c.cls == KNC_KEY) {
            EXPECT_EQ(work.byVirtualKey, c.key) << c.name;
            EXPECT_EQ(work.iAction, c.action) << c.name;
        } else if (c.cls != KNC_REPEAT && c.cls != KNC_DELAY) {
            EXPECT_EQ(work, before) << c.name << ": only key names fill the event";
        }
        EXPECT_EQ(work.iMarker, c.marker) << c.name;
    }
}

// Home, Shift+End and Delete select from the start of a field to its end and remove it;
// BuildKeyText puts this before each value.
const std::string kClear = "<HOME><SHIFT><END><DELETE>";

struct ExpandCase {
    std::string sequence;
    std::vector<std::string> segments;
};

// Each ">" closes a token holding everything since the previous one, and only a token that starts
// with "<" and names a field or key counts. Field names match without regard to case and give the
// item value verbatim, the key names shown come back in upper case, and any other token gives "".
// So "abc<TAB>" yields one empty segment, and a trailing part with no ">" yields none.
TEST(ExpandAutoCompleteSequence, GivesOneSegmentPerToken) {
    const ExpandCase cases[] = {
        {"<UserName><TAB><Password><Enter>", {"bob", "<TAB>", "p<TAB>w", "<ENTER>"}},
        {"<username><tab><PASSWORD><enter>", {"bob", "<TAB>", "p<TAB>w", "<ENTER>"}},
        {"<ItemTitle><Comments>", {"Mail", "line1\nline2"}},
        {"<itemtitle><CoMmEnTs>", {"Mail", "line1\nline2"}},
        {"abc<TAB>", {""}},
        {" <TAB>", {""}},
        {"<TAB>tail", {"<TAB>"}},
        {"<UserName", {}},
        {"N/A", {}},
        {"", {}},
        {"<Foo><Password>", {"", "p<TAB>w"}},
        {"<<TAB>", {""}},
        {">>", {"", ""}},
        {"<User Name>", {""}},
        {"<Enter><Enter>", {"<ENTER>", "<ENTER>"}},
    };
    // The values are, in order, the title, user name, password and comments that the tokens name.
    for (const auto& c : cases)
        EXPECT_EQ(ExpandAutoCompleteSequence(c.sequence, "Mail", "bob", "p<TAB>w", "line1\nline2"),
                  c.segments)
            << c.sequence;
}

// Segments that are upper-case key tokens pass through unchanged. Every other segment, even
// "<tab>" in lower case or an empty one, gets kClear in front, and no segments give an empty text.
TEST(BuildKeyText, ClearsTheFieldBeforeEveryValue) {
    EXPECT_EQ(BuildKeyText({"bob", "<TAB>", "pw", "<ENTER>"}),
              kClear + "bob<TAB>" + kClear + "pw<ENTER>");
    EXPECT_EQ(BuildKeyText({""}), kClear);
    EXPECT_EQ(BuildKeyText({}), "");
    EXPECT_EQ(BuildKeyText({"<tab>", "<Enter>"}), kClear + "<tab>" + kClear + "<Enter>");
}

// The whole path of the default sequence: Home, Shift+End, Delete and the user name, Tab,
// the same for the password, Enter; a name inside a value acts as a key.
TEST(AutoCompleteSequence, DefaultSequenceParsesToTheFieldReplacingKeys) {
    RecordingPlatform keyboard;
    const auto text = BuildKeyText(
        ExpandAutoCompleteSequence("<UserName><TAB><Password><Enter>", "t", "ab", "x<TAB>y", ""));
    // The password's own "<TAB>" becomes key 09 between x and y, and the unused title and comments
    // add nothing.
    EXPECT_EQ(describe(ParseKeyText(text, keyboard)),
              "24 SHIFT+ 23 SHIFT- 2E a b 09 24 SHIFT+ 23 SHIFT- 2E x 09 y 0D");
}

} // namespace
