// Reads arbitrary bytes as a key file, then checks that reads honour their buffer length,
// that writes keep values byte for byte, and that a write or a delete leaves every other key
// with the value it had.
#include "common/IniText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace {

using Values = std::map<std::pair<std::string, std::string>, std::string>;

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "fuzz_ini: %s\n", why.c_str());
    std::abort();
}

bool isItemPassword(const std::pair<std::string, std::string>& name) {
    return vrx::iniNameEquals(name.first, "Item") && vrx::iniNameEquals(name.second, "Password");
}

Values valuesOf(const vrx::IniText& ini) {
    Values values;
    for (const auto& s : ini.sections())
        for (const auto& k : ini.keys(s))
            values.emplace(std::pair(s, k), ini.getString(s, k, ""));
    return values;
}

// Every key other than Item/Password still reads as it did.
void checkOthersKept(const Values& before, const vrx::IniText& ini, const char* after) {
    for (const auto& [name, value] : before)
        if (!isItemPassword(name) && ini.getString(name.first, name.second, "\x01") != value)
            fail(std::string("[") + name.first + "] " + name.second + " changed by " + after);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    vrx::IniText ini(text);
    const Values before = valuesOf(ini);
    for (const auto& [name, value] : before) {
        // The buffer lengths the readers use: a flag, a user name, a path.
        for (std::size_t max : {1, 127, 259}) {
            const auto cut = ini.getString(name.first, name.second, "", max);
            if (cut.size() > max || value.compare(0, cut.size(), cut) != 0)
                fail("a read is longer than its buffer or not a prefix of the value");
        }
        (void)ini.getInt(name.first, name.second, 0);
    }
    // A value without line breaks must come back exactly after a write.
    const std::string value = text.substr(0, std::min<size_t>(size, 64));
    if (value.find_first_of("\r\n") == std::string::npos && value.find('\0') == std::string::npos) {
        ini.writeString("Item", "Password", value);
        if (ini.getString("Item", "Password", "N/A") != value)
            fail("a written value reads back differently");
        vrx::IniText reread(ini.text());
        if (reread.getString("item", "password", "N/A") != value)
            fail("a written value reads back differently from the written text");
        checkOthersKept(before, reread, "a write");
    }
    ini.deleteKey("Item", "Password");
    checkOthersKept(before, ini, "a delete");
    return 0;
}
