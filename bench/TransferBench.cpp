// Importing 10,000 entries from a KeePass 2 XML file with vaultrix-cli (open, import, save)
// against keepassxc-cli importing the same file into a new database with its smallest
// decryption time (parse, encrypt, write), both as whole programs in the same run, in wall
// time and in processor time (which a busy shared machine disturbs less); and the time and
// peak memory (maximum resident set) of CSV imports of 100,000 and 1,000,000 rows, reading
// only (--dry-run) and importing, and of 60,000 rows importing. A password file holds at most
// 65535 entries and 64 MB unpacked, so the larger imports are refused where they would pass
// that; the run says which.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kCli = VRX_BIN_DIR "/vaultrix-cli";

void cleanUp();

fs::path benchDir() {
    // Never destroyed: cleanUp runs at exit, after the destructors of statics made later
    // than its registration, and still needs the path.
    static const fs::path& dir = *[] {
        auto* d = new fs::path(fs::temp_directory_path() /
                               ("vrx-bench-transfer-" + std::to_string(getpid())));
        fs::create_directories(*d / "home");
        setenv("VRX_HOME", (*d / "home").c_str(), 1);
        std::atexit(cleanUp);
        return d;
    }();
    return dir;
}

// Runs a shell command; false when it fails.
bool shell(const std::string& command) {
    return std::system(("{ " + command + "; } >/dev/null 2>&1").c_str()) == 0;
}

std::string q(const fs::path& p) {
    return "'" + p.string() + "'";
}

fs::path keePassXml(int entries) {
    const auto file = benchDir() / ("entries-" + std::to_string(entries) + ".xml");
    if (fs::exists(file))
        return file;
    std::ofstream out(file);
    int uuid = 1;
    const auto id = [&] {
        // Distinct 16-byte identifiers in base64: 12 zero bytes, then the counter.
        static const char* digits =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        const unsigned n = static_cast<unsigned>(uuid++) << 4; // the last 4 bits fall outside
        std::string s = "AAAAAAAAAAAAAAAA";
        for (int k = 0; k < 6; ++k)
            s += digits[(n >> (6 * (5 - k))) % 64];
        return "<UUID>" + s.substr(0, 22) + "==</UUID>";
    };
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KeePassFile><Meta/><Root><Group>" << id()
        << "<Name>Root</Name>\n";
    for (int g = 0; g < 20; ++g) {
        out << "<Group>" << id() << "<Name>Group " << g << "</Name>\n";
        for (int i = g; i < entries; i += 20) {
            out << "<Entry>" << id();
            const std::pair<const char*, std::string> fields[] = {
                {"Title", "Entry " + std::to_string(i)},
                {"UserName", "user" + std::to_string(i) + "@example.com"},
                {"Password", "pw-" + std::to_string(i) + "-secret"},
                {"URL", "https://site" + std::to_string(i) + ".example"},
                {"Notes", "note " + std::to_string(i) + "\nsecond line"}};
            for (const auto& [key, value] : fields)
                out << "<String><Key>" << key << "</Key><Value>" << value << "</Value></String>";
            out << "</Entry>\n";
        }
        out << "</Group>\n";
    }
    out << "</Group></Root></KeePassFile>\n";
    return file;
}

fs::path browserCsv(int rows) {
    const auto file = benchDir() / ("rows-" + std::to_string(rows) + ".csv");
    if (fs::exists(file))
        return file;
    std::ofstream out(file);
    out << "name,url,username,password,note\n";
    for (int i = 0; i < rows; ++i)
        out << "site" << i << ",https://site" << i << ".example/login,user" << i
            << "@example.com,\"pw-" << i << ",secret\",\n";
    return file;
}

// How a new, empty password file (made once, copied for each run) is kept: sealed at the
// default key cost, as files are made by default; in the legacy form, without a key; sealed
// at the cheapest key cost, a 100 ms key time, as keepassxc-cli's databases are held here.
enum class FileKind { Sealed, Legacy, Cheap };

fs::path freshPasswordFile(const std::string& name, FileKind kind = FileKind::Sealed) {
    static const char* const blanks[] = {"blank.vrx", "blank-legacy.vrx", "blank-cheap.vrx"};
    static const char* const options[] = {"", "--legacy ", "--key-time 100 "};
    const auto k = static_cast<int>(kind);
    const auto blank = benchDir() / blanks[k];
    if (!fs::exists(blank) && !shell("printf 'Secret\\n' | " + kCli + " create " + q(blank) +
                                     " --user Bench " + options[k] + "--password-stdin"))
        return {};
    const auto file = benchDir() / name;
    fs::copy_file(blank, file, fs::copy_options::overwrite_existing);
    return file;
}

// Processor time (user and system) of the finished child processes so far, in seconds.
double childCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The wall and processor times of the runs of one program.
struct Times {
    std::vector<double> wall;
    std::vector<double> cpu;
};

// Times `run` (its children's processor time included) into `times`.
void timeRun(const std::function<bool()>& run, bool& ok, Times& times) {
    const double cpuBefore = childCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    ok = run() && ok;
    const auto wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    times.wall.push_back(wall.count());
    times.cpu.push_back(childCpuSeconds() - cpuBefore);
}

double median(std::vector<double> xs) {
    if (xs.empty())
        return 0;
    std::sort(xs.begin(), xs.end());
    const auto n = xs.size();
    return n % 2 ? xs[n / 2] : (xs[n / 2 - 1] + xs[n / 2]) / 2;
}

