#pragma once

#include "common/IniFile.h"

#include <filesystem>

namespace vrx::app {

// Which open files the main window offers to encrypt: every file in the older form, until it
// is converted or the user dismisses the offer for that file. Dismissed files are listed in
// setting.set, section "Encryption Offer", as values "Dismissed0", "Dismissed1"... (values,
// since a path may hold characters a key cannot).
class SealOffer {
public:
    static constexpr const char* kSection = "Encryption Offer";

    explicit SealOffer(std::filesystem::path settingsFile) : settings_(std::move(settingsFile)) {}

    bool shouldOffer(const std::filesystem::path& file, bool sealed) const;
    void dismiss(const std::filesystem::path& file);

private:
    bool dismissed(const std::string& file) const;
    IniFile settings_;
};

} // namespace vrx::app
