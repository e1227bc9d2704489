// `vaultrix-cli keys parse`: shows the key events a key text parses into.
#include "autocomplete/KeyTextParser.h"
#include "cli/CliOptions.h"
#include "cli/KeysSubcommands.h"
#include "platform/UsKeyboardLayout.h"

#include <cstdio>
#include <map>
#include <ostream>

namespace vrx::cli {

namespace {

const char* const kUsage =
    "Usage: vaultrix-cli keys parse [--caps-lock] [--num-lock] [--scroll-lock] [--scan] [--] "
    "TEXT\n"
    "Parses key text and prints its key events, one a line:\n"
    "  VIRTUAL-KEY ACTION MARKER COUNT [SCAN-CODE]\n"
    "virtual key in hex (0xE7: a character without a key, its code point is the scan code),\n"
    "action 0 press, 1 release, 2 stroke; marker 0 plain, 1-6 lock/unlock of Shift, Ctrl,\n"
    "Alt, 7 delay, 8 repeat, 9 end of repeat; count: repeat count or delay in ms.\n"
    "The keyboard is the US layout; lock keys are off unless named by an option\n"
    "(for the _ON/_OFF key names). --scan adds the scan code in hex.\n";

// The US layout with the lock states given on the command line. Parsing only asks the
// layout; nothing is ever sent.
class UsParseKeyboard : public platform::Keyboard {
public:
    // Lock state by virtual key. Lookups go through operator[], so any key never set reads as off.
    std::map<platform::VirtualKey, bool> locks;

    std::int16_t keyScan(char32_t character) override {
        return platform::UsKeyboardLayout::keyScan(character);
    }
    int scanCode(platform::VirtualKey key) override {
        return platform::UsKeyboardLayout::scanCode(key);
    }
    bool isLockOn(platform::VirtualKey key) override { return locks[key]; }
    // Left empty, so parsing never emits input.
    void sendKeyEvent(platform::VirtualKey, std::uint8_t, std::uint32_t) override {}
    void typeCharacter(char32_t) override {}
};

int runParse(CliContext& ctx) {
    UsParseKeyboard keyboard;
    // Takes no valued options. Everything that is not a flag is a positional.
    const CliOptions o(ctx.args, {"caps-lock", "num-lock", "scroll-lock", "scan"}, {});
    if (!o.ok()) {
        ctx.err << "vaultrix-cli keys parse: " << o.error() << "\n" << kUsage;
        return 2;
    }
    // Set before parsing, because the _ON/_OFF key names depend on isLockOn.
    keyboard.locks[platform::vk::Capital] = o.flag("caps-lock");
    keyboard.locks[platform::vk::NumLock] = o.flag("num-lock");
    keyboard.locks[platform::vk::Scroll] = o.flag("scroll-lock");
    const bool withScan = o.flag("scan");
    const std::vector<std::string>& texts = o.positionals();
    // Exactly one TEXT is required. Zero or several print only the usage and exit 2.
    if (texts.size() != 1) {
        ctx.err << kUsage;
        return 2;
    }
    for (const auto& e : autocomplete::ParseKeyText(texts.front(), keyboard)) {
        // 96 bytes hold four formatted ints plus the fixed text, and snprintf truncates rather
        // than overruns.
        char line[96];
        // One event per line. Fields 0x41, 2, 0 and 1 print as "0x41 2 0 1", with the virtual key
        // shown as at least two hex digits.
        std::snprintf(line, sizeof line, "0x%02X %d %d %d", e.byVirtualKey, e.iAction, e.iMarker,
                      e.iCount);
        ctx.out << line;
        if (withScan) {
            // Cast to unsigned to match %X.
            std::snprintf(line, sizeof line, " 0x%02X", static_cast<unsigned>(e.iScanCode));
            ctx.out << line;
        }
        ctx.out << "\n";
    }
    return 0;
}

const KeysSubcommandRegistrar kParse{
    {"parse", "print the key events of a key text", kUsage, runParse}};

} // namespace

} // namespace vrx::cli
