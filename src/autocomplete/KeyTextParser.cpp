#include "autocomplete/KeyTextParser.h"

#include "autocomplete/KeyNameTable.h"
#include "common/Utf8.h"

#include <climits>
#include <optional>

namespace vrx::autocomplete {

namespace {

namespace vk = platform::vk;

// A bracketed name's terminator must lie within this many bytes after the "<".
constexpr std::size_t kNameWindow = 19;

// The leading decimal integer of an argument, as C's atoi reads it (white space, sign,
// digits, stop at the first non-digit, 0 without digits), clamped to the int range.
std::int32_t leadingInteger(std::string_view arg) {
    std::size_t k = 0;
    while (k < arg.size() && (arg[k] == ' ' || (arg[k] >= '\t' && arg[k] <= '\r')))
        ++k;
    bool negative = false;
    if (k < arg.size() && (arg[k] == '+' || arg[k] == '-'))
        negative = arg[k++] == '-';
    long long value = 0;
    for (; k < arg.size() && arg[k] >= '0' && arg[k] <= '9'; ++k) {
        value = value * 10 + (arg[k] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<std::int32_t>(value);
}

class Parser {
public:
    Parser(std::string_view text, platform::Keyboard& keyboard)
        : text_(text), keyboard_(keyboard) {}

    std::vector<KeyStrokeEvent> run() {
        bool literal = false;
        std::size_t i = 0;
        while (i < text_.size()) {
            if (!literal && text_[i] == '<' && i != text_.size() - 1) {
                if (auto next = bracketedName(i)) {
                    i = *next;
                    literal = false;
                } else {
                    literal = true; // the "<" is typed; i stays on it
                }
                continue;
            }
            i += literalCharacter(i);
            literal = false;
        }
        return std::move(events_);
    }

private:
    // The name starting at the "<" at `at`: appends its events and returns the position after
    // it, or nothing when the "<" is to be typed as a character.
    std::optional<std::size_t> bracketedName(std::size_t at) {
        std::size_t t = at + 1;
        while (t < text_.size() && t - at <= kNameWindow && text_[t] != ' ' && text_[t] != '>')
            ++t;
        if (t >= text_.size() || t - at > kNameWindow)
            return std::nullopt;
        const bool blank = text_[t] == ' ';
        std::size_t pos = t + 1;

        KeyStrokeEvent work;
        work.iAction = kActionStroke;
        work.iMarker = kMarkerPlain;
        const KeyNameClass cls = LookUpKeyName(text_.substr(at + 1, t - at - 1), work, keyboard_);

        if (blank && cls != KNC_REPEAT && cls != KNC_DELAY) {
            // Other names ignore an argument up to the next ">".
            const auto close = text_.find('>', pos);
            if (close == std::string_view::npos)
                return std::nullopt;
            pos = close + 1;
        }
        if (cls == KNC_UNKNOWN)
            return std::nullopt;
        if (cls == KNC_KEY) {
            events_.push_back(work);
            releasePending();
            return pos;
        }

        releasePending();
        switch (cls) {
        case KNC_ALT:
            press(vk::Menu);
            alt_ = true;
            break;
        case KNC_CTRL:
            press(vk::Control);
            ctrl_ = true;
            break;
        case KNC_SHIFT:
            press(vk::Shift);
            shift_ = true;
            break;
        case KNC_CTRL_ALT:
            press(vk::Control);
            press(vk::Menu);
            ctrl_ = alt_ = true;
            break;
        case KNC_CTRL_SHIFT:
            press(vk::Control);
            press(vk::Shift);
            ctrl_ = shift_ = true;
            break;
        case KNC_ALT_SHIFT:
            press(vk::Shift);
            press(vk::Menu);
            alt_ = shift_ = true;
            break;
        case KNC_CTRL_ALT_SHIFT:
            press(vk::Control);
            press(vk::Menu);
            press(vk::Shift);
            ctrl_ = alt_ = shift_ = true;
            break;
        case KNC_REPEAT:
        case KNC_DELAY:
            if (blank) {
                // The argument runs to the next ">", or to the end of the text when there is
                // none; then the text after the blank is still parsed (and typed).
                const auto close = text_.find('>', pos);
                const auto arg = close == std::string_view::npos ? text_.substr(pos)
                                                                 : text_.substr(pos, close - pos);
                work.iCount = leadingInteger(arg);
                if (close != std::string_view::npos)
                    pos = close + 1;
                events_.push_back(work);
            }
            break;
        default: // KNC_NONE
            break;
        }
        return pos;
    }

    // Types the character at `at` and returns its length in bytes.
    std::size_t literalCharacter(std::size_t at) {
        const Utf8Char ch = decodeUtf8Char(text_, at);
        const std::int16_t answer = keyboard_.keyScan(ch.codePoint);
        if (answer == platform::kNoKey) {
            KeyStrokeEvent e;
            e.byVirtualKey = vk::Packet;
            e.iScanCode = static_cast<std::int32_t>(ch.codePoint);
            events_.push_back(e);
        } else {
            const auto key = static_cast<platform::VirtualKey>(answer & 0xFF);
            const int state = (answer >> 8) & 0xFF;
            const bool shift = state & platform::kShiftStateShift;
            const bool ctrl = state & platform::kShiftStateCtrl;
            const bool alt = state & platform::kShiftStateAlt;
            if (shift)
                press(vk::Shift);
            if (ctrl)
                press(vk::Control);
            if (alt)
                press(vk::Menu);
            KeyStrokeEvent e;
            e.byVirtualKey = key;
            e.iScanCode = keyboard_.scanCode(key);
            events_.push_back(e);
            if (alt)
                release(vk::Menu);
            if (ctrl)
                release(vk::Control);
            if (shift)
                release(vk::Shift);
        }
        releasePending();
        return ch.length;
    }

    // The six fixed modifier events.
    void press(platform::VirtualKey key) { modifier(key, kActionPress); }
    void release(platform::VirtualKey key) { modifier(key, kActionRelease); }
    void modifier(platform::VirtualKey key, std::int32_t action) {
        KeyStrokeEvent e;
        e.byVirtualKey = key;
        e.iScanCode = keyboard_.scanCode(key);
        e.iAction = action;
        events_.push_back(e);
    }

    // Releases the modifiers a modifier name pressed, in the order ALT, CTRL, SHIFT.
    void releasePending() {
        if (alt_)
            release(vk::Menu);
        if (ctrl_)
            release(vk::Control);
        if (shift_)
            release(vk::Shift);
        alt_ = ctrl_ = shift_ = false;
    }

    std::string_view text_;
    platform::Keyboard& keyboard_;
    std::vector<KeyStrokeEvent> events_;
    bool alt_ = false;
    bool ctrl_ = false;
    bool shift_ = false;
};

} // namespace

std::vector<KeyStrokeEvent> ParseKeyText(std::string_view text, platform::Keyboard& keyboard) {
    return Parser(text, keyboard).run();
}

} // namespace vrx::autocomplete
