/*
 * Checks that formatEnglishTime fills strftime-style formats, including the program's item and
 * backup formats, with English month names even under another locale.
 */
#include "common/EnglishTime.h"

#include <clocale>
#include <gtest/gtest.h>

namespace {

std::tm at(int year, int month, int day, int h, int m, int s) {
    // Takes a calendar year and a 1-based month and converts them to std::tm's years since 1900
    // and 0-based month; unset fields stay zero.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    return t;
}

TEST(EnglishTime, FormatsStoredStampsWithEnglishMonths) {
    // A non-English locale, when the machine has one, must not change the month names.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(vrx::formatEnglishTime(vrx::kItemTimeFormat, at(2026, 12, 4, 9, 5, 3)),
              "09:05:03 , Dec 04 2026");
    EXPECT_EQ(vrx::formatEnglishTime(vrx::kBackupDateFormat, at(2026, 3, 1, 0, 0, 0)),
              "-Mar-01-2026");
    EXPECT_EQ(vrx::formatEnglishTime("%H:%M, %b %d %Y", at(2027, 5, 31, 23, 59, 0)),
              "23:59, May 31 2027");
    // Restores the C locale so later tests are not affected.
    std::setlocale(LC_ALL, "C");
}

} // namespace
