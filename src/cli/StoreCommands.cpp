// vaultrix-cli commands on the groups and items of a password file: ls, show, add, edit, rm,
// mkdir, mv, find, backup. Each opens the file behind its access password in a Workspace of
// its own and saves it after a change.
#include "autocomplete/AutoCompleteSequence.h"

#include "cli/CliSession.h"
#include "cli/StorePaths.h"
#include "common/FileSystem.h"
#include "store/ArchiveTree.h"
#include "store/Backup.h"
#include "store/DeleteCommands.h"
#include "store/FindItem.h"
#include "store/GroupCommands.h"
#include "store/ItemCommands.h"
#include "store/ItemFile.h"
#include "store/PasswordFile.h"
#include "store/TreeScan.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <set>

namespace vrx::cli {

namespace {

namespace fs = std::filesystem;

// show prints this in place of the password in its text output unless --show-password is given.
constexpr const char* kMaskedPassword = "********";

std::string jsonString(std::string_view s) {
    std::string out = "\"";
    for (const char c : s) {
        // The comparison uses the unsigned value because a plain char may be signed. With a signed
        // char, UTF-8 bytes such as 0xC3 would be negative, test below 0x20, and be escaped.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[u >> 4];
                out += hex[u & 15];
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// Writes the message and a newline to stderr and returns 1, so callers can write `return
// fail(...)`.
int fail(CliContext& ctx, std::string_view message) {
    ctx.err << message << "\n";
    return 1;
}

// The command's outcome: its message on stderr when it did not go through, else the save.
int finish(CliContext& ctx, CliSession& session, const store::Result& outcome) {
    // A failed outcome with an empty message still prints a generic text, so a status of 1 never
    // comes without an explanation.
    if (!outcome.ok())
        return fail(ctx, outcome.message.empty() ? "vaultrix-cli: nothing was changed"
                                                 : outcome.message);
    // save() is called only after the store change succeeded, and its result decides the exit
    // status.
    return session.save() ? 0 : 1;
}

// The item's password: the next stdin line, or asked twice on the terminal.
std::optional<PasswordInput::NewPassword> itemPassword(CliContext& ctx, PasswordInput& passwords) {
    // In stdin mode the same line serves as both password and retyped. Otherwise the terminal asks
    // twice, and the two answers go to the store unchanged.
    auto p = passwords.readNew("Item password: ", "Retype item password: ");
    // passwordProblem is non-empty for a password holding a control character (a tab, for
    // example). It is called once to test and once to print the message.
    if (p && !passwordProblem(p->password).empty()) {
        ctx.err << passwordProblem(p->password) << "\n";
        return std::nullopt;
    }
    return p;
}

// Fields that may hold secrets can come from standard input instead of the command line,
// where every local user sees them (ps): each --NAME-stdin takes the next line, after the
// passwords, in the order username, sequence, comments.
constexpr const char* kStdinFields[] = {"username", "sequence", "comments"};

// Adds username-stdin, sequence-stdin and comments-stdin to the command's own flags. For example,
// {"new-password"} becomes four flags.
std::set<std::string> withStdinFlags(std::set<std::string> flags) {
    for (const auto* f : kStdinFields)
        flags.insert(std::string(f) + "-stdin");
    return flags;
}

// The fields given on standard input, read in their fixed order; nullopt (with the reason on
// stderr) when an option is given both ways or a line is missing.
std::optional<std::map<std::string, std::string>> stdinFields(CliContext& ctx,
                                                              const CliOptions& o) {
    // Only the fields whose -stdin flag was given get an entry, keyed by the plain field name
    // ("username", "sequence" or "comments").
    std::map<std::string, std::string> got;
    // The order of kStdinFields, not the order on the command line, decides which input line goes
    // to which field. With --comments-stdin --username-stdin, the first line read is the user name
    // and the second is the comments.
    for (const auto* f : kStdinFields) {
        const std::string name = f;
        if (!o.flag(name + "-stdin"))
            continue;
        // Giving the option both ways is refused before any further line is read, so no input is
        // consumed for the wrong field.
        if (o.value(name)) {
            ctx.err << "vaultrix-cli: give --" << name << " or --" << name << "-stdin, not both\n";
            return std::nullopt;
        }
        std::string line;
        // A missing line stops the command before anything in the store is changed.
        if (!readInputLine(ctx.in, line)) {
            ctx.err << "vaultrix-cli: --" << name << "-stdin: no line left on standard input\n";
            return std::nullopt;
        }
        got[name] = std::move(line);
    }
    return got;
}

// --- ls ------------------------------------------------------------------------------------

void collect(const store::TreeNode& node, const std::string& prefix,
             std::vector<std::pair<std::string, bool>>& out) {
    // Walks the tree depth-first. Each child's full path is added; groups get a trailing "/" and
    // are descended with that path as the prefix. A group "Web" holding an item "Mail" yields
    // "Web/" and then "Web/Mail".
    for (const auto& c : node.children) {
        const bool group = c.kind == store::NodeKind::Group;
        const auto path = prefix + c.text + (group ? "/" : "");
        out.emplace_back(path, group);
        if (group)
            collect(c, path, out);
    }
}

const char* kLsUsage = "Usage: vaultrix-cli ls FILE [--json] [--password-stdin]\n"
                       "Lists every group (ending in /) and item by its full path, sorted.\n";

int runLs(CliContext& ctx) {
    return runOnOpenFile(ctx, {kLsUsage, 1, {"json"}, {}, FileAccess::Read},
                         [](CliContext& ctx, CliSession& s, const CliOptions& o, PasswordInput&) {
                             std::vector<std::pair<std::string, bool>> entries;
                             collect(s.content().tree(), "", entries);
                             // The sort is by path, compared bytewise. So "Web/" sorts before
                             // "Web/Mail", and capital letters sort before lowercase ones.
                             std::sort(entries.begin(), entries.end());
                             if (!o.flag("json")) {
                                 for (const auto& e : entries)
                                     ctx.out << e.first << "\n";
                                 return 0;
                             }
                             // Each object goes on its own line after a leading newline and space.
                             // An empty list prints just "[]".
                             ctx.out << "[";
                             for (std::size_t i = 0; i < entries.size(); ++i)
                                 ctx.out << (i ? ",\n " : "\n ")
                                         << "{\"path\":" << jsonString(entries[i].first)
                                         << ",\"kind\":\"" << (entries[i].second ? "group" : "item")
                                         << "\"}";
                             ctx.out << (entries.empty() ? "]\n" : "\n]\n");
                             return 0;
                         });
}

// --- show ----------------------------------------------------------------------------------

const char* kShowUsage =
    "Usage: vaultrix-cli show FILE ITEM [--show-password] [--json] [--password-stdin]\n"
    "Shows an item's fields (ITEM as Group/Sub/Title); the password stays masked unless\n"
    "--show-password is given.\n";

int runShow(CliContext& ctx) {
    return runOnOpenFile(ctx, {kShowUsage, 2, {"show-password", "json"}, {}, FileAccess::Read},
                         [](CliContext& ctx, CliSession& s, const CliOptions& o, PasswordInput&) {
                             // Positional 0 is FILE and positional 1 is ITEM. The count of 2
                             // passed to runOnOpenFile requires both.
                             const auto& item = o.positionals()[1];
                             const auto* entry = s.content().findItem(splitStorePath(item));
                             if (!entry)
                                 return fail(ctx, "vaultrix-cli: no item " + item);
                             // The item's record is decoded with the session's cipher. The title
                             // shown is the entry name without its extension.
                             const auto f =
                                 store::ReadItemRecord(s.cipher(), entry->data, entry->name);
                             const bool reveal = o.flag("show-password");
                             const auto title = pathFromUtf8(entry->name).stem().string();
                             if (o.flag("json")) {
                                 ctx.out << "{\"title\":" << jsonString(title)
                                         << ",\"userName\":" << jsonString(f.userName);
                                 // In JSON the password key is left out entirely unless
                                 // --show-password is given, instead of carrying the mask.
                                 if (reveal)
                                     ctx.out << ",\"password\":" << jsonString(f.password);
                                 ctx.out << ",\"autoFill\":" << jsonString(f.autoFill)
                                         << ",\"comments\":" << jsonString(f.comments)
                                         << ",\"time\":" << jsonString(f.time) << "}\n";
                                 return 0;
                             }
                             ctx.out << "Title: " << title << "\n"
                                     << "User Name: " << f.userName << "\n"
                                     << "Password: " << (reveal ? f.password : kMaskedPassword)
                                     << "\n"
                                     << "Auto Fill: " << f.autoFill << "\n"
                                     << "Comments: " << f.comments << "\n"
                                     << "Time: " << f.time << "\n";
                             return 0;
                         });
}

// --- add / edit ----------------------------------------------------------------------------

const char* kAddUsage =
    "Usage: vaultrix-cli add FILE ITEM --username U [--sequence S] [--comments C]\n"
    "                        [--password-stdin] [--username-stdin] [--sequence-stdin]\n"
    "                        [--comments-stdin]\n"
    "Adds the item ITEM (Group/Sub/Title; the groups must exist). The item's password is\n"
    "asked for twice, or with --password-stdin read from the line after the access password.\n"
    "The sequence is <UserName><TAB><Password><Enter> unless --sequence says otherwise.\n"
    "The options ending in -stdin read their field from the next line of standard input\n"
    "instead (after the passwords, in the order username, sequence, comments), out of sight\n"
    "of other users.\n";

int runAdd(CliContext& ctx) {
    return runOnOpenFile(
        ctx, {kAddUsage, 2, withStdinFlags({}), {"username", "sequence", "comments"}},
        [](CliContext& ctx, CliSession& s, const CliOptions& o, PasswordInput& passwords) {
            // The last part is the new item's title, and the parts before it must name an existing
            // group.
            auto parts = splitStorePath(o.positionals()[1]);
            // A path that is empty or only slashes, such as "/", splits into no parts at all.
            if (parts.empty())
                return fail(ctx, "vaultrix-cli: the item needs a title");
            const auto title = parts.back();
            parts.pop_back();
            // With no parts left, findGroupDir returns the root, so a bare "Title" adds the item
            // at the top level.
            const auto group = findGroupDir(s.root(), parts);
            if (!group)
                return fail(ctx, "vaultrix-cli: no group " + o.positionals()[1]);
            // The item password is read before the -stdin fields, matching the line order that the
            // usage text promises for standard input.
            const auto password = itemPassword(ctx, passwords);
            if (!password)
                return 1;
            const auto fromStdin = stdinFields(ctx, o);
            if (!fromStdin)
                return 1;
            // A field's value comes from standard input if given there, otherwise from --NAME,
            // otherwise from the default. Giving both was already refused by stdinFields.
            const auto field = [&](const std::string& name, const std::string& otherwise) {
                const auto it = fromStdin->find(name);
                return it != fromStdin->end() ? it->second : o.value(name).value_or(otherwise);
            };
            store::ItemFields form{
                .title = title,
                .userName = field("username", ""),
                .password = password->password,
                .autoFill = field("sequence", autocomplete::kDefaultAutoCompleteSequence),
                .comments = field("comments", ""),
                .retypedPassword = password->retyped};
            // AddItem receives the password and its retyped form. A failure comes back through
            // finish with the store's message.
            return finish(ctx, s, store::AddItem(s.cipher(), *group, form));
        });
}

const char* kEditUsage =
    "Usage: vaultrix-cli edit FILE ITEM [--title T] [--username U] [--sequence S]\n"
    "                         [--comments C] [--new-password] [--password-stdin]\n"
    "                         [--username-stdin] [--sequence-stdin] [--comments-stdin]\n"
    "Changes the given fields of the item ITEM; --new-password asks for its new password\n"
    "(twice, or from the line after the access password with --password-stdin). The\n"
    "options ending in -stdin read their field from standard input, as for add.\n";

int runEdit(CliContext& ctx) {
    return runOnOpenFile(
        ctx,
        {kEditUsage,
         2,
         withStdinFlags({"new-password"}),
         {"title", "username", "sequence", "comments"}},
        [](CliContext& ctx, CliSession& s, const CliOptions& o, PasswordInput& passwords) {
            const auto& item = o.positionals()[1];
            // The item is looked up without regard to case, one path part at a time, starting from
            // the Workspace root.
            const auto file = findItemFile(s.root(), splitStorePath(item));
            if (!file)
                return fail(ctx, "vaultrix-cli: no item " + item);
            // The current fields are the starting point, so every field not given on the command
            // line keeps its value.
            const auto f = store::ReadItem(s.cipher(), *file, store::ItemReadOptions::editor());
            // The title defaults to the file's stem, which is the current title. retypedPassword
            // is set to the current password, so when --new-password is absent both fields hold
            // the same value.
            store::ItemFields form{.title = o.value("title").value_or(file->stem().string()),
                                   .userName = o.value("username").value_or(f.userName),
                                   .password = f.password,
                                   .autoFill = o.value("sequence").value_or(f.autoFill),
                                   .comments = o.value("comments").value_or(f.comments),
                                   .retypedPassword = f.password};
            // The new password is read before the -stdin fields, in the same order as for add.
            if (o.flag("new-password")) {
                const auto password = itemPassword(ctx, passwords);
                if (!password)
                    return 1;
                form.password = password->password;
                form.retypedPassword = password->retyped;
            }
            const auto fromStdin = stdinFields(ctx, o);
            if (!fromStdin)
                return 1;
            // The conditional picks which member to assign. Anything that is neither username nor
            // sequence is comments, since stdinFields only produces those three keys.
            for (const auto& [name, value] : *fromStdin)
                (name == "username"   ? form.userName
                 : name == "sequence" ? form.autoFill
                                      : form.comments) = value;
            return finish(ctx, s, store::ModifyItem(s.cipher(), *file, form));
        });
}

// --- rm / mkdir / mv -----------------------------------------------------------------------

const char* kRmUsage = "Usage: vaultrix-cli rm FILE PATH [--password-stdin]\n"
                       "Deletes an item, or a whole group with everything in it. A PATH ending\n"
                       "in / names a group; otherwise an item of that title goes first.\n";

int runRm(CliContext& ctx) {
    return runOnOpenFile(ctx, {kRmUsage, 2, {}, {}},
                         [](CliContext& ctx, CliSession& s, const CliOptions& o, PasswordInput&) {
                             // splitStorePath drops empty parts. The trailing slash is therefore
                             // checked on the raw path text instead.
                             const auto& path = o.positionals()[1];
                             const auto parts = splitStorePath(path);
                             // A path that is empty or only slashes would name the root, so it is
                             // refused here.
                             if (parts.empty())
                                 return fail(
                                     ctx, "vaultrix-cli: name a group or an item (use the desktop "
                                          "application to delete everything)");
                             std::optional<fs::path> target;
                             // parts is non-empty here, so path has a character for back().
                             // Without a trailing "/", an item is tried first. If a group and an
                             // item are both named "Web", then "Web" deletes the item and "Web/"
                             // deletes the group.
                             if (path.back() != '/')
                                 target = findItemFile(s.root(), parts);
                             if (!target)
                                 target = findGroupDir(s.root(), parts);
                             if (!target)
                                 return fail(ctx, "vaultrix-cli: no group or item " + path);
                             // DeleteNode is given both the Workspace root and the target it
                             // should delete.
                             return finish(ctx, s, store::DeleteNode(s.root(), *target));
                         });
}

const char* kMkdirUsage = "Usage: vaultrix-cli mkdir FILE GROUP [--password-stdin]\n"
                          "Creates the group GROUP (Parent/Sub/Name; the parents must exist).\n";

int runMkdir(CliContext& ctx) {
    return runOnOpenFile(ctx, {kMkdirUsage, 2, {}, {}},
                         [](CliContext& ctx, CliSession& s, const CliOptions& o, PasswordInput&) {
                             auto parts = splitStorePath(o.positionals()[1]);
                             // An empty name is reported with the store's own group-taken message.
                             if (parts.empty())
                                 return fail(ctx, store::kGroupTakenMessage);
                             // The last part is the new group's name. The rest must be an existing
                             // parent, and the root is used when there is no rest.
                             const auto name = parts.back();
                             parts.pop_back();
                             const auto parent = findGroupDir(s.root(), parts);
                             if (!parent)
                                 return fail(ctx, "vaultrix-cli: no group " + o.positionals()[1]);
                             return finish(ctx, s, store::CreateGroup(*parent, name));
                         });
}

const char* kMvUsage = "Usage: vaultrix-cli mv FILE GROUP NEWNAME [--password-stdin]\n"
                       "Renames the group GROUP to NEWNAME within its parent.\n";

int runMv(CliContext& ctx) {
    return runOnOpenFile(ctx, {kMvUsage, 3, {}, {}},
                         [](CliContext& ctx, CliSession& s, const CliOptions& o, PasswordInput&) {
                             const auto parts = splitStorePath(o.positionals()[1]);
                             // findGroupDir would return the root for no parts. The explicit empty
                             // check makes an empty path count as a missing group, so the root is
                             // never renamed.
                             const auto group =
                                 parts.empty() ? std::nullopt : findGroupDir(s.root(), parts);
                             if (!group)
                                 return fail(ctx, "vaultrix-cli: no group " + o.positionals()[1]);
                             // The new name is passed on as given. RenameGroup decides whether it
                             // is acceptable.
                             return finish(ctx, s, store::RenameGroup(*group, o.positionals()[2]));
                         });
}

// --- find / backup -------------------------------------------------------------------------

const char* kFindUsage =
    "Usage: vaultrix-cli find FILE TITLE [--password-stdin]\n"
    "Prints the full path of the first item titled TITLE (whole title, any letter case).\n";

int runFind(CliContext& ctx) {
    return runOnOpenFile(ctx, {kFindUsage, 2, {}, {}, FileAccess::Read},
                         [](CliContext& ctx, CliSession& s, const CliOptions& o, PasswordInput&) {
                             // FindItem reports a miss through a non-empty message. On success,
                             // node holds the item's path parts from the top down.
                             const auto r = store::FindItem(s.content().tree(), o.positionals()[1]);
                             if (!r.message.empty())
                                 return fail(ctx, r.message);
                             std::string path;
                             // The parts are joined with "/", so {"Web", "Mail"} prints as
                             // "Web/Mail".
                             for (const auto& part : *r.node)
                                 path += (path.empty() ? "" : "/") + part;
                             ctx.out << path << "\n";
                             return 0;
                         });
}

const char* kBackupUsage =
    "Usage: vaultrix-cli backup FILE [--dir DIR] [--password-stdin]\n"
    "Copies the password file to {user}-{Mon}-{dd}-{yyyy}.vrx in DIR, or in the backup\n"
    "directory of the settings.\n";

int runBackup(CliContext& ctx) {
    return runOnOpenFile(
        ctx, {kBackupUsage, 1, {}, {"dir"}, FileAccess::Read},
        [](CliContext& ctx, CliSession& s, const CliOptions& o, PasswordInput&) {
            // By default, the backup directory comes from the settings file of the session's
            // paths.
            IniFile settings(s.paths().settingsFile());
            if (const auto dir = o.value("dir")) {
                // A settings file of this command alone, holding just the chosen directory.
                settings = IniFile(s.scratchDir() / "backup.set");
                settings.writeString("Setting", "BackupPath", fs::absolute(*dir).string());
            }
            // r.message is the success text printed on stdout, or the failure reason printed on
            // stderr.
            const auto r = store::BackupPasswordFile(s.file().currentPath(), s.file().currentUser(),
                                                     settings, s.paths().defaultBackupDir());
            if (!r.ok())
                return fail(ctx, r.message);
            ctx.out << r.message << "\n";
            return 0;
        });
}

// Each registrar pairs a command name and its one-line summary with its usage text and run
// function.
const CliRegistrar kLs{{"ls", "list the groups and items of a password file", kLsUsage, runLs}};
const CliRegistrar kShow{{"show", "show an item's fields", kShowUsage, runShow}};
const CliRegistrar kAdd{{"add", "add a password item", kAddUsage, runAdd}};
const CliRegistrar kEdit{{"edit", "change a password item", kEditUsage, runEdit}};
const CliRegistrar kRm{{"rm", "delete a group or an item", kRmUsage, runRm}};
const CliRegistrar kMkdir{{"mkdir", "create a group", kMkdirUsage, runMkdir}};
const CliRegistrar kMv{{"mv", "rename a group", kMvUsage, runMv}};
const CliRegistrar kFind{{"find", "find an item by its title", kFindUsage, runFind}};
const CliRegistrar kBackup{{"backup", "back up a password file", kBackupUsage, runBackup}};

} // namespace

} // namespace vrx::cli
