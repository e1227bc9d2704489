/*
 * Importer keeps a Dir for the target group and for each group it creates. Each Dir holds the
 * lower-cased names already in use, so names are made portable and unique before anything is
 * written. add() finds or makes the entry's group path, fits the fields to the readers' limits and
 * counts the item against the room. It writes the item only when there is a cipher. Changes go to
 * the summary, and rollback() undoes the writes, newest Dir first.
 */
#include "transfer/Importer.h"

#include "common/FileSystem.h"
#include "common/FileUtil.h"
#include "store/ArchiveReader.h"
#include "store/CommentsText.h"
#include "store/ItemFile.h"
#include "store/NodePath.h"
#include "store/PasswordFile.h"
#include "store/StoreError.h"
#include "transfer/ImportNames.h"
#include "transfer/TransferError.h"

#include <algorithm>

namespace vrx::transfer {

namespace fs = std::filesystem;

namespace {

// What the item readers take back whole.
constexpr std::size_t kUserNameLength = 127;
constexpr std::size_t kPasswordLength = 511;
constexpr std::size_t kCommentsLength = 999;

std::string inQuotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

} // namespace

Importer::Importer(fs::path targetDir, crypto::RecordCipher* cipher, store::ContentSize room)
    : target_(std::move(targetDir)), cipher_(cipher), room_(room) {
    auto top = std::make_unique<Dir>();
    top->path = target_;
    std::error_code ec;
    // The names already in the target are read once so that new names avoid them. An error while
    // listing ends the scan and keeps the names seen so far.
    for (fs::directory_iterator it(target_, ec), end; !ec && it != end; it.increment(ec))
        top->taken.insert(asciiLower(it->path().filename().string()));
    byPath_[{}] = top.get();
    dirs_.push_back(std::move(top));
}

Importer::~Importer() = default;

void Importer::take(const std::string& where, std::uint64_t bytes) {
    // Each call counts one archive entry. A group passes 0 bytes, so only the entry count can stop
    // a group.
    used_.bytes += bytes;
    ++used_.entries;
    const auto refuse = [&](const std::string& limit) {
        throw TransferError(where + ": the password file cannot take this entry: with it, " +
                            limit + ", the most a password file may hold");
    };
    if (used_.bytes > room_.bytes)
        refuse("its content would pass " + std::to_string(store::kMaxUnpackedTotal >> 20) +
               " MB unpacked");
    if (used_.entries > room_.entries)
        refuse("it would hold more than " + std::to_string(store::kMaxArchiveEntries) +
               " items and groups");
}

void Importer::note(const std::string& where, const std::string& text) {
    summary_.changes.push_back(where + ": " + text);
}

std::string Importer::uniqueName(Dir& dir, const std::string& name, std::string_view extension) {
    const auto key = asciiLower(name + std::string(extension));
    // A name that is still free is used as it is. Example: a second "Mail" in the same Dir becomes
    // "Mail (2)" and a third becomes "Mail (3)"; a "Mail (2)" already on disk is passed over.
    if (dir.taken.insert(key).second)
        return name;
    // Numbering goes on where the last duplicate of this name stopped.
    auto& n = dir.nextNumber[key];
    // n refers into nextNumber, so the number that worked is stored; the next duplicate starts
    // there and passes it over as taken.
    for (n = std::max<std::size_t>(n, 2);; ++n) {
        auto candidate = numberedName(name, n);
        if (dir.taken.insert(asciiLower(candidate + std::string(extension))).second)
            return candidate;
    }
}

Importer::Dir& Importer::makeGroup(Dir& parent, const std::string& name, const std::string& where) {
    // The group is counted before its name is chosen, so a group that passes the room is refused
    // before anything is created.
    take(where, 0); // the group's marker file
    const auto unique = uniqueName(parent, portableName(name), "");
    if (unique != name)
        note(where, "the group " + inQuotes(name) + " is imported as " + inQuotes(unique));
    auto dir = std::make_unique<Dir>();
    dir->path = parent.path / pathFromUtf8(unique);
    dir->created = true;
    dir->taken.insert(store::kGroupMarkerName);
    if (cipher_) {
        std::error_code ec;
        // create_directory also returns false when the directory already exists, so an existing
        // directory is never used as a new group.
        if (!fs::create_directory(dir->path, ec) ||
            !writeNewFile(dir->path / store::kGroupMarkerName, ""))
            throw TransferError("Cannot create the group " + dir->path.filename().string() +
                                (ec ? ": " + ec.message() : std::string()));
    }
    ++summary_.groups;
    dirs_.push_back(std::move(dir));
    return *dirs_.back();
}

Importer::Dir& Importer::groupFor(const ImportEntry& entry) {
    // An entry whose whole path was seen before reuses its group. Otherwise each missing prefix is
    // made in turn, e.g. ["A","B"] after ["A"] makes only B inside A.
    if (const auto found = byPath_.find(entry.group); found != byPath_.end())
        return *found->second;
    Dir* dir = dirs_.front().get();
    std::vector<std::string> path;
    for (const auto& name : entry.group) {
        path.push_back(name);
        auto& slot = byPath_[path];
        if (!slot)
            slot = &makeGroup(*dir, name, entry.where);
        dir = slot;
    }
    return *dir;
}

void Importer::add(const ImportEntry& entry) {
    Dir& dir = groupFor(entry);
    if (entry.groupOnly)
        return;
    store::ItemFields item;
    item.title = uniqueName(dir, portableName(entry.title), store::kItemExtension);
    if (item.title != entry.title)
        note(entry.where,
             "the entry " + inQuotes(entry.title) + " is imported as " + inQuotes(item.title));
    const auto of = " of " + inQuotes(item.title);
    // A field is one line in the item record; secrets are never quoted in messages.
    const auto fit = [&](const std::string& value, std::size_t limit, const std::string& field) {
        auto out = value;
        // Line breaks become blanks first, so the length cut applies to the flattened text, while
        // the note gives the original size.
        if (store::hasLineBreak(out)) {
            out = store::flattenLineBreaks(out);
            note(entry.where, "the line breaks in the " + field + of + " became blanks");
        }
        if (out.size() > limit) {
            out = cutUtf8(out, limit);
            note(entry.where, "the " + field + of + " is cut to " + std::to_string(out.size()) +
                                  " of its " + std::to_string(value.size()) + " bytes");
        }
        return out;
    };
    item.userName = fit(entry.userName, kUserNameLength, "user name");
    item.password = fit(entry.password, kPasswordLength, "password");
    std::string comments = entry.notes;
    // Example: the url "a.example" and the notes "hi" give "URL: a.example\nhi". Only the URL is
    // flattened, because export reads the URL from the first line alone.
    if (!entry.url.empty())
        comments = "URL: " + store::flattenLineBreaks(entry.url) +
                   (entry.notes.empty() ? "" : "\n" + entry.notes);
    // Comments keep their line breaks and are only cut, to 999 bytes on a character boundary.
    if (comments.size() > kCommentsLength) {
        item.comments = cutUtf8(comments, kCommentsLength);
        note(entry.where, "the comments" + of + " are cut to " +
                              std::to_string(item.comments.size()) + " of their " +
                              std::to_string(comments.size()) + " bytes");
    } else {
        item.comments = std::move(comments);
    }
    // The room is charged with the record size of the item as it will be written, after its names
    // and fields are fitted.
    take(entry.where, store::itemRecordSize(item));
    if (cipher_) {
        try {
            // Never over an item already there, whatever the name bookkeeping says.
            store::WriteItem(*cipher_, dir.path, item, store::ItemWrite::CreateNew);
        } catch (const store::StoreError& e) {
            throw TransferError(e.what());
        }
        // Files in a created directory go with that directory on rollback, so only files written
        // into an existing directory are listed one by one.
        if (!dir.created)
            dir.written.push_back(item.title + store::kItemExtension);
    }
    ++summary_.items;
}

void Importer::rollback() {
    if (!cipher_)
        return;
    std::error_code ec;
    // Newest first, so created subdirectories go before their parents. Errors go to ec and are
    // passed over, so one failed removal does not stop the rest.
    for (auto it = dirs_.rbegin(); it != dirs_.rend(); ++it) {
        auto& dir = **it;
        if (dir.created)
            fs::remove_all(dir.path, ec);
        for (const auto& name : dir.written)
            fs::remove(dir.path / pathFromUtf8(name), ec);
        dir.written.clear();
    }
    dirs_.resize(1);
    byPath_.clear();
    byPath_[{}] = dirs_.front().get();
}

} // namespace vrx::transfer
