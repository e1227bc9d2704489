#pragma once

#include "generator/SecureRandom.h"

#include <string>

namespace vrx {

// The generator's options, as the three check boxes of the dialog set them.
struct GeneratorOptions {
    bool mixedCase = false;
    bool includeNumbers = false;
    bool onlyNumbers = false;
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
    static constexpr int kMaxLength = 127;
    static constexpr int kMaxQuantity = 20;

    explicit PasswordGenerator(RandomSource& random) : random_(random) {}

    // One character: n = 10 draws from the digits, 26 / 52 / 62 from that many leading
    // characters of the letters-and-digits string; any other n behaves as 26.
    std::string GeneratePasswordChar(int n);

    // `length` characters (none when length <= 0). With "include numbers" but not "mixed
    // case" the 62-character draw is folded to lower case, so each letter weighs twice a digit.
    std::string GeneratePassword(int length, const GeneratorOptions& options);

    // The text of one "Generate": `quantity` passwords (length and quantity cut to their caps),
    // each followed by `lineBreak` when there is more than one, none after a single password.
    std::string GeneratePasswords(int length, int quantity, const GeneratorOptions& options,
                                  const std::string& lineBreak);

private:
    RandomSource& random_;
};

} // namespace vrx