// Each iteration runs both programs one after the other, which of them first alternating, so
// that a busy machine weighs on both alike. First argument: where vaultrix-cli's Workspace
// lies: 0 the temporary directory on disk, 1 a tmpfs, as $XDG_RUNTIME_DIR is on a desktop. The
// password file and the database are on disk in both. Second argument: the FileKind of the
// password file: 0 sealed at the default cost (about half a second of key derivation against
// keepassxc-cli's 100 ms), 1 legacy (no key derivation), 2 sealed at a 100 ms key time, the
// same as keepassxc-cli's.
void BM_Import10kAgainstKeePassXcCli(benchmark::State& state) {
    const auto xml = keePassXml(10000);
    const auto db = benchDir() / "bench.kdbx";
    // VRX_HOME holds the settings and the Workspace.
    const fs::path home =
        state.range(0) ? fs::path("/dev/shm") / benchDir().filename() : benchDir() / "home";
    fs::create_directories(home);
    fs::permissions(home, fs::perms::owner_all);
    setenv("VRX_HOME", home.c_str(), 1);
    const auto kind = static_cast<FileKind>(state.range(1));
    Times theirs, ours;
    bool ok = true;
    bool theirsFirst = false;
    for (auto _ : state) {
        fs::remove(db);
        const auto file = freshPasswordFile("bench.vrx", kind);
        const auto runTheirs = [&] {
            timeRun(
                [&] {
                    return shell("printf 'pw\\npw\\n' | keepassxc-cli import -q -p -t 100 " +
                                 q(xml) + " " + q(db));
                },
                ok, theirs);
        };
        const auto runOurs = [&] {
            timeRun(
                [&] {
                    return shell("printf 'Secret\\n' | " + kCli + " import " + q(file) + " " +
                                 q(xml) + " --password-stdin");
                },
                ok, ours);
        };
        if (theirsFirst) {
            runTheirs();
            runOurs();
        } else {
            runOurs();
            runTheirs();
        }
        theirsFirst = !theirsFirst;
    }
    if (state.range(0))
        fs::remove_all(home);
    setenv("VRX_HOME", (benchDir() / "home").c_str(), 1);
    if (!ok)
        state.SkipWithError("an import failed (is keepassxc installed?)");
    // Medians of the runs: one run slowed by another program on the machine moves them little.
    state.counters["keepassxc_ms"] = 1000 * median(theirs.wall);
    state.counters["vaultrix_ms"] = 1000 * median(ours.wall);
    state.counters["ratio"] = median(ours.wall) / median(theirs.wall);
    state.counters["keepassxc_cpu_ms"] = 1000 * median(theirs.cpu);
    state.counters["vaultrix_cpu_ms"] = 1000 * median(ours.cpu);
    state.counters["cpu_ratio"] = median(ours.cpu) / median(theirs.cpu);
    static const char* const kinds[] = {", sealed file (default key cost)", ", legacy file",
                                        ", sealed file (100 ms key time)"};
    state.SetLabel(std::string(state.range(0) ? "Workspace on tmpfs" : "Workspace on disk") +
                   kinds[state.range(1)]);
}

struct ImportRun {
    double peakMiB = -1;
    double seconds = 0;
    bool imported = false; // else refused (too large) or failed
    bool refused = false;  // the password file had no room for all of it
};

// One vaultrix-cli import of `rows` CSV rows: its peak resident memory, its time and how it
// ended. The largest child so far is what RUSAGE_CHILDREN reports, so each measurement runs
// in a child process of its own.
ImportRun importCsv(int rows, bool dryRun) {
    const auto csv = browserCsv(rows);
    const auto file = freshPasswordFile("memory.vrx");
    const auto report = benchDir() / "report";
    const pid_t pid = fork();
    if (pid == 0) {
        const auto start = std::chrono::steady_clock::now();
        const int rc = std::system(("printf 'Secret\\n' | " + kCli + " import " + q(file) + " " +
                                    q(csv) + (dryRun ? " --dry-run" : "") +
                                    " --password-stdin >/dev/null 2>" + q(report))
                                       .c_str());
        const auto wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        std::ofstream(benchDir() / "peak")
            << (rc == 0 ? 1 : 0) << " " << usage.ru_maxrss << " " << wall.count();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ImportRun run;
    long kib = -1;
    int ok = 0;
    std::ifstream(benchDir() / "peak") >> ok >> kib >> run.seconds;
    std::ifstream err(report);
    const std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    run.imported = ok == 1;
    run.refused = !run.imported && text.find("cannot take this entry") != std::string::npos;
    run.peakMiB = kib < 0 ? -1 : static_cast<double>(kib) / 1024;
    return run;
}

void BM_CsvImportPeakMemory(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const bool dryRun = state.range(1) != 0;
    ImportRun run;
    for (auto _ : state)
        run = importCsv(rows, dryRun);
    if (!run.imported && !run.refused)
        state.SkipWithError("vaultrix-cli import failed");
    state.counters["peak_MiB"] = run.peakMiB;
    state.counters["seconds"] = run.seconds;
    state.SetLabel(std::string(dryRun ? "read only (--dry-run)" : "import and save") +
                   (run.refused ? ", refused: more than a password file holds" : ""));
}

void cleanUp() {
    fs::remove_all(benchDir());
}

BENCHMARK(BM_Import10kAgainstKeePassXcCli)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CsvImportPeakMemory)
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->Args({60000, 0})
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
