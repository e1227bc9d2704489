// Password files of 1,000 and 10,000 items (20 groups, records of about 200 bytes).
//   OpenList: OpenPasswordFile (with its closing save) and the tree scan, against
//             `unzip -q` of the same archive into an empty directory ("vs_unzip", goal <= 1.2).
//   AddSave:  WriteItem of one new item and SavePasswordFile, against `zip -q -8 -r` of the
//             same Workspace ("vs_zip", goal <= 0.3).
//   LockCheck: what a save adds so that no other writer's change is lost: taking the
//             writers' lock and reading the file on disk to compare it with the one loaded,
//             against AddSave of the same size ("vs_add", goal <= 0.05).
//   Kdf:      deriving a sealed file's key with the settings calibrated on this machine: the
//             time, and the peak resident memory it adds ("peak_rss_MiB").
//   SealedOpenRest: OpenList of the same items in a file sealed with the cheapest key
//             settings (a derivation of microseconds), against OpenList of the legacy file
//             timed alternately in the same iterations ("rest_vs_legacy", goal <= 1.1): what
//             sealing costs an open besides the key derivation.
//   SealedOpen: the whole open of a file sealed with the calibrated settings, as the user
//             waits for it, against the legacy open ("vs_legacy"; about Kdf + the rest).
//             Both sealed ratios also come in processor time ("_cpu"), which stays steady
//             when other work on the machine makes the wall time jump.
// Wall time (the references are other processes); each reference runs first in the same run.

#include "common/FileLock.h"
#include "common/FileUtil.h"
#include "crypto/RecordCipher.h"
#include "crypto/SealKey.h"
#include "store/ItemFile.h"
#include "store/PasswordFile.h"
#include "store/TreeScan.h"
#include "store/Workspace.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdlib.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <utility>

namespace fs = std::filesystem;
using namespace vrx::store;

namespace {

constexpr std::string_view kSealPassword = "bench";
const vrx::crypto::KdfParams kCheapKdf{1, vrx::crypto::kMinMemlimit};

struct Vault {
    fs::path dir;
    fs::path file;                          // the password file
    fs::path archive;                       // the same archive without the header, for unzip
    fs::path sealedCheap, sealedCalibrated; // the same content sealed
    vrx::crypto::RecordCipher cipher;
    std::unique_ptr<Workspace> ws;
    std::unique_ptr<PasswordFile> pf;
    double refOpenSeconds = 0, refSaveSeconds = 0, addSaveSeconds = 0;

