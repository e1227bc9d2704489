// Start of vaultrix up to its main window being shown, against a minimal Qt Widgets program
// that shows one window, measured in the same run (both end right after showing). Run on a
// display (bench/bench_app.sh starts one) or with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

void runProgram(benchmark::State& state, const std::string& program) {
    const fs::path home = fs::temp_directory_path() / ("vrx-bench-app-" + std::to_string(getpid()));
    fs::create_directories(home);
    setenv("VRX_HOME", home.c_str(), 1);
    setenv("VRX_QUIT_WHEN_SHOWN", "1", 1);
    for (auto _ : state) {
        pid_t pid = 0;
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError(("cannot start " + program).c_str());
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError((program + " failed").c_str());
            break;
        }
    }
    fs::remove_all(home);
}

void BM_MinimalQtWindow(benchmark::State& state) {
    runProgram(state, VRX_BENCH_DIR "/bench_minimal_qt_app");
}
void BM_VaultrixMainWindow(benchmark::State& state) {
    runProgram(state, VRX_BIN_DIR "/vaultrix");
}

BENCHMARK(BM_MinimalQtWindow)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_VaultrixMainWindow)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace
