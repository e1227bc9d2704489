// Opens arbitrary bytes as a password file through the real open path (archive, entry names,
// account record, log-in accepted, unpack into the Workspace) in a scratch directory of its
// own. Whatever the bytes, nothing may be written outside the Workspace, an open that
// succeeds must have put every entry in its place, and saving it must give the same entries.
//
// Input that starts with "VRX" is taken as a whole file. Anything else builds an archive with
// correct checksums, so mutations reach the entry names and the account record: entries are
// separated by 0x01, a name from its data by the first 0x02; a user.usr whose data starts
// with "[" is encrypted first (a plain account record).
#include "ScratchDir.h"
#include "crypto/RecordCipher.h"
#include "store/ArchiveReader.h"
#include "store/ArchiveWriter.h"
#include "store/PasswordFile.h"
#include "store/StoreError.h"
#include "store/Workspace.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>

namespace fs = std::filesystem;
using namespace vrx::store;

namespace {

struct Scratch {
    // outer/a/b/ws holds the Workspace (ws/Vrx) and the saved copy (ws/out.vrx). The levels
    // above it catch an entry that climbs out with "..".
    fs::path outer, parent, saved;
    vrx::crypto::RecordCipher cipher;
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<PasswordFile> file;

    Scratch() {
        outer = vrx::fuzz::makeScratchDir("vrx-fuzz");
        parent = outer / "a" / "b" / "ws";
        saved = parent / "out.vrx";
        workspace = std::make_unique<Workspace>(parent);
        file = std::make_unique<PasswordFile>(*workspace, cipher);
    }
    ~Scratch() {
        file.reset();
        workspace.reset();
        std::error_code ec;
        fs::remove_all(outer, ec);
    }
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "fuzz_passwordfile: %s\n", why.c_str());
    std::abort();
}

// Everything in the scratch tree must be one of its fixed directories, the Workspace's own
// content, or the saved copy with its writers' lock.
void checkNothingEscaped(const Scratch& s) {
    const fs::path root = s.workspace->root();
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(s.outer, ec); !ec && it != end(it);
         it.increment(ec)) {
        const fs::path& p = it->path();
        if (p == s.outer / "a" || p == s.outer / "a" / "b" || p == s.parent || p == s.saved ||
            p == writersLockOf(s.saved) || p == root)
            continue;
        const auto rel = p.lexically_relative(root);
        if (rel.empty() || *rel.begin() == "..")
            fail("written outside the Workspace: " + p.string());
    }
    if (ec)
        fail("cannot list the scratch tree: " + ec.message());
}

std::string buildArchive(std::string_view spec, vrx::crypto::RecordCipher& cipher) {
    ArchiveWriter writer(kPasswordFileHeader);
    while (!spec.empty()) {
        const auto end = spec.find('\x01');
        std::string_view record = spec.substr(0, end);
        spec = end == std::string_view::npos ? std::string_view{} : spec.substr(end + 1);
        const auto sep = record.find('\x02');
        ArchiveEntry e;
        e.name = std::string(record.substr(0, sep));
        e.data =
            sep == std::string_view::npos ? std::string() : std::string(record.substr(sep + 1));
        if (e.name.empty() || e.name.find('\0') != std::string::npos)
            continue;
        if (e.name == kUserRecordName && !e.data.empty() && e.data[0] == '[')
            e.data = cipher.encrypt(e.data);
        e.dosDate = dosDateOf(1700000000);
        compressEntry(e);
        (void)writer.add(e);
    }
    return writer.finish();
}

std::string readAll(const fs::path& p) {
    std::string out;
    if (FILE* f = std::fopen(p.c_str(), "rb")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

std::map<std::string, std::string> filesOf(const std::vector<ArchiveEntry>& entries) {
    std::map<std::string, std::string> files;
    for (const auto& e : entries)
        if (!e.isDirectory)
            files[e.name] = e.data;
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Scratch& s = scratch();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string bytes;
    try {
        bytes = input.substr(0, 3) == "VRX" ? std::string(input) : buildArchive(input, s.cipher);
    } catch (const StoreError&) {
        return 0; // the writer refused the crafted archive; nothing to open
    }

    const Result r =
        s.file->openPasswordBytes(bytes, {}, [](const StagedLogin&) { return true; }, {});
    checkNothingEscaped(s);
    if (r.ok()) {
        // The open accepted the archive, so reading it again must work and every file entry
        // must lie in the Workspace with its bytes.
        std::map<std::string, std::string> files;
        try {
            files = filesOf(readArchive(bytes));
        } catch (const StoreError& e) {
            fail(std::string("opened, but the archive does not read again: ") + e.what());
        }
        const fs::path root = s.workspace->root();
        for (const auto& [name, content] : files) {
            const fs::path p = (root / name).lexically_normal();
            const auto rel = p.lexically_relative(root);
            if (rel.empty() || *rel.begin() == ".." || !fs::is_regular_file(fs::symlink_status(p)))
                fail("entry not in the Workspace: " + name);
            if (readAll(p) != content)
                fail("entry unpacked with other bytes: " + name);
        }
        const Result saved = s.file->SavePasswordFile(s.saved);
        if (!saved.ok())
            fail("saving an opened file failed: " + saved.message);
        checkNothingEscaped(s);
        try {
            if (filesOf(readArchive(readAll(s.saved))) != files)
                fail("the saved file holds other entries than the opened one");
        } catch (const StoreError& e) {
            fail(std::string("the saved file does not read: ") + e.what());
        }
        s.file->close();
        std::error_code ec;
        fs::remove(s.saved, ec);
    } else {
        if (r.status == Result::Status::Cancelled)
            fail("the log-in accepted, yet the open says it was cancelled");
        // A failed open keeps the previous (empty) Workspace.
        if (!fs::is_empty(s.workspace->root()))
            fail("a failed open left content in the Workspace");
    }
    return 0;
}
