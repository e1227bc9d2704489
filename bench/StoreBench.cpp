// Password files of 1,000 and 10,000 items (20 groups, records of about 200 bytes).
//   OpenList: OpenPasswordFile (with its closing save) and the tree scan, against
//             `unzip -q` of the same archive into an empty directory ("vs_unzip", goal <= 1.2).
//   AddSave:  WriteItem of one new item and SavePasswordFile, against `zip -q -8 -r` of the
//             same Workspace ("vs_zip", goal <= 0.3).
//   LockCheck: what a save adds so that no other writer's change is lost: taking the
//             writers' lock and reading the file on disk to compare it with the one loaded,
//             against AddSave of the same size ("vs_add", goal <= 0.05).
// Wall time (the references are other processes); each reference runs first in the same run.

#include "common/FileLock.h"
#include "common/FileUtil.h"
#include "crypto/RecordCipher.h"
#include "store/ItemFile.h"
#include "store/PasswordFile.h"
#include "store/TreeScan.h"
#include "store/Workspace.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace vrx::store;

namespace {

struct Vault {
    fs::path dir;
    fs::path file;    // the password file
    fs::path archive; // the same archive without the header, for unzip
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
            struct stat st {};
            if (!lock || !vrx::readFileBytes(target, disk, st) || disk != loaded)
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

} // namespace
