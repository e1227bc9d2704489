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
//   SelectOpen:     "Select a Password Item" from construction to its first paint, opened
//                   over a window whose title fits one item (found and loaded, as Super+A
//                   does); "vs_fill" is its time over Fill's (goal <= 1.0).
//   SelectKeystrokeWorst: the select dialog's search, 9,000 rows changing; "vs_fill" likewise.
// CPU time of this process (the machine is shared; wall time swings with the others' load).
#include "crypto/RecordCipher.h"
#include "gui/CSelectItemDlg.h"
#include "gui/ItemFilter.h"
#include "gui/PasswordTree.h"
#include "store/ItemFile.h"
#include "store/NodePath.h"

#include <QApplication>
#include <QLineEdit>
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

// Fill's time for the ratios when Fill itself was not run (a --benchmark_filter).
double fillSeconds() {
    auto& s = setup();
    if (s.fillSeconds == 0) {
        constexpr int kRuns = 10;
        const auto t0 = cpuNow();
        for (int i = 0; i < kRuns; ++i)
            s.fill();
        s.fillSeconds = (cpuNow() - t0) / kRuns;
    }
    return s.fillSeconds;
}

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
    state.counters["vs_fill"] = total / static_cast<double>(state.iterations()) / fillSeconds();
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
    state.counters["vs_fill"] = total / static_cast<double>(state.iterations()) / fillSeconds();
}
BENCHMARK(BM_FirstKeystroke)->Unit(benchmark::kMillisecond);

// The select dialog as the auto-fill flow opens it over the main window's tree (filled
// before): its `load` reads the item's sequence.
std::unique_ptr<autocomplete::CSelectItemDlg> openSelectDialog(Setup& s) {
    autocomplete::SelectItemRequest request;
    request.workspace = s.dir;
    request.targetTitle = "Site 05000 - Sign in - Web Browser";
    request.load = [&s](const fs::path& file, const std::string&) {
        return store::ReadItem(s.cipher, file).autoFill;
    };
    auto dlg = std::make_unique<autocomplete::CSelectItemDlg>(request, nullptr, s.tree.get());
    dlg->show();
    s.settle();
    return dlg;
}

void BM_SelectOpen(benchmark::State& state) {
    auto& s = setup();
    s.fill();
    double total = 0;
    for (auto _ : state) {
        const auto t0 = cpuNow();
        auto dlg = openSelectDialog(s);
        total += cpuNow() - t0;
        state.PauseTiming();
        dlg.reset();
        s.settle();
        state.ResumeTiming();
    }
    state.counters["vs_fill"] = total / static_cast<double>(state.iterations()) / fillSeconds();
}
BENCHMARK(BM_SelectOpen)->Unit(benchmark::kMillisecond);

void BM_SelectKeystrokeWorst(benchmark::State& state) {
    auto& s = setup();
    s.fill();
    auto dlg = openSelectDialog(s);
    dlg->searchEdit()->setText("site 0");
    s.settle();
    const QString texts[] = {"site 01", "site 0"};
    std::size_t next = 0;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = cpuNow();
        dlg->searchEdit()->setText(texts[next]);
        s.settle();
        total += cpuNow() - t0;
        next = (next + 1) % 2;
    }
    state.counters["vs_fill"] = total / static_cast<double>(state.iterations()) / fillSeconds();
}
BENCHMARK(BM_SelectKeystrokeWorst)->Unit(benchmark::kMillisecond);

} // namespace
