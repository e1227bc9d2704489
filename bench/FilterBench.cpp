// Search as you type at 10,000 items in one group, on the offscreen platform with the tree
// shown, each step followed by the layout and paint it causes:
//   Fill:           the main tree filled from the Workspace (the reference).
//   Keystroke:      one keystroke on an indexed tree, the mean over typing a title
//                   ("site 01234") character by character and erasing it again; counter
//                   "vs_fill" is its time over Fill's (goal <= 0.25).
//   KeystrokeWorst: a keystroke that changes 9,000 rows (between a text every item holds and
//                   one a tenth holds), both ways; "vs_fill" likewise.
//   FirstKeystroke: the first character after a fill when the idle-time index was not built
//                   yet, which reads every record once; "vs_fill" likewise.
// CPU time of this process (the machine is shared; wall time swings with the others' load).
#include "crypto/RecordCipher.h"
#include "gui/ItemFilter.h"
#include "gui/PasswordTree.h"
#include "store/ItemFile.h"
#include "store/NodePath.h"

#include <QApplication>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <vector>

namespace fs = std::filesystem;
using namespace vrx;
namespace PasswordTree = gui::PasswordTree;
namespace ItemFilter = gui::ItemFilter;

namespace {

constexpr int kItems = 10'000;

fs::path& benchDir() {
    static fs::path dir;
    return dir;
}

struct Setup {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QTreeWidget> tree;
    crypto::RecordCipher cipher;
    fs::path dir;
    double fillSeconds = 0;

    Setup() {
        static int argc = 1;
        static char name[] = "bench_filter";
        static char* argv[] = {name, nullptr};
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        app = std::make_unique<QApplication>(argc, argv);
        tree = std::make_unique<QTreeWidget>();
        tree->setUniformRowHeights(true); // as the main window's
        tree->resize(400, 600);
        tree->show();
        std::string tmpl = (fs::temp_directory_path() / "vrx-filter-bench-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
        benchDir() = dir;
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(benchDir(), ec);
        });
        fs::create_directory(dir / "All");
        char title[32], user[48];
        for (int i = 0; i < kItems; ++i) {
            std::snprintf(title, sizeof title, "Site %05d", i);
            std::snprintf(user, sizeof user, "user%05d@example.org", i);
            store::WriteItem(cipher, dir / "All",
                             {title, user, "pw", "<UserName><TAB><Password><ENTER>",
                              "a comment of some length for the record", ""});
        }
    }
    void settle() { QApplication::processEvents(); }
    void fill() {
        QTreeWidgetItem* root = PasswordTree::fill(tree.get(), dir);
        indexed = filtering = false;
        root->child(0)->setExpanded(true);
        settle();
    }
    // What the main window does per keystroke.
    void type(const QString& text) {
        if (!text.isEmpty() && !indexed) {
            ItemFilter::index(tree.get(), [&](const QTreeWidgetItem* node) {
                return store::ReadItem(cipher, PasswordTree::nodePath(dir, node),
                                       store::ItemReadOptions::editor());
            });
            indexed = true;
        }
        ItemFilter::apply(tree.get(), text);
        if (!text.isEmpty() && !filtering)
            ItemFilter::expandShownGroups(tree.get());
        filtering = !text.isEmpty();
        settle();
    }
    bool indexed = false, filtering = false;
};

// Never destroyed: a QApplication must not be torn down after main returns.
Setup& setup() {
    static Setup* s = new Setup;
    return *s;
}

double cpuNow() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_Fill(benchmark::State& state) {
    auto& s = setup();
    double total = 0;
    for (auto _ : state) {
        const auto t0 = cpuNow();
        s.fill();
        total += cpuNow() - t0;
    }
    s.fillSeconds = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond);

void keystrokes(benchmark::State& state, const std::vector<QString>& texts) {
    auto& s = setup();
    s.fill();
    s.type("site 0"); // indexed
    std::size_t next = 0;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = cpuNow();
        s.type(texts[next]);
        total += cpuNow() - t0;
        next = (next + 1) % texts.size();
    }
    state.counters["vs_fill"] = total / static_cast<double>(state.iterations()) / s.fillSeconds;
}

void BM_Keystroke(benchmark::State& state) {
    std::vector<QString> texts;
    const QString title = "site 01234";
    for (qsizetype n = 1; n <= title.size(); ++n)
        texts.push_back(title.left(n));
    for (qsizetype n = title.size() - 1; n >= 0; --n)
        texts.push_back(title.left(n));
    keystrokes(state, texts);
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMillisecond);

void BM_KeystrokeWorst(benchmark::State& state) {
    keystrokes(state, {"site 01", "site 0"});
}
BENCHMARK(BM_KeystrokeWorst)->Unit(benchmark::kMillisecond);

void BM_FirstKeystroke(benchmark::State& state) {
    auto& s = setup();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.fill();
        state.ResumeTiming();
        const auto t0 = cpuNow();
        s.type("s");
        total += cpuNow() - t0;
    }
    state.counters["vs_fill"] = total / static_cast<double>(state.iterations()) / s.fillSeconds;
}
BENCHMARK(BM_FirstKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
