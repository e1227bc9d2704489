// `vaultrix-cli keys type`: types key text into another window the way the hot-key flow
// does, through this system's desktop backend.
#include "autocomplete/KeyStrokeSender.h"
#include "cli/CliOptions.h"
#include "cli/KeysSubcommands.h"
#include "cli/TypingDesktop.h"
#include "platform/SystemSleeper.h"

#include <charconv>
#include <memory>
#include <ostream>

namespace vrx::cli {

namespace {

const char* const kUsage =
    "Usage: vaultrix-cli keys type --title TITLE [--exact] [--case-sensitive] [--delay MS]\n"
    "                              [--refocus SECONDS] [--] TEXT\n"
    "Types key text into the top-level window whose title contains TITLE (equals it with\n"
    "--exact; letter case counts with --case-sensitive), checking before every key that\n"
    "the window is still there and in front, as the hot key's auto-complete does.\n"
    "  --delay MS         pause after every key event (default 1)\n"
    "  --refocus SECONDS  when another window took the front, wait this long and bring the\n"
    "                     target back (default 1); a negative value stops typing instead\n"
    "Exit status: 0 all typed; 1 typing stopped early (no such window, it was closed, or\n"
    "it lost the front with refocusing off); 2 usage error; 3 no usable X display.\n";

// Parses a whole signed decimal string with any value. Range checks are left to the callers.
bool parseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// Returns 2, so callers can return its result directly.
int usageError(CliContext& ctx, const std::string& message) {
    ctx.err << "vaultrix-cli keys type: " << message << "\n" << kUsage;
    return 2;
}

int runType(CliContext& ctx) {
    const CliOptions o(ctx.args, {"exact", "case-sensitive"}, {"title", "delay", "refocus"});
    if (!o.ok())
        return usageError(ctx, o.error());
    const bool exact = o.flag("exact");
    const bool caseSensitive = o.flag("case-sensitive");
    int delayMs = 1, refocusSec = 1;
    // A delay must be 0 or more, so "-5" is refused. A delay of 0 turns the per-key pause off
    // below.
    if (const auto v = o.value("delay"); v && (!parseInt(*v, delayMs) || delayMs < 0))
        return usageError(ctx, "--delay needs milliseconds, 0 or more");
    // Any whole number is accepted here. A negative value turns refocusing off below.
    if (const auto v = o.value("refocus"); v && !parseInt(*v, refocusSec))
        return usageError(ctx, "--refocus needs a whole number of seconds");
    const std::string title = o.value("title").value_or("");
    const std::vector<std::string>& texts = o.positionals();
    // Only presence is checked, so an empty title given explicitly is accepted.
    if (!o.value("title"))
        return usageError(ctx, "--title is required");
    if (texts.size() != 1)
        return usageError(ctx, "give exactly one TEXT");

    std::string why;
    // A null result leaves its reason in why and ends with exit status 3.
    const auto desktop = openTypingDesktop(why);
    if (!desktop) {
        ctx.err << "vaultrix-cli keys type: " << why << "\n";
        return 3;
    }
    platform::SystemSleeper sleeper;
    bool complete = false;
    {
        // Configured as the hot key's auto-complete configures it.
        autocomplete::CKeyStrokeSender sender(texts.front(),
                                              {desktop->keyboard(), desktop->windows(), sleeper});
        // Makes the sender check the target window before every key event.
        sender.SetCheckTarget(true);
        sender.SetCaseSensitive(caseSensitive);
        sender.SetExactTitle(exact);
        // The flag is false for a delay of 0. For example, 25 enables a 25 ms pause.
        sender.SetKeyDelay(delayMs > 0, delayMs);
        // -1 turns refocusing off, while 0 keeps it on with a zero wait.
        sender.SetRefocus(refocusSec >= 0, refocusSec);
        sender.SetTargetClass("");
        sender.SetTargetTitle(title);
        // False means typing stopped before the end of the text.
        complete = sender.Play();
    } // the sender releases Ctrl, Alt and Shift here
    // Runs after the sender's scope closes, so the releases of Ctrl, Alt and Shift go out before
    // typing ends.
    desktop->endTyping();
    if (!complete) {
        ctx.err << "vaultrix-cli keys type: typing stopped early: no window titled \"" << title
                << "\" (any more), or it was not in front\n";
        return 1;
    }
    return 0;
}

const KeysSubcommandRegistrar kType{
    {"type", "type key text into a window, as auto-complete does", kUsage, runType}};

} // namespace

} // namespace vrx::cli
