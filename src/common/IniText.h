#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vrx {

// Private-profile key file held in memory: "[Section]" lines and "Key=Value" lines.
//
// Section and key names match without regard to ASCII letter case. Values are kept byte for
// byte: nothing is trimmed and quotes are not stripped, because masked passwords may start or
// end with blanks and double quotes. The text ends at its first zero byte (decrypted records
// carry zero padding). Lines written anew end in CR LF.
class IniText {
public:
    IniText() = default;
    explicit IniText(std::string_view text);

    // The value of Key in Section, cut to maxLength characters; defaultValue (also cut) when
    // the section or key is missing.
    std::string getString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::size_t maxLength = 65535) const;

    // Leading blanks, an optional sign and the digits up to the first non-digit; 0 when there
    // are none. defaultValue when the key is missing.
    int getInt(std::string_view section, std::string_view key, int defaultValue) const;

    bool hasKey(std::string_view section, std::string_view key) const;

    // Replaces the value in place when the key exists, else adds the key at the end of the
    // section, else adds the section at the end. Every other line keeps its bytes and order.
    void writeString(std::string_view section, std::string_view key, std::string_view value);

    // Adds the section with these keys at the end, as writeString would add them one by one to
    // a text without that section, in one pass (a record is written whole). The key names must
    // differ without regard to case.
    using KeyValue = std::pair<std::string_view, std::string_view>;
    void appendSection(std::string_view section, const std::vector<KeyValue>& keys);

    // Returns false when there was no such key.
    bool deleteKey(std::string_view section, std::string_view key);

    // Key names of a section in file order (first occurrence of each).
    std::vector<std::string> keys(std::string_view section) const;
    std::vector<std::string> sections() const;

    const std::string& text() const { return text_; }

private:
    struct Line {
        std::size_t begin; // offset of the line in text_
        std::size_t end;   // offset of its terminator (or text end)
        std::size_t next;  // offset of the following line
    };
    std::vector<Line> lines() const;
    std::string_view lineText(const Line& l) const;
    // Index range [first, last) of the key lines of the first section named `section`;
    // first == npos when the section is missing.
    bool findSection(const std::vector<Line>& ls, std::string_view section, std::size_t& header,
                     std::size_t& endLine) const;
    bool findKey(const std::vector<Line>& ls, std::string_view section, std::string_view key,
                 std::size_t& index) const;

    std::string text_;
};

// Case-insensitive ASCII comparison as used for section and key names.
bool iniNameEquals(std::string_view a, std::string_view b);

} // namespace vrx
