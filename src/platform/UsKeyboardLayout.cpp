/*
 * Answers keyboard questions for a fixed US layout: keyScan maps a code point to a virtual key
 * plus shift bits, scanCode maps a key to its scan code, and character maps a key and shift state
 * back to a code point. keyScan and character read the same kOemKeys and kShiftedDigits tables, so
 * punctuation maps alike both ways. Input outside the tables answers kNoKey, 0 or character 0.
 */
#include "platform/UsKeyboardLayout.h"

#include "platform/Keyboard.h"

#include <array>
#include <string_view>

namespace vrx::platform {

namespace {

// One punctuation key with the character it types plain and with Shift.
struct OemKey {
    VirtualKey key;
    char plain;
    char shifted;
};

constexpr std::array<OemKey, 11> kOemKeys{{
    {vk::Oem1, ';', ':'},
    {vk::OemPlus, '=', '+'},
    {vk::OemComma, ',', '<'},
    {vk::OemMinus, '-', '_'},
    {vk::OemPeriod, '.', '>'},
    {vk::Oem2, '/', '?'},
    {vk::Oem3, '`', '~'},
    {vk::Oem4, '[', '{'},
    {vk::Oem5, '\\', '|'},
    {vk::Oem6, ']', '}'},
    {vk::Oem7, '\'', '"'},
}};

// Shifted digits 0..9.
constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";

// Packs the shift bits into the high byte and the key into the low byte, e.g. 'A' with Shift gives
// 0x0141; a key must stay below 0x100 to keep the two apart.
std::int16_t answer(VirtualKey key, int shiftBits) {
    return static_cast<std::int16_t>((shiftBits << 8) | key);
}

} // namespace

std::int16_t UsKeyboardLayout::keyScan(char32_t c) {
    if (c >= 'a' && c <= 'z')
        return answer(static_cast<VirtualKey>(c - 'a' + 'A'), 0);
    // Upper-case letters are the same key as lower case with the Shift bit.
    if (c >= 'A' && c <= 'Z')
        return answer(static_cast<VirtualKey>(c), kShiftStateShift);
    if (c >= '0' && c <= '9')
        return answer(static_cast<VirtualKey>(c), 0);
    switch (c) {
    case ' ':
        return answer(vk::Space, 0);
    case '\b':
        return answer(vk::Back, 0);
    case '\t':
        return answer(vk::Tab, 0);
    case '\r':
        return answer(vk::Return, 0);
    // '\n' is Return with the Ctrl bit, which keeps it apart from '\r'.
    case '\n':
        return answer(vk::Return, kShiftStateCtrl);
    default:
        break;
    }
    // The cast to char keeps only the low byte, so the c < 0x80 test stops code points such as
    // U+0121 from matching '!'; '@' is found at index 2 and gives key '2' with Shift, 0x0132.
    if (auto at = kShiftedDigits.find(static_cast<char>(c));
        c < 0x80 && at != std::string_view::npos)
        return answer(static_cast<VirtualKey>('0' + at), kShiftStateShift);
    for (const auto& k : kOemKeys) {
        if (c == static_cast<char32_t>(k.plain))
            return answer(k.key, 0);
        if (c == static_cast<char32_t>(k.shifted))
            return answer(k.key, kShiftStateShift);
    }
    return kNoKey;
}

int UsKeyboardLayout::scanCode(VirtualKey key) {
    // Letters in alphabetical order.
    static constexpr std::array<std::uint8_t, 26> kLetters{
        0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
        0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    static constexpr std::array<std::uint8_t, 10> kNumpad{0x52, 0x4F, 0x50, 0x51, 0x4B,
                                                          0x4C, 0x4D, 0x47, 0x48, 0x49};
    // Letters index kLetters by their offset from 'A'; digits '1' to '9' and F1 to F10 are
    // consecutive runs, e.g. '3' gives 0x02 + 2 = 0x04, while '0', F11 and F12 sit apart and are
    // handled in the switch.
    if (key >= 'A' && key <= 'Z')
        return kLetters[key - 'A'];
    if (key >= '1' && key <= '9')
        return 0x02 + (key - '1');
    if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9)
        return kNumpad[key - vk::Numpad0];
    if (key >= vk::F1 && key <= vk::F1 + 9)
        return 0x3B + (key - vk::F1);
    switch (key) {
    case '0':
        return 0x0B;
    case vk::Back:
        return 0x0E;
    case vk::Tab:
        return 0x0F;
    case vk::Return:
        return 0x1C;
    case vk::Shift:
        return 0x2A;
    case vk::Control:
        return 0x1D;
    case vk::Menu:
        return 0x38;
    case vk::Pause:
        return 0x45;
    case vk::Capital:
        return 0x3A;
    case vk::Escape:
        return 0x01;
    case vk::Space:
        return 0x39;
    case vk::Prior:
        return 0x49;
    case vk::Next:
        return 0x51;
    case vk::End:
        return 0x4F;
    case vk::Home:
        return 0x47;
    case vk::Left:
        return 0x4B;
    case vk::Up:
        return 0x48;
    case vk::Right:
        return 0x4D;
    case vk::Down:
        return 0x50;
    case vk::Snapshot:
        return 0x54;
    case vk::Insert:
        return 0x52;
    case vk::Delete:
        return 0x53;
    case vk::LWin:
        return 0x5B;
    case vk::RWin:
        return 0x5C;
    case vk::Apps:
        return 0x5D;
    case vk::F1 + 10:
        return 0x57;
    case vk::F1 + 11:
        return 0x58;
    case vk::NumLock:
        return 0x45;
    case vk::Scroll:
        return 0x46;
    case vk::Oem1:
        return 0x27;
    case vk::OemPlus:
        return 0x0D;
    case vk::OemComma:
        return 0x33;
    case vk::OemMinus:
        return 0x0C;
    case vk::OemPeriod:
        return 0x34;
    case vk::Oem2:
        return 0x35;
    case vk::Oem3:
        return 0x29;
    case vk::Oem4:
        return 0x1A;
    case vk::Oem5:
        return 0x2B;
    case vk::Oem6:
        return 0x1B;
    case vk::Oem7:
        return 0x28;
    default:
        // Keys without a scan code here answer 0.
        return 0;
    }
}

char32_t UsKeyboardLayout::character(VirtualKey key, bool shift) {
    if (key >= 'A' && key <= 'Z')
        return shift ? key : key - 'A' + 'a';
    // Shifted digits read kShiftedDigits, e.g. '2' with Shift gives '@'.
    if (key >= '0' && key <= '9')
        return shift ? kShiftedDigits[key - '0'] : key;
    if (key == vk::Space)
        return ' ';
    for (const auto& k : kOemKeys)
        if (k.key == key)
            return shift ? k.shifted : k.plain;
    // Any other key, including Back, Tab and Return, gives 0.
    return 0;
}

} // namespace vrx::platform
