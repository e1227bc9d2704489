/*
 * Formats a std::tm by walking the format one character at a time and expanding a few
 * %-conversions itself. Month names come from the fixed kMonths table, so the output does not
 * depend on the C locale. englishTimeNow converts the current time to local time and passes it to
 * the same formatter.
 */
#include "common/EnglishTime.h"

#include <cstdio>

namespace vrx {

namespace {

constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void appendNumber(std::string& out, int value, int width) {
    char buf[16];
    // Zero-pads to the width without cutting: 7 at width 2 gives "07", and 12345 at width 4 stays
    // "12345".
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    out += buf;
}

} // namespace

std::string formatEnglishTime(std::string_view format, const std::tm& t) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A % that ends the format is copied as it is.
        if (c != '%' || i + 1 == format.size()) {
            out += c;
            continue;
        }
        // Moves i onto the conversion letter, so the loop continues after it.
        switch (format[++i]) {
        case 'H':
            appendNumber(out, t.tm_hour, 2);
            break;
        case 'M':
            appendNumber(out, t.tm_min, 2);
            break;
        case 'S':
            appendNumber(out, t.tm_sec, 2);
            break;
        case 'd':
            appendNumber(out, t.tm_mday, 2);
            break;
        case 'm':
            // tm_mon counts from 0 and tm_year counts years since 1900.
            appendNumber(out, t.tm_mon + 1, 2);
            break;
        case 'Y':
            appendNumber(out, t.tm_year + 1900, 4);
            break;
        case 'b':
            out += (t.tm_mon >= 0 && t.tm_mon < 12) ? kMonths[t.tm_mon] : "???";
            break;
        case '%':
            out += '%';
            break;
        default:
            // An unknown conversion such as "%x" is copied unchanged as "%x".
            out += '%';
            out += format[i];
        }
    }
    return out;
}

std::string englishTimeNow(std::string_view format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return formatEnglishTime(format, local);
}

} // namespace vrx
