#pragma once

#include "generator/SecureRandom.h"

#include <string>

namespace vrx {

// The generator's options, as the check boxes of the dialog set them.
struct GeneratorOptions {
    bool mixedCase = false;
    bool includeNumbers = false;
    bool onlyNumbers = false;
    // Beyond the first three: symbols join the letters and digits (not with only numbers),
    // and characters that are easily mistaken for one another are never drawn.
    bool symbols = false;
    bool avoidLookAlikes = false;
};

// Random passwords from letters and/or digits.
//
// Each character is one index into a fixed alphabet, drawn uniformly from the given source
// (SecureRandom in the product; a scripted source in tests).
class PasswordGenerator {
public:
    // Lower case, upper case, then the digits 1 to 9 and 0.
    static constexpr const char* kLettersAndDigits =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
    static constexpr const char* kDigits = "1234567890";
    // Symbols that every keyboard layout types and that need no quoting in a shell word or a
    // URL's user part.
    static constexpr const char* kSymbols = "!#$%&*+-.:;=?@^_~";
    // Told apart badly in many fonts: zero and capital o, one, small L and capital i.
    static constexpr const char* kLookAlikes = "0O1lI";
    static constexpr int kMaxLength = 127;
    static constexpr int kMaxQuantity = 20;

    explicit PasswordGenerator(RandomSource& random) : random_(random) {}

    // One character: n = 10 draws from the digits, 26 / 52 / 62 from that many leading
    // characters of the letters-and-digits string; any other n behaves as 26.
    std::string GeneratePasswordChar(int n);

    // `length` characters (none when length <= 0). With "include numbers" but not "mixed
    // case" the 62-character draw is folded to lower case, so each letter weighs twice a digit.
    // With symbols or without look-alikes, each character is drawn uniformly from
    // alphabet(options) instead.
    std::string GeneratePassword(int length, const GeneratorOptions& options);

    // The characters a password with symbols or without look-alikes is drawn from.
    static std::string alphabet(const GeneratorOptions& options);

    // How hard a password of that length (cut to kMaxLength) is to guess, in bits: the
    // entropy of one drawn character (the folded draw weighs letters twice) times the length.
    static double strengthBits(int length, const GeneratorOptions& options);

    // The text of one "Generate": `quantity` passwords (length and quantity cut to their caps),
    // each followed by `lineBreak` when there is more than one, none after a single password.
    std::string GeneratePasswords(int length, int quantity, const GeneratorOptions& options,
                                  const std::string& lineBreak);

private:
    RandomSource& random_;
};

} // namespace vrx
