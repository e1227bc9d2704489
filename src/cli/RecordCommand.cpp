/*
 * Implements the record subcommand, which encrypts a plain INI file into a record file or decrypts
 * one back. It checks the verb and the two paths, and takes the record key from the settings file
 * given with --settings or from the built-in default. The whole input is run through RecordCipher
 * in memory, and the target is written with writeFileAtomically only after the cipher has
 * succeeded. Failures print a message to stderr and return 1; bad usage prints the usage text and
 * returns 2.
 */
#include "cli/CliCommand.h"
#include "cli/CliOptions.h"
#include "common/FileUtil.h"
#include "common/IniFile.h"
#include "crypto/RecordCipher.h"
#include "crypto/RecordKeySetting.h"

#include <filesystem>
#include <ostream>

namespace vrx::cli {

namespace {

const char* const kUsage =
    "Usage: vaultrix-cli record encrypt PLAIN RECORD [--settings FILE]\n"
    "       vaultrix-cli record decrypt RECORD PLAIN [--settings FILE]\n\n"
    "Encrypts a plain INI file into a record file, or decrypts a record file (the plain\n"
    "text keeps its zero padding). The record key is read from FILE (section \"Setting\",\n"
    "key \"RecordKey\") when given, else the built-in key is used. The output is written\n"
    "only when the whole operation succeeded.\n";

int usageError(CliContext& ctx) {
    ctx.err << kUsage;
    return 2;
}

int runRecord(CliContext& ctx) {
    const CliOptions o(ctx.args, {"help", "h"}, {"settings"});
    if (!o.ok())
        return usageError(ctx);
    if (o.flag("help") || o.flag("h")) {
        ctx.out << kUsage;
        return 0;
    }
    const std::vector<std::string>& positional = o.positionals();
    const std::string settingsPath = o.value("settings").value_or("");
    // The only accepted form is exactly three positionals (verb, source, target). For example,
    // "record encrypt a.ini" has only two, so it gets the usage text and status 2.
    if (positional.size() != 3 || (positional[0] != "encrypt" && positional[0] != "decrypt"))
        return usageError(ctx);
    const bool encrypt = positional[0] == "encrypt";
    const std::string& source = positional[1];
    const std::string& target = positional[2];

    // The built-in key applies unless --settings names a file; in that case recordKeyFromSettings
    // reads the key from it instead.
    std::string key(crypto::kDefaultRecordKey);
    if (!settingsPath.empty())
        key = crypto::recordKeyFromSettings(IniFile(settingsPath));
    crypto::RecordCipher cipher(key);

    // Same checks and texts as the file forms, but the result goes to disk only when complete.
    if (source == target) {
        ctx.err << "FileCrypt ERROR: The same File for Input and Output " << source << "!\n";
        return 1;
    }
    std::string input;
    std::error_code ec;
    // A directory is reported the same way as an unreadable file. Passing ec keeps is_directory
    // from throwing.
    if (std::filesystem::is_directory(source, ec) || !readFileBytes(source, input)) {
        ctx.err << "FileCrypt ERROR: Cannot open File " << source << "!\n";
        return 1;
    }
    std::string output;
    // A CryptError stops the command before anything is written, so an existing target keeps its
    // old content.
    try {
        output = encrypt ? cipher.encrypt(input) : cipher.decrypt(input, source);
    } catch (const crypto::CryptError& e) {
        ctx.err << e.what() << "\n";
        return 1;
    }
    std::string why;
    // On failure, `why` receives the reason from writeFileAtomically, and that reason is printed
    // after the command name.
    if (!writeFileAtomically(target, output, &why)) {
        ctx.err << "vaultrix-cli record: " << why << "\n";
        return 1;
    }
    return 0;
}

const CliRegistrar kRecord{
    {"record", "encrypt or decrypt a record file (item or account record)", kUsage, runRecord}};

} // namespace

} // namespace vrx::cli
