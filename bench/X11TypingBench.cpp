// What the target check costs while typing: the hot key's flow types with a 1 ms pause
// after every key event and searches the top-level windows before each one. The same
// 500 characters are typed with the check on and off, with 30 other windows open; the
// counter check_vs_unchecked is the ratio of the two times (goal: at most 1.10).
// Needs an X display with a window manager: run it through bench/bench_x11_typing.sh.
#include <benchmark/benchmark.h>

#include "autocomplete/KeyStrokeSender.h"
#include "platform/SystemSleeper.h"
#include "platform/x11/X11Platform.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

namespace {

constexpr int kOtherWindows = 30;
const char* const kTargetTitle = "Typing benchmark target";

// 500 characters of the US layout, a third of them shifted; nothing needs a remapped key.
std::string benchText() {
    const std::string pattern = "The quick brown Fox jumps over the lazy Dog, 0123456789; "
                                "Pack MY box with FIVE dozen liquor jugs! ";
    std::string text;
    while (text.size() < 500)
        text += pattern;
    text.resize(500);
    return text;
}

// The windows of the run: a target that takes the keys and ignores them, and the others.
struct Desktop {
    Display* display = nullptr;
    Window target = 0;
    std::vector<Window> others;

    Desktop() {
        display = XOpenDisplay(nullptr);
        if (!display)
            return;
        auto make = [&](const std::string& title) {
            Window w =
                XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 300, 80, 0, 0, 0);
            XStoreName(display, w, title.c_str());
            XMapWindow(display, w);
            return w;
        };
        for (int i = 0; i < kOtherWindows; ++i)
            others.push_back(make("Other window " + std::to_string(i + 1)));
        target = make(kTargetTitle);
        XSync(display, False);
    }
    ~Desktop() {
        if (display)
            XCloseDisplay(display);
    }
};

Desktop* gDesktop = nullptr;
std::unique_ptr<vrx::platform::X11Platform> gX11;
double gUncheckedSeconds = 0;

bool ready(benchmark::State& state) {
    if (!gX11) {
        state.SkipWithError("no X display (run bench/bench_x11_typing.sh)");
        return false;
    }
    return true;
}

double typeOnce(bool check) {
    vrx::platform::SystemSleeper sleeper;
    const auto start = std::chrono::steady_clock::now();
    {
        vrx::autocomplete::CKeyStrokeSender sender(benchText(), {*gX11, *gX11, sleeper});
        // As the hot key's flow configures it, with the check on or off.
        sender.SetCheckTarget(check);
        sender.SetCaseSensitive(true);
        sender.SetExactTitle(true);
        sender.SetKeyDelay(true, 1);
        sender.SetRefocus(true, 1);
        sender.SetTargetClass("");
        sender.SetTargetTitle(kTargetTitle);
        if (!sender.Play())
            std::cerr << "typing stopped early\n";
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_TypeUnchecked(benchmark::State& state) {
    if (!ready(state))
        return;
    double total = 0;
    for (auto _ : state) {
        const double s = typeOnce(false);
        state.SetIterationTime(s);
        total += s;
    }
    gUncheckedSeconds = total / static_cast<double>(state.iterations());
}

void BM_TypeChecked(benchmark::State& state) {
    if (!ready(state))
        return;
    double total = 0;
    for (auto _ : state) {
        const double s = typeOnce(true);
        state.SetIterationTime(s);
        total += s;
    }
    const double checked = total / static_cast<double>(state.iterations());
    if (gUncheckedSeconds > 0)
        state.counters["check_vs_unchecked"] = checked / gUncheckedSeconds;
    state.counters["windows"] = kOtherWindows + 1;
}

BENCHMARK(BM_TypeUnchecked)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeChecked)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (std::getenv("DISPLAY")) {
        gDesktop = new Desktop;
        try {
            gX11 = std::make_unique<vrx::platform::X11Platform>();
            // Wait until the window manager lists every window, then put the target in front.
            for (int i = 0; i < 500; ++i) {
                if (gX11->topLevelWindows().size() >= kOtherWindows + 1)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            gX11->setForegroundWindow(gDesktop->target);
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            gX11.reset();
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    gX11.reset();
    delete gDesktop;
    benchmark::Shutdown();
    return 0;
}
