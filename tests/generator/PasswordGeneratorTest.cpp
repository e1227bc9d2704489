/*
 * Tests PasswordGenerator and the random helpers behind it. ScriptedRandom takes the place of a
 * RandomSource, so each test fixes the drawn indices and reads back the bound passed on every
 * draw. This pins both the alphabet each option set uses and how indices map to characters.
 * Further cases cover length and count caps, line breaks, strengthBits, rejection sampling in
 * uniformBelow, and a statistical check that SecureRandom reaches every allowed character.
 */
#include "generator/PasswordGenerator.h"
#include "generator/SecureRandom.h"

#include <cmath>
#include <deque>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Answers below(n) with queued indices and records each n asked for.
class ScriptedRandom : public vrx::RandomSource {
public:
    explicit ScriptedRandom(std::deque<std::uint32_t> values) : values_(std::move(values)) {}
    std::uint32_t below(std::uint32_t n) override {
        bounds.push_back(n);
        // An exhausted script answers 0, which is how tests with an empty script get passwords
        // made of 'a' only.
        if (values_.empty())
            return 0;
        const auto v = values_.front();
        values_.pop_front();
        // An index at or above the bound the generator asked for means the script is wrong, so the
        // test fails loudly.
        if (v >= n)
            throw std::logic_error("scripted index out of range");
        return v;
    }
    std::vector<std::uint32_t> bounds;

private:
    std::deque<std::uint32_t> values_;
};

struct OptionCase {
    const char* name;
    vrx::GeneratorOptions options;
    std::uint32_t n;                   // the range every character is drawn from
    std::deque<std::uint32_t> indices; // drawn indices
    std::string expected;
};

TEST(PasswordGenerator, OptionsChooseAlphabetAndFolding) {
    // Indices map to a to z, then A to Z, then 1 to 9 followed by 0: with numbers, 52 gives "1"
    // and 61 gives "0". Only numbers draws from 10, where 0 gives "1", 8 gives "9" and 9 gives
    // "0".
    const std::vector<OptionCase> cases = {
        {"lower only", {false, false, false}, 26, {0, 25, 7}, "azh"},
        {"mixed case", {true, false, false}, 52, {0, 25, 26, 51}, "azAZ"},
        // Drawn from all 62, then folded: upper-case letters come out lower case.
        {"include numbers", {false, true, false}, 62, {26, 51, 52, 61, 0}, "az10a"},
        {"mixed and numbers", {true, true, false}, 62, {26, 51, 52, 61, 0}, "AZ10a"},
        {"only numbers wins", {true, true, true}, 10, {0, 8, 9}, "190"},
        {"only numbers alone", {false, false, true}, 10, {4}, "5"},
    };
    for (const auto& c : cases) {
        ScriptedRandom random(c.indices);
        vrx::PasswordGenerator gen(random);
        const auto length = static_cast<int>(c.expected.size());
        EXPECT_EQ(gen.GeneratePassword(length, c.options), c.expected) << c.name;
        // Each character must come from exactly one draw, every draw with the same bound n.
        EXPECT_EQ(random.bounds, std::vector<std::uint32_t>(c.expected.size(), c.n)) << c.name;
    }
}

TEST(PasswordGenerator, UnknownRangeActsAsLowerCase) {
    // Ranges not used above, including 0 and negatives, fall back to drawing from 26; index 25
    // gives "z".
    for (int n : {0, 7, 61, 100, -10}) {
        ScriptedRandom random({25});
        vrx::PasswordGenerator gen(random);
        EXPECT_EQ(gen.GeneratePasswordChar(n), "z") << n;
        EXPECT_EQ(random.bounds, std::vector<std::uint32_t>{26}) << n;
    }
}

TEST(PasswordGenerator, CapsAndLineBreaks) {
    struct Case {
        int length, quantity;
        std::size_t passwords, eachLength;
        bool breaks;
    };
    const Case cases[] = {
        {4, 1, 1, 4, false},     {128, 1, 1, 127, false}, // the slider's 128 gives 127
        {200, 1, 1, 127, false}, {5, 2, 2, 5, true},
        {6, 20, 20, 6, true},    {6, 25, 20, 6, true}, // quantity cut to 20
    };
    // With an empty script every character is 'a', so only lengths, counts and breaks vary.
    ScriptedRandom random({});
    vrx::PasswordGenerator gen(random);
    for (const auto& c : cases) {
        // A single password gets no break. With two or more, each password, the last included, is
        // followed by the given break.
        const auto text = gen.GeneratePasswords(c.length, c.quantity, {}, "\r\n");
        const std::string line(c.eachLength, 'a');
        std::string expected;
        for (std::size_t i = 0; i < c.passwords; ++i)
            expected += c.breaks ? line + "\r\n" : line;
        EXPECT_EQ(text, expected) << c.length << "x" << c.quantity;
    }
    // A zero or negative length gives an empty password.
    EXPECT_EQ(gen.GeneratePassword(0, {}), "");
    EXPECT_EQ(gen.GeneratePassword(-3, {}), "");
}

