/*
 * Records files whose encryption offer was dismissed as numbered values in one settings section,
 * and checks each file against that list.
 */
#include "session/SealOffer.h"

namespace vrx::app {

namespace {

constexpr std::size_t kPathLength = 4096;

std::string keyOf(std::size_t i) {
    return "Dismissed" + std::to_string(i);
}

} // namespace

bool SealOffer::dismissed(const std::string& file) const {
    for (const auto& key : settings_.keys(kSection))
        if (settings_.getString(kSection, key, "", kPathLength) == file)
            return true;
    return false;
}

bool SealOffer::shouldOffer(const std::filesystem::path& file, bool sealed) const {
    return !sealed && !file.empty() && !dismissed(file.string());
}

void SealOffer::dismiss(const std::filesystem::path& file) {
    if (file.empty() || dismissed(file.string()))
        return;
    std::size_t i = 0;
    // Fills the first empty key counting from 0: with Dismissed0 and Dismissed1 set, the file goes
    // to Dismissed2.
    while (!settings_.getString(kSection, keyOf(i), "", kPathLength).empty())
        ++i;
    settings_.writeString(kSection, keyOf(i), file.string());
}

} // namespace vrx::app