    ~Vault() {
        pf.reset();
        ws.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void writeRaw(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

Vault& vault(int items) {
    static std::map<int, std::unique_ptr<Vault>> vaults;
    auto& v = vaults[items];
    if (v)
        return *v;
    v = std::make_unique<Vault>();
    std::string tmpl = (fs::temp_directory_path() / "vrx-bench-XXXXXX").string();
    v->dir = ::mkdtemp(tmpl.data());
    v->ws = std::make_unique<Workspace>(v->dir / "run");
    v->pf = std::make_unique<PasswordFile>(*v->ws, v->cipher);
    const std::string user = "[Info]\r\nUserName=bench\r\nPassword=ijk\r\nHint=\r\nTime=09:05 , "
                             "Dec 04 2026\r\n";
    v->pf->CreatePasswordFile("bench", v->cipher.encrypt(user), v->dir / "Data");
    v->file = v->pf->currentPath();
    for (int g = 0; g < 20; ++g)
        fs::create_directories(v->ws->root() / ("Group" + std::to_string(g)));
    for (int i = 0; i < items; ++i) {
        const std::string title = "Item number " + std::to_string(i);
        ItemFields f{title,
                     "user" + std::to_string(i) + "@example.org",
                     "pw-" + std::to_string(i * 7919),
                     "<UserName><TAB><Password><Enter>",
                     "comment " + std::to_string(i),
                     "09:05:03 , Dec 04 2026"};
        writeRaw(v->ws->root() / ("Group" + std::to_string(i % 20)) / (title + ".itm"),
                 v->cipher.encrypt(itemPlainText(f)));
    }
    for (int g = 0; g < 20; ++g)
        writeRaw(v->ws->root() / ("Group" + std::to_string(g)) / "tmp.tmp", "");
    v->pf->SavePasswordFile();
    std::ifstream in(v->file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    writeRaw(v->dir / "archive.zip", bytes.substr(kPasswordFileHeaderSize));
    v->archive = v->dir / "archive.zip";
    v->sealedCheap = v->dir / "cheap.vrx";
    v->sealedCalibrated = v->dir / "calibrated.vrx";
    for (const auto& [path, params] :
         {std::pair{v->sealedCheap, kCheapKdf},
          std::pair{v->sealedCalibrated, vrx::crypto::calibratedKdfParams()}}) {
        v->pf->sealWith(vrx::crypto::SealKey::fresh(kSealPassword, params));
        if (!v->pf->SavePasswordFile(path).ok())
            std::abort();
    }
    v->pf->unseal();
    return *v;
}

template <class F> double seconds(F f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void run(const std::string& cmd) {
    if (std::system(cmd.c_str()) != 0)
        std::abort();
}

void BM_Ref_Unzip(benchmark::State& state) {
    Vault& v = vault(static_cast<int>(state.range(0)));
    const auto out = v.dir / "unzipped";
    double total = 0;
    for (auto _ : state) {
        fs::remove_all(out);
        const double s =
            seconds([&] { run("unzip -q " + v.archive.string() + " -d " + out.string()); });
        state.SetIterationTime(s);
        total += s;
    }
    fs::remove_all(out);
    v.refOpenSeconds = total / static_cast<double>(state.iterations());
}

void BM_OpenList(benchmark::State& state) {
    Vault& v = vault(static_cast<int>(state.range(0)));
    double total = 0;
    std::size_t groups = 0;
    for (auto _ : state) {
        v.pf->close();
        const double s = seconds([&] {
            auto r = v.pf->OpenPasswordFile(v.file, [](const StagedLogin&) { return true; });
            if (!r.ok() || !r.message.empty())
                std::abort();
            groups = ScanTree(v.ws->root()).children.size();
        });
        state.SetIterationTime(s);
        total += s;
    }
    benchmark::DoNotOptimize(groups);
    if (v.refOpenSeconds > 0)
        state.counters["vs_unzip"] =
            total / static_cast<double>(state.iterations()) / v.refOpenSeconds;
}

// Wall and processor time of opens.
struct OpenTimes {
    double wall = 0, cpu = 0;
};

// One open as the desktop program does it, with the list scan; aborts unless it opened
// cleanly in the expected form.
void timedOpen(Vault& v, const fs::path& file, OpenTimes& times) {
    v.pf->close();
    const bool sealed = file != v.file;
    const std::clock_t cpuStart = std::clock();
    times.wall += seconds([&] {
        auto r = v.pf->OpenPasswordFile(file, [&](const StagedLogin& staged) {
            return !sealed || staged.unseal(kSealPassword);
        });
        if (!r.ok() || !r.message.empty() || v.pf->isSealed() != sealed)
            std::abort();
        benchmark::DoNotOptimize(ScanTree(v.ws->root()).children.size());
    });
    times.cpu += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    v.pf->close();
}

// Opens of `sealedFile` (the iteration's time) paired with opens of the legacy file, taking
// turns at going first, so both see the same machine; `ratio` names their ratio.
void pairedOpens(benchmark::State& state, fs::path Vault::*sealedFile, const char* ratio) {
    Vault& v = vault(static_cast<int>(state.range(0)));
    OpenTimes sealed, legacy;
    bool legacyFirst = true;
    for (auto _ : state) {
        const double before = sealed.wall;
        if (legacyFirst)
            timedOpen(v, v.file, legacy);
        timedOpen(v, v.*sealedFile, sealed);
        if (!legacyFirst)
            timedOpen(v, v.file, legacy);
        legacyFirst = !legacyFirst;
        state.SetIterationTime(sealed.wall - before);
    }
    state.counters["legacy_ms"] = legacy.wall * 1000 / static_cast<double>(state.iterations());
    state.counters[ratio] = sealed.wall / legacy.wall;
    state.counters[std::string(ratio) + "_cpu"] = sealed.cpu / legacy.cpu;
}

// KiB of the resident set: its peak ("VmHWM") or now ("VmRSS").
long residentKiB(const char* field) {
    long kib = -1;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const std::size_t n = std::strlen(field);
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, field, n) == 0 && line[n] == ':')
                kib = std::atol(line + n + 1);
        std::fclose(f);
    }
    return kib;
}

// Forgets the peak of the resident set, so the next peak is the derivation's (Linux).
bool resetResidentPeak() {
    FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return false;
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

void BM_Kdf(benchmark::State& state) {
    const auto params = vrx::crypto::calibratedKdfParams();
    const vrx::crypto::Salt salt{1};
    long peakGrowthKiB = -1;
    for (auto _ : state) {
        const bool peakReset = resetResidentPeak();
        const long before = residentKiB("VmRSS");
        const double s = seconds([&] {
            vrx::crypto::SealKey key(kSealPassword, params, salt);
            benchmark::DoNotOptimize(key.bytes());
        });
        if (peakReset)
            peakGrowthKiB = std::max(peakGrowthKiB, residentKiB("VmHWM") - before);
        state.SetIterationTime(s);
    }
    state.counters["passes"] = params.opslimit;
    state.counters["memory_MiB"] = static_cast<double>(params.memlimit >> 20);
    if (peakGrowthKiB >= 0)
        state.counters["peak_rss_MiB"] = static_cast<double>(peakGrowthKiB) / 1024;
}

void BM_SealedOpenRest(benchmark::State& state) {
    pairedOpens(state, &Vault::sealedCheap, "rest_vs_legacy");
}

void BM_SealedOpen(benchmark::State& state) {
    pairedOpens(state, &Vault::sealedCalibrated, "vs_legacy");
}

void BM_Ref_Zip(benchmark::State& state) {
    Vault& v = vault(static_cast<int>(state.range(0)));
    const auto out = v.dir / "zipped.zip";
    double total = 0;
    for (auto _ : state) {
        fs::remove(out);
        const double s = seconds([&] {
            run("cd " + v.ws->root().string() + " && zip -q -8 -r " + out.string() + " .");
        });
        state.SetIterationTime(s);
        total += s;
    }
    fs::remove(out);
    v.refSaveSeconds = total / static_cast<double>(state.iterations());
}

void BM_AddSave(benchmark::State& state) {
    Vault& v = vault(static_cast<int>(state.range(0)));
    const auto group = v.ws->root() / "Group3";
    double total = 0;
    int n = 0;
    for (auto _ : state) {
        const std::string title = "Added " + std::to_string(n++);
        const double s = seconds([&] {
            WriteItem(v.cipher, group, {title, "new user", "new password", "", "", ""});
            if (!v.pf->SavePasswordFile().ok())
                std::abort();
        });
        state.SetIterationTime(s);
        total += s;
        fs::remove(group / (title + ".itm"));
    }
    v.addSaveSeconds = total / static_cast<double>(state.iterations());
    if (v.refSaveSeconds > 0)
        state.counters["vs_zip"] = v.addSaveSeconds / v.refSaveSeconds;
}

void BM_LockCheck(benchmark::State& state) {
    Vault& v = vault(static_cast<int>(state.range(0)));
    const auto target = saveTargetOf(v.file);
    std::string loaded;
    if (!vrx::readFileBytes(target, loaded))
        std::abort();
    double total = 0;
    for (auto _ : state) {
        const double s = seconds([&] {
            const auto lock =
                vrx::FileLock::acquire(writersLockOf(target), std::chrono::milliseconds(0));
            std::string disk;
            vrx::FileId id;
            if (!lock || !vrx::readFileBytes(target, disk, id) || disk != loaded)
                std::abort();
        });
        state.SetIterationTime(s);
        total += s;
    }
    if (v.addSaveSeconds > 0)
        state.counters["vs_add"] =
            total / static_cast<double>(state.iterations()) / v.addSaveSeconds;
}

// References first, so the ratios of the same size are measured against this run's numbers.
BENCHMARK(BM_Ref_Unzip)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenList)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ref_Zip)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddSave)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LockCheck)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kdf)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SealedOpenRest)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SealedOpen)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
