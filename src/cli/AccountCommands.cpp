// vaultrix-cli commands on the account of a password file: create and passwd.
#include "accounts/AccountForm.h"

#include "accounts/PasswordChange.h"
#include "accounts/UserRecord.h"
#include "cli/CliSession.h"
#include "cli/KeyCostOption.h"
#include "common/FileSystem.h"
#include "store/NameRules.h"
#include "store/PasswordFile.h"

#include <ostream>

namespace vrx::cli {

namespace {

namespace fs = std::filesystem;

// The account dialog's checks, then what the command line adds: the name becomes a file name
// and the password must survive the record's line structure.
std::string newAccountProblem(const std::string& userName, const PasswordInput::NewPassword& p) {
    // The dialog's own checks run first, so their message wins. The name's fitness as a file name
    // and the password rules follow, and the first non-empty message is returned. An empty result
    // means the account is acceptable.
    auto message = accounts::CheckAccountFields(userName, p.password, p.retyped);
    if (!message.empty())
        return message;
    if (const auto why = store::nameProblem(userName); !why.empty())
        return "vaultrix-cli: the user name cannot be used: " + why;
    return passwordProblem(p.password);
}

const std::string kCreateUsage =
    std::string("Usage: vaultrix-cli create FILE --user NAME [--hint TEXT] [--key-time MS] "
                "[--key-memory MIB]\n"
                "                           [--legacy] [--password-stdin]\n"
                "Creates a password file owned by NAME. The access password is asked for twice,\n"
                "or read once from standard input with --password-stdin. An existing FILE is\n"
                "not replaced. The file is encrypted with a key derived from the access\n"
                "password; with --legacy it is written in the older form, which older versions\n"
                "can open but which does not protect a copy of the file.\n") +
    kKeyCostUsage;

// Exit status: 2 for a usage error, 1 when nothing was created or saved, 0 when the file was
// written and the login recorded.
int runCreate(CliContext& ctx) {
    // Exactly one positional argument, FILE, is expected; parseCommandLine also adds the
    // --password-stdin flag.
    const auto opts = parseCommandLine(ctx, kCreateUsage, 1, {"legacy"},
                                       {"user", "hint", kKeyTimeOption, kKeyMemoryOption});
    if (!opts)
        return 2;
    const auto keyCost = readKeyCost(*opts, ctx.err);
    if (!keyCost.ok)
        return 2;
    // A --legacy file is written without a key (key stays null below), so a key cost given with it
    // is a usage error.
    if (keyCost.chosen() && opts->flag("legacy")) {
        ctx.err << "vaultrix-cli: --key-time and --key-memory are for encrypted files; a --legacy "
                   "file has no key\n";
        return 2;
    }
    // The path is made absolute and normalised once, so the existence check, the save and the
    // login record all use the same path.
    const auto path = fs::absolute(pathFromUtf8(opts->positionals().front())).lexically_normal();
    std::error_code ec;
    // symlink_status also counts a dangling symbolic link at the path as existing.
    if (fs::exists(fs::symlink_status(path, ec))) {
        ctx.err << "vaultrix-cli: " << path.string() << " exists; it is not replaced\n";
        return 1;
    }
    // Without --user the name is empty, and it goes on to the checks in newAccountProblem.
    const auto userName = opts->value("user").value_or("");
    PasswordInput passwords(ctx.in, ctx.err, opts->flag("password-stdin"));
    // A null result means no password was read; the command then ends with status 1 before
    // anything is made.
    const auto password = passwords.readNew("New access password: ", "Retype access password: ");
    if (!password)
        return 1;
    if (const auto problem = newAccountProblem(userName, *password); !problem.empty()) {
        ctx.err << problem << "\n";
        return 1;
    }

    // The record is encrypted with the session's cipher, which CliSession builds from the settings
    // file.
    CliSession s(ctx.err);
    const auto record = accounts::MakeUserRecord(s.cipher(), userName, password->password,
                                                 opts->value("hint").value_or(""));
    // The container makes {dir}/{user}.vrx; it is made in the session's own directory and
    // then saved where asked. As in the desktop application the file keeps the creation stamp;
    // the log-in bookkeeping follows once the file exists, so setting.set never names a file
    // that was not written.
    auto key = opts->flag("legacy")
                   ? nullptr
                   : crypto::SealKey::fresh(password->password, kdfParamsFor(keyCost, ctx.err));
    // The file is built in the session's scratch directory, so a failure here leaves nothing at
    // the requested path.
    const auto made =
        s.file().CreatePasswordFile(userName, record, s.scratchDir(), {}, std::move(key));
    if (!made.ok()) {
        ctx.err << (made.message.empty() ? "vaultrix-cli: the password file was not created"
                                         : made.message)
                << "\n";
        return 1;
    }
    // This writes the container to the path that was checked above.
    const auto saved = s.file().SavePasswordFile(path);
    if (!saved.ok()) {
        ctx.err << saved.message << "\n";
        return 1;
    }
    // Besides the login record, this adds the user to the profile's user history.
    s.recordLogin(userName, path);
    return 0;
}

const std::string kPasswdUsage =
    std::string(
        "Usage: vaultrix-cli passwd FILE [--hint TEXT] [--key-time MS] [--key-memory MIB] "
        "[--password-stdin]\n"
        "Changes the access password (and the hint with --hint). The current password and\n"
        "then the new one are asked for, or read as two lines of standard input. An encrypted\n"
        "file gets a new key; the old password no longer opens it.\n") +
    kKeyCostUsage;

// Everything runs through runOnOpenFile, which locks the file, opens it with the current password,
// runs the body and saves when the body did not.
int runPasswd(CliContext& ctx) {
    return runOnOpenFile(
        ctx,
        {kPasswdUsage,
         1,
         {},
         {"hint", kKeyTimeOption, kKeyMemoryOption},
         FileAccess::Change,
         keyCostAccepted},
        [](CliContext& ctx, CliSession& s, const CliOptions& o, PasswordInput& passwords) {
            const auto keyCost = readKeyCost(o, ctx.err);
            // A key cost is accepted only for a sealed file; for any other file it is a usage
            // error.
            if (keyCost.chosen() && !s.file().isSealed()) {
                ctx.err << "vaultrix-cli: --key-time and --key-memory are for encrypted files; "
                        << s.file().currentPath().string() << " has no key (see seal)\n";
                return 2;
            }
            // The stored record supplies the user name, which cannot change here, and the hint
            // that is kept when --hint is absent.
            const auto record = accounts::ReadUserRecord(s.cipher(), s.root());
            // The current password was already read by the open, so this reads only the new one,
            // twice or as the second line of standard input.
            const auto password =
                passwords.readNew("New access password: ", "Retype new access password: ");
            if (!password)
                return 1;
            // These are the same checks as in create, except the file-name check, because the name
            // stays the same.
            auto problem = accounts::CheckAccountFields(record.userName, password->password,
                                                        password->retyped);
            if (problem.empty())
                problem = passwordProblem(password->password);
            if (!problem.empty()) {
                ctx.err << problem << "\n";
                return 1;
            }
            // An unsealed file gets default KdfParams, since it has no key to re-derive.
            accounts::ChangeAccessPassword(
                s.cipher(), s.file(), record.userName, password->password,
                o.value("hint").value_or(record.hint),
                s.file().isSealed() ? kdfParamsFor(keyCost, ctx.err) : crypto::KdfParams{});
            // Saving here marks the session as saved, so runOnOpenFile does not save a second
            // time.
            return s.save() ? 0 : 1;
        });
}

// These static registrars add both commands when the program starts.
const CliRegistrar kCreate{
    {"create", "create a password file and its owner's account", kCreateUsage, runCreate}};
const CliRegistrar kPasswd{{"passwd", "change the access password", kPasswdUsage, runPasswd}};

} // namespace

} // namespace vrx::cli
