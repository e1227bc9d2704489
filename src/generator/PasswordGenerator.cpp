/*
 * Builds random passwords one character at a time from the RandomSource it is given. With symbols
 * or avoidLookAlikes set, each character is drawn uniformly from the string alphabet() builds;
 * otherwise drawSize picks how many leading characters GeneratePasswordChar draws from, and
 * GeneratePassword may fold the result to lower case. strengthBits follows the same two paths to
 * give the entropy of the chosen options.
 */
#include "generator/PasswordGenerator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>

namespace vrx {

std::string PasswordGenerator::GeneratePasswordChar(int n) {
    if (n == 10)
        return std::string(1, kDigits[random_.below(10)]);
    if (n != 52 && n != 62)
        n = 26;
    return std::string(1, kLettersAndDigits[random_.below(static_cast<std::uint32_t>(n))]);
}

namespace {

bool usesAlphabet(const GeneratorOptions& options) {
    return options.symbols || options.avoidLookAlikes;
}

// The size of the leading part of the letters-and-digits string the first three options draw
// from (10 means the digits).
int drawSize(const GeneratorOptions& options) {
    // Later options override earlier ones, so onlyNumbers wins over the rest and includeNumbers
    // gives 62 even without mixedCase.
    int n = 26;
    if (options.mixedCase)
        n = 52;
    if (options.includeNumbers)
        n = 62;
    if (options.onlyNumbers)
        n = 10;
    return n;
}

} // namespace

std::string PasswordGenerator::alphabet(const GeneratorOptions& options) {
    std::string chars;
    if (options.onlyNumbers) {
        chars = kDigits;
    } else {
        chars.assign(kLettersAndDigits, 26);
        if (options.mixedCase)
            chars.append(kLettersAndDigits + 26, 26);
        if (options.includeNumbers)
            chars += kDigits;
        if (options.symbols)
            chars += kSymbols;
    }
    // Applied after the symbols are added; every option but onlyNumbers gives 79 characters less
    // the 5 look-alikes, 74.
    if (options.avoidLookAlikes)
        std::erase_if(chars, [](char c) { return std::strchr(kLookAlikes, c) != nullptr; });
    return chars;
}

double PasswordGenerator::strengthBits(int length, const GeneratorOptions& options) {
    length = std::clamp(length, 0, kMaxLength);
    if (usesAlphabet(options))
        return length * std::log2(static_cast<double>(alphabet(options).size()));
    // The first three options draw n characters uniformly, then may fold them to lower case.
    const int n = drawSize(options);
    const char* chars = n == 10 ? kDigits : kLettersAndDigits;
    // With includeNumbers alone, 62 draws fold to 26 lower-case letters of weight 2 and 10 digits
    // of weight 1, so one character carries about 5.12 bits, a little under log2(36) ≈ 5.17.
    const bool fold = options.includeNumbers && !options.mixedCase && !options.onlyNumbers;
    std::map<char, int> weight;
    for (int i = 0; i < n; ++i)
        ++weight[fold ? static_cast<char>(std::tolower(static_cast<unsigned char>(chars[i])))
                      : chars[i]];
    double perChar = 0;
    for (const auto& [c, w] : weight) {
        const double p = static_cast<double>(w) / n;
        perChar -= p * std::log2(p);
    }
    return length * perChar;
}

std::string PasswordGenerator::GeneratePassword(int length, const GeneratorOptions& options) {
    if (usesAlphabet(options)) {
        const std::string chars = alphabet(options);
        std::string password;
        for (int i = 0; i < length; ++i)
            password += chars[random_.below(static_cast<std::uint32_t>(chars.size()))];
        return password;
    }
    const int n = drawSize(options);
    std::string password;
    for (int i = 0; i < length; ++i)
        password += GeneratePasswordChar(n);
    // The fold follows the draw, so an upper-case letter drawn from the 62 counts as its
    // lower-case letter; this is why strengthBits weighs letters twice.
    if (options.includeNumbers && !options.mixedCase)
        std::transform(password.begin(), password.end(), password.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return password;
}

std::string PasswordGenerator::GeneratePasswords(int length, int quantity,
                                                 const GeneratorOptions& options,
                                                 const std::string& lineBreak) {
    length = std::min(length, kMaxLength);
    quantity = std::min(quantity, kMaxQuantity);
    std::string out;
    for (int i = 0; i < quantity; ++i) {
        out += GeneratePassword(length, options);
        // With two or more, every password including the last ends with lineBreak; a quantity of
        // zero or less gives empty text.
        if (quantity > 1)
            out += lineBreak;
    }
    return out;
}

} // namespace vrx