TEST(PasswordGenerator, StrengthIsTheEntropyOfTheDrawTimesTheLength) {
    struct Case {
        const char* name;
        int length;
        vrx::GeneratorOptions options;
        double bits;
    };
    // Worked values: 10 × log2 26 ≈ 47.0 bits. The folded case comes to about 5.12 bits, against
    // log2 36 ≈ 5.17. Symbols add 17 characters to make 43, and dropping the five look-alikes
    // takes 62 down to 57.
    const Case cases[] = {
        {"lower", 10, {}, 10 * std::log2(26.0)},
        {"mixed and numbers", 12, {true, true, false}, 12 * std::log2(62.0)},
        // 62 drawn, folded to 36: a letter has 2/62, a digit 1/62; less than log2(36).
        {"folded",
         1,
         {false, true, false},
         -(26 * (2 / 62.0) * std::log2(2 / 62.0) + 10 * (1 / 62.0) * std::log2(1 / 62.0))},
        {"only numbers", 4, {true, true, true}, 4 * std::log2(10.0)},
        {"symbols", 8, {false, false, false, true, false}, 8 * std::log2(43.0)},
        {"no look-alikes", 16, {true, true, false, false, true}, 16 * std::log2(57.0)},
        {"cut at 127", 128, {}, 127 * std::log2(26.0)},
        {"nothing", 0, {}, 0},
    };
    // The tolerance of 1e-9 means strengthBits must return the exact value, not a rounded one.
    for (const auto& c : cases)
        EXPECT_NEAR(vrx::PasswordGenerator::strengthBits(c.length, c.options), c.bits, 1e-9)
            << c.name;
}

TEST(UniformBelow, RejectsTheBiasedTopOfTheRange) {
    // 2^32 = 62 * 69273666 + 4: the four highest 32-bit values would favour indices 0..3.
    std::deque<std::uint32_t> draws = {0xFFFFFFFFu, 0xFFFFFFFCu, 0xFFFFFFFBu};
    auto draw = [&] {
        const auto v = draws.front();
        draws.pop_front();
        return v;
    };
    // 0xFFFFFFFF and 0xFFFFFFFC lie in the rejected top four and are skipped. 0xFFFFFFFB is the
    // first accepted draw, and all three draws are used up.
    EXPECT_EQ(vrx::uniformBelow(62, draw), 0xFFFFFFFBu % 62);
    EXPECT_TRUE(draws.empty());

    // A power of two wastes nothing.
    draws = {0xFFFFFFFFu};
    // 16 divides 2^32, so the first draw is taken as it is: 0xFFFFFFFF % 16 is 15.
    EXPECT_EQ(vrx::uniformBelow(16, draw), 15u);
    // A bound of zero is refused.
    EXPECT_THROW(vrx::uniformBelow(0, draw), std::invalid_argument);
}

TEST(SecureRandom, EveryAllowedCharacterAppearsAndNothingElse) {
    const std::string lower = "abcdefghijklmnopqrstuvwxyz";
    const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string digits = "0123456789";
    struct Case {
        vrx::GeneratorOptions options;
        std::string allowed;
    };
    const Case cases[] = {
        {{false, false, false}, lower},
        {{true, false, false}, lower + upper},
        {{false, true, false}, lower + digits},
        {{true, true, false}, lower + upper + digits},
        {{true, true, true}, digits},
        // Symbols and no look-alikes (0 O 1 l I); only numbers still means digits alone.
        {{false, false, false, true, false}, lower + "!#$%&*+-.:;=?@^_~"},
        {{true, true, false, true, true},
         "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789!#$%&*+-.:;=?@^_~"},
        {{false, false, true, true, true}, "23456789"},
    };
    // A real random source, so this test rests on the odds worked out below rather than on fixed
    // draws.
    vrx::SecureRandom random;
    vrx::PasswordGenerator gen(random);
    for (const auto& c : cases) {
        // 20 x 127 = 2540 characters: the chance that any one of 62 equally likely characters
        // is missing is below 1e-16.
        const auto text = gen.GeneratePasswords(127, 20, c.options, "\n");
        std::set<char> seen;
        for (char ch : text)
            if (ch != '\n')
                seen.insert(ch);
        // The set of characters seen must equal the allowed set, so both a missing character and a
        // stray one fail.
        EXPECT_EQ(seen, std::set<char>(c.allowed.begin(), c.allowed.end())) << c.allowed;
    }
}

} // namespace
