// The sealed envelope of a password file: header parsing, authentication, and the open and
// save paths of a password file behind it.
//
// Input that starts with the sealed magic is taken as a whole file. Its header is either
// refused with a reason (always when it asks for more than 64 passes, 1 GiB, or 4 GiB in all
// passes together, and then the open fails with that reason without ever reaching the log-in,
// and the key derivation refuses the settings by itself), or it reads back within bounds; nobody
// but the holder of the key can make a valid tag, so the fuzzer's password never opens it, and a
// log-in that says yes without a key opens nothing either. Only headers asking for a cheap
// derivation are tried with a password, so no input can make the fuzzer spend time or memory on
// Argon2.
//
// Anything else is sealed under the fuzzer's key: the plain text must not show, it must come
// back byte for byte, any changed byte and any cut (at places the input picks) must be
// refused, a wrong password must not unseal, and the open path must treat it as it treats the
// same bytes unsealed; a file that opens saves sealed again, under the same key with a new
// nonce, holding the same entries.
#include "ScratchDir.h"
#include "common/FileUtil.h"
#include "crypto/CryptError.h"
#include "crypto/RecordCipher.h"
#include "crypto/SealKey.h"
#include "crypto/SealedFile.h"
#include "store/ArchiveReader.h"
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
using namespace vrx::crypto;
using namespace vrx::store;

namespace {

const KdfParams kFuzzParams{1, kMinMemlimit};
constexpr std::string_view kPassword = "fuzz";
// The dearest derivation tried for a header taken from the input.
constexpr std::uint32_t kCheapPasses = 2;
constexpr std::uint64_t kCheapMemory = 64 * 1024;
// What no header may make this program spend (the limits the format promises).
constexpr std::uint32_t kMostPasses = 64;
constexpr std::uint64_t kMostMemory = std::uint64_t{1} << 30;
constexpr std::uint64_t kMostWork = std::uint64_t{4} << 30; // passes times memory
// Offsets of the key settings in the header.
constexpr std::size_t kPassesAt = 12;
constexpr std::size_t kMemoryKiBAt = 16;

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "fuzz_sealed: %s\n", why.c_str());
    std::abort();
}

