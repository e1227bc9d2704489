/*
 * Exports a Workspace tree, either the directories under a root or an archive held in memory, to a
 * KeePass XML or KeePassXC CSV writer, and returns the finished text or writes it to a file. Walk
 * visits the tree depth first and reads each item through an ItemReader, which hides where items
 * come from. Each text is converted to UTF-8, and a leading "URL: " line of the comments becomes
 * the URL.
 */
#include "transfer/Export.h"

#include "common/FileUtil.h"
#include "common/Utf8.h"
#include "crypto/SecretBytes.h"
#include "store/ArchiveTree.h"
#include "store/ItemFile.h"
#include "store/NameRules.h"
#include "store/NodePath.h"
#include "store/StoreError.h"
#include "store/TreeScan.h"
#include "transfer/KeePassXcCsvWriter.h"
#include "transfer/KeePassXmlWriter.h"
#include "transfer/TransferError.h"

#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace vrx::transfer {

namespace fs = std::filesystem;

namespace {

// The importer writes URLs into the comments with this same first line, so an export gives them
// back as URLs.
constexpr std::string_view kUrlLine = "URL: ";

// Reads the item at a tree path (the texts below the root down to the item).
using ItemReader = std::function<store::ItemFields(const std::vector<std::string>& path)>;

class Walk {
public:
    Walk(const ItemReader& read, ExportSink& sink, bool xml)
        : read_(read), sink_(sink), xml_(xml) {}

    // trail holds the names from the root down to the current node and is what the ItemReader
    // gets. where is the same path joined with '/' for messages, e.g. "Mail/Work/login".
    void group(const store::TreeNode& node, std::vector<std::string>& trail,
               const std::string& where) {
        for (const auto& child : node.children) {
            const auto name = where.empty() ? child.text : where + "/" + child.text;
            trail.push_back(child.text);
            if (child.kind == store::NodeKind::Group) {
                sink_.beginGroup(text(child.text, name));
                group(child, trail, name);
                sink_.endGroup();
            } else {
                item(trail, name);
            }
            trail.pop_back();
        }
    }

private:
    // A stored text as UTF-8 (older files hold Windows-1252); XML 1.0 cannot hold most
    // control characters at all, so such an item is refused rather than changed.
    std::string text(std::string_view value, const std::string& where) const {
        std::string out;
        out.reserve(value.size());
        for (std::size_t pos = 0; pos < value.size();) {
            // decodeUtf8Char gives a code point and the number of bytes it took, and re-encoding
            // each code point writes it out as UTF-8.
            const auto c = decodeUtf8Char(value, pos);
            // Only XML refuses control characters, and tab, line feed and carriage return pass
            // even there; CSV output keeps every character.
            if (xml_ && c.codePoint < 0x20 && c.codePoint != '\t' && c.codePoint != '\n' &&
                c.codePoint != '\r')
                throw TransferError("The item " + where +
                                    " holds a control character, which XML cannot carry; "
                                    "change it or export as CSV.");
            out += encodeUtf8(c.codePoint);
            pos += c.length;
        }
        return out;
    }

    void item(const std::vector<std::string>& path, const std::string& where) {
        store::ItemFields f;
        try {
            f = read_(path);
        } catch (const store::StoreError& e) {
            throw TransferError("Cannot read the item " + where + ": " + e.what());
        }
        ExportEntry e;
        e.title = text(path.back(), where);
        e.userName = text(f.userName, where);
        e.password = text(f.password, where);
        std::string_view comments = f.comments;
        if (comments.starts_with(kUrlLine)) {
            const auto end = comments.find_first_of("\r\n");
            e.url = text(comments.substr(kUrlLine.size(), end - kUrlLine.size()), where);
            comments = end == std::string_view::npos ? std::string_view() : comments.substr(end);
            // A CRLF counts as one break, so only the break after the URL is dropped and every
            // later line stays in the notes.
            if (comments.starts_with("\r\n"))
                comments.remove_prefix(2);
            else if (!comments.empty())
                comments.remove_prefix(1);
        }
        e.notes = text(comments, where);
        sink_.entry(e);
        // By now the sink has the entry, so the decrypted password and its converted copy are
        // overwritten here.
        for (auto* s : {&f.password, &e.password})
            wipe(*s);
    }

    const ItemReader& read_;
    ExportSink& sink_;
    bool xml_;
};

// Only the two export formats get a writer; any other format throws an error that names both.
std::string exportTree(const store::TreeNode& tree, const ItemReader& read, TransferFormat format) {
    std::unique_ptr<ExportSink> sink;
    if (format == TransferFormat::KeePassXml)
        sink = std::make_unique<KeePassXmlWriter>();
    else if (format == TransferFormat::KeePassXcCsv)
        sink = std::make_unique<KeePassXcCsvWriter>();
    else
        throw TransferError("Export writes " +
                            std::string(formatTitle(TransferFormat::KeePassXml)) + " or " +
                            std::string(formatTitle(TransferFormat::KeePassXcCsv)) + ", not " +
                            std::string(formatTitle(format)) + ".");
    std::vector<std::string> trail;
    // The root itself is not a group: its children are the top level and have a path of one name.
    Walk(read, *sink, format == TransferFormat::KeePassXml).group(tree, trail, "");
    return sink->finish();
}

void writeExport(std::string text, const fs::path& output) {
    std::string error;
    // The text is wiped whether or not the write succeeded, before any failure is reported.
    const bool written = writeFileAtomically(output, text, &error);
    wipe(text);
    if (!written)
        throw TransferError(error);
}

} // namespace

void wipe(std::string& text) {
    crypto::wipe(text);
}

std::string exportText(crypto::RecordCipher& cipher, const fs::path& root, TransferFormat format) {
    // The last path element is the item's title and the rest are groups. The file is looked up
    // ignoring case, and the exact name is used when nothing matches.
    const ItemReader read = [&](const std::vector<std::string>& path) {
        const auto dir =
            store::NodePath(root, std::span(path).first(path.size() - 1), store::NodeKind::Group);
        const auto fileName = path.back() + store::kItemExtension;
        const auto file = store::findNameIgnoringCase(dir, fileName);
        return store::ReadItem(cipher, dir / file.value_or(fileName),
                               store::ItemReadOptions::editor());
    };
    return exportTree(store::ScanTree(root), read, format);
}

std::string exportText(crypto::RecordCipher& cipher, const store::ArchiveTree& content,
                       TransferFormat format) {
    const ItemReader read = [&](const std::vector<std::string>& path) {
        // An item the tree lists but the archive lacks becomes a StoreError, which item() turns
        // into a TransferError naming its path.
        const auto* entry = content.findItem(path);
        if (entry == nullptr)
            throw store::StoreError("it is gone");
        return store::ReadItemRecord(cipher, entry->data, entry->name,
                                     store::ItemReadOptions::editor());
    };
    return exportTree(content.tree(), read, format);
}

void exportToFile(crypto::RecordCipher& cipher, const fs::path& root, TransferFormat format,
                  const fs::path& output) {
    writeExport(exportText(cipher, root, format), output);
}

void exportToFile(crypto::RecordCipher& cipher, const store::ArchiveTree& content,
                  TransferFormat format, const fs::path& output) {
    writeExport(exportText(cipher, content, format), output);
}

} // namespace vrx::transfer
