#include "generator/PasswordGenerator.h"

#include <algorithm>
#include <cctype>

namespace vrx {

std::string PasswordGenerator::GeneratePasswordChar(int n) {
    if (n == 10)
        return std::string(1, kDigits[random_.below(10)]);
    if (n != 52 && n != 62)
        n = 26;
    return std::string(1, kLettersAndDigits[random_.below(static_cast<std::uint32_t>(n))]);
}

std::string PasswordGenerator::GeneratePassword(int length, const GeneratorOptions& options) {
    int n = 26;
    if (options.mixedCase)
        n = 52;
    if (options.includeNumbers)
        n = 62;
    if (options.onlyNumbers)
        n = 10;
    std::string password;
    for (int i = 0; i < length; ++i)
        password += GeneratePasswordChar(n);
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
        if (quantity > 1)
            out += lineBreak;
    }
    return out;
}

} // namespace vrx