struct Scratch {
    fs::path dir, saved;
    RecordCipher cipher;
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<PasswordFile> file;
    std::unique_ptr<SealKey> key;
    Scratch() {
        dir = vrx::fuzz::makeScratchDir("vrx-fuzz-sealed");
        saved = dir / "out.vrx";
        workspace = std::make_unique<Workspace>(dir);
        file = std::make_unique<PasswordFile>(*workspace, cipher);
        key = std::make_unique<SealKey>(kPassword, kFuzzParams, Salt{7});
    }
    ~Scratch() {
        file.reset();
        workspace.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

std::uint32_t u32At(std::string_view in, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 4; i-- > 0;)
        v = (v << 8) | static_cast<unsigned char>(in[at + i]);
    return v;
}

std::map<std::string, std::string> filesOf(std::string_view archive) {
    std::map<std::string, std::string> files;
    for (const auto& e : readArchive(archive))
        if (!e.isDirectory)
            files[e.name] = e.data;
    return files;
}

void checkWorkspaceEmpty(const Scratch& s, const char* after) {
    if (!fs::is_empty(s.workspace->root()))
        fail(std::string("the Workspace holds content after ") + after);
}

void checkWholeFile(Scratch& s, std::string_view input) {
    SealedHeader h;
    std::string refusal;
    try {
        h = readSealedHeader(input);
    } catch (const CryptError& e) {
        refusal = e.what();
        if (refusal.empty())
            fail("a refusal without a reason");
    }
    if (refusal.empty()) {
        if (h.size + kTagSize > input.size() || h.owner.size() > kMaxHeaderText ||
            h.hint.size() > kMaxHeaderText || h.size != 62 + h.owner.size() + h.hint.size())
            fail("header fields out of bounds");
        if (h.kdf.opslimit > kMostPasses || h.kdf.memlimit > kMostMemory ||
            h.kdf.opslimit * h.kdf.memlimit > kMostWork)
            fail("key settings beyond the limits were accepted");
    }
    if (input.size() >= kMemoryKiBAt + 4) {
        const KdfParams asked{u32At(input, kPassesAt),
                              std::uint64_t{u32At(input, kMemoryKiBAt)} << 10};
        if (asked.opslimit == 0 || asked.opslimit > kMostPasses || asked.memlimit < kMinMemlimit ||
            asked.memlimit > kMostMemory || asked.opslimit * asked.memlimit > kMostWork) {
            if (refusal.empty())
                fail("a header asking for unbounded key settings was accepted");
            // The derivation guards itself too: it throws before spending anything.
            try {
                const SealKey key(kPassword, asked, Salt{});
                fail("a key was derived with settings beyond the limits");
            } catch (const CryptError&) {
            }
        }
    }

    bool loginAsked = false;
    const Result r = s.file->openPasswordBytes(input, {}, [&](const StagedLogin& staged) {
        loginAsked = true;
        if (!refusal.empty())
            fail("the log-in was asked for a refused header: " + refusal);
        if (!staged.sealed || staged.userName != h.owner || staged.hint != h.hint)
            fail("the log-in did not see the sealed header");
        if (h.kdf.opslimit <= kCheapPasses && h.kdf.memlimit <= kCheapMemory &&
            staged.unseal(kPassword))
            fail("a file not sealed by the fuzzer authenticated");
        // A careless caller that ignores the answer must still not open the file.
        return true;
    });
    if (r.ok())
        fail("a file not sealed by the fuzzer opened");
    if (!refusal.empty()) {
        if (r.status != Result::Status::Damaged || r.message.find(refusal) == std::string::npos)
            fail("the refused header's open does not say why: " + r.message);
    } else if (!loginAsked || r.status != Result::Status::Cancelled) {
        fail("a readable header did not lead to the log-in");
    }
    checkWorkspaceEmpty(s, "a refused open");
}

void checkSealed(Scratch& s, std::string_view input) {
    const std::string owner(input.substr(0, input.size() % 7));
    const std::string sealed = sealBytes(input, *s.key, owner, "hint");
    SealedHeader h;
    try {
        h = readSealedHeader(sealed);
    } catch (const CryptError& e) {
        fail(std::string("a fresh seal's header is refused: ") + e.what());
    }
    if (h.owner != owner || h.hint != "hint" || h.kdf != kFuzzParams || h.salt != s.key->salt())
        fail("the header does not read back");
    if (input.size() >= 16 && sealed.substr(h.size).find(input) != std::string::npos)
        fail("the plain text shows in the sealed file");
    std::string plain;
    if (!openSealedBytes(sealed, h, *s.key, plain) || plain != input)
        fail("the sealed bytes do not come back");

    // One changed byte, and a cut, at places the input picks. The right key is held, so this
    // needs no derivation: what refuses them is the authentication alone.
    const std::size_t pick = input.empty() ? 0 : static_cast<unsigned char>(input[0]) * 131u;
    std::string changed = sealed;
    const std::size_t at = pick % changed.size();
    changed[at] = static_cast<char>(changed[at] ^ (input.size() % 255 + 1));
    std::string cut = sealed.substr(0, pick % sealed.size());
    for (const std::string* bad : {&changed, &cut}) {
        try {
            const SealedHeader hb = readSealedHeader(*bad);
            std::string out;
            if (openSealedBytes(*bad, hb, *s.key, out))
                fail(bad == &cut ? "a cut at " + std::to_string(cut.size()) + " went unnoticed"
                                 : "a changed byte at " + std::to_string(at) + " went unnoticed");
            if (!out.empty())
                fail("a refused open left plain text behind");
        } catch (const CryptError&) {
        }
    }

    // The open path: a wrong password first, then the right one.
    const Result legacy =
        s.file->openPasswordBytes(input, {}, [](const StagedLogin&) { return true; });
    const std::string legacyUser = s.file->currentUser();
    s.file->close();
    bool unsealed = false;
    const Result r = s.file->openPasswordBytes(sealed, {}, [&](const StagedLogin& staged) {
        if (!staged.sealed || staged.userName != owner || staged.hint != "hint")
            fail("the log-in did not see the sealed header");
        if (staged.unseal("fuzz!"))
            fail("a wrong password unsealed");
        unsealed = staged.unseal(kPassword);
        return unsealed;
    });
    if (!unsealed)
        fail("the right password did not unseal");
    if (r.ok() != legacy.ok())
        fail("sealed and unsealed bytes open differently: " + r.message + " / " + legacy.message);
    if (!r.ok()) {
        checkWorkspaceEmpty(s, "a failed open");
        return;
    }
    if (!s.file->isSealed() || s.file->currentUser() != legacyUser)
        fail("a sealed file opened as another file");

    const Result saved = s.file->SavePasswordFile(s.saved);
    if (!saved.ok())
        fail("saving an opened sealed file failed: " + saved.message);
    std::string again;
    if (!vrx::readFileBytes(s.saved, again))
        fail("the saved file cannot be read");
    std::string inner;
    try {
        const SealedHeader h2 = readSealedHeader(again);
        if (h2.kdf != h.kdf || h2.salt != h.salt || h2.nonce == h.nonce || h2.owner != legacyUser)
            fail("a save did not keep the key, take a new nonce and name the owner");
        if (!openSealedBytes(again, h2, *s.key, inner))
            fail("the saved file does not open with the key");
        if (filesOf(inner) != filesOf(input))
            fail("the saved file holds other entries than the opened one");
    } catch (const CryptError& e) {
        fail(std::string("the saved file's header is refused: ") + e.what());
    } catch (const StoreError& e) {
        fail(std::string("the saved file does not read: ") + e.what());
    }
    s.file->close();
    std::error_code ec;
    fs::remove(s.saved, ec);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Scratch& s = scratch();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    if (looksSealed(input))
        checkWholeFile(s, input);
    else
        checkSealed(s, input);
    return 0;
}
