/*
 * Checks the US keyboard table both ways. Each printable character is looked up as a packed
 * answer, split into its key and shift byte, and turned back into a character. A fixed set of
 * characters and keys is then compared with expected answers and scan codes.
 */
#include "platform/UsKeyboardLayout.h"
#include "platform/Keyboard.h"

#include <gtest/gtest.h>

using namespace vrx::platform;

// Every printable ASCII character must come back from the key the layout names for it;
// a wrong table entry would make the recording double misreport typed text.
TEST(UsKeyboardLayout, EveryPrintableCharacterRoundTripsThroughItsKey) {
    // The range 0x20 to 0x7E is space through '~'. Tab, CR and LF are checked only against fixed
    // answers below. LF's answer 0x20D has a shift byte of 2, which the shift check here would
    // reject.
    for (char32_t c = 0x20; c < 0x7F; ++c) {
        const std::int16_t answer = UsKeyboardLayout::keyScan(c);
        ASSERT_NE(answer, kNoKey) << "char " << static_cast<int>(c);
        // The low byte is the key and the next byte is the shift state. For example, 'A' gives
        // 0x141, which is key 0x41 with shift byte 0x01.
        const auto key = static_cast<VirtualKey>(answer & 0xFF);
        const int shift = (answer >> 8) & 0xFF;
        ASSERT_TRUE(shift == 0 || shift == kShiftStateShift) << static_cast<int>(c);
        EXPECT_EQ(UsKeyboardLayout::character(key, shift != 0), c) << static_cast<int>(c);
        EXPECT_NE(UsKeyboardLayout::scanCode(key), 0) << static_cast<int>(c);
    }
}

TEST(UsKeyboardLayout, AnswersLikeWindowsForKnownKeys) {
    struct Case {
        char32_t c;
        std::int16_t answer;
    };
    for (const Case& k :
         {Case{'a', 0x41}, Case{'A', 0x141}, Case{'1', 0x31}, Case{'!', 0x131}, Case{' ', 0x20},
          Case{'\t', 0x09}, Case{'\r', 0x0D}, Case{'\n', 0x20D}, Case{'~', 0x1C0},
          Case{0xE9, kNoKey}, Case{0x7F, kNoKey}, Case{0x20AC, kNoKey}})
        EXPECT_EQ(UsKeyboardLayout::keyScan(k.c), k.answer) << static_cast<int>(k.c);
    // F1 + 11 is F12. Packet is a key with no scan code, so it gives 0.
    EXPECT_EQ(UsKeyboardLayout::scanCode(vk::Shift), 0x2A);
    EXPECT_EQ(UsKeyboardLayout::scanCode('A'), 0x1E);
    EXPECT_EQ(UsKeyboardLayout::scanCode(vk::F1 + 11), 0x58);
    EXPECT_EQ(UsKeyboardLayout::scanCode(vk::Packet), 0);
}
