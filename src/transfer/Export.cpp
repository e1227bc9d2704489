#include "transfer/Export.h"

#include "common/FileUtil.h"
#include "common/Utf8.h"
#include "store/ItemFile.h"
#include "store/NameRules.h"
#include "store/NodePath.h"
#include "store/StoreError.h"
#include "store/TreeScan.h"
#include "transfer/KeePassXcCsvWriter.h"
#include "transfer/KeePassXmlWriter.h"
#include "transfer/TransferError.h"

#include <cstring>
#include <memory>

namespace vrx::transfer {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUrlLine = "URL: ";

class Walk {
public:
    Walk(crypto::RecordCipher& cipher, ExportSink& sink, bool xml)
        : cipher_(cipher), sink_(sink), xml_(xml) {}

    void group(const fs::path& dir, const store::TreeNode& node, const std::string& where) {
        for (const auto& child : node.children) {
            const auto name = where.empty() ? child.text : where + "/" + child.text;
            if (child.kind == store::NodeKind::Group) {
                sink_.beginGroup(text(child.text, name));
                group(dir / child.text, child, name);
                sink_.endGroup();
            } else {
                item(dir, child.text, name);
            }
        }
    }

private:
    // A stored text as UTF-8 (older files hold Windows-1252); XML 1.0 cannot hold most
    // control characters at all, so such an item is refused rather than changed.
    std::string text(std::string_view value, const std::string& where) const {
        std::string out;
        out.reserve(value.size());
        for (std::size_t pos = 0; pos < value.size();) {
            const auto c = decodeUtf8Char(value, pos);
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

    void item(const fs::path& dir, const std::string& title, const std::string& where) {
        const auto file = store::findNameIgnoringCase(dir, title + store::kItemExtension);
        store::ItemFields f;
        try {
            f = store::ReadItem(cipher_, dir / file.value_or(title + store::kItemExtension),
                                store::ItemReadOptions::editor());
        } catch (const store::StoreError& e) {
            throw TransferError("Cannot read the item " + where + ": " + e.what());
        }
        ExportEntry e;
        e.title = text(title, where);
        e.userName = text(f.userName, where);
        e.password = text(f.password, where);
        std::string_view comments = f.comments;
        if (comments.starts_with(kUrlLine)) {
            const auto end = comments.find_first_of("\r\n");
            e.url = text(comments.substr(kUrlLine.size(), end - kUrlLine.size()), where);
            comments = end == std::string_view::npos ? std::string_view() : comments.substr(end);
            if (comments.starts_with("\r\n"))
                comments.remove_prefix(2);
            else if (!comments.empty())
                comments.remove_prefix(1);
        }
        e.notes = text(comments, where);
        sink_.entry(e);
        for (auto* s : {&f.password, &e.password})
            wipe(*s);
    }

    crypto::RecordCipher& cipher_;
    ExportSink& sink_;
    bool xml_;
};

} // namespace

void wipe(std::string& text) {
    if (!text.empty())
        explicit_bzero(text.data(), text.size());
    text.clear();
}

std::string exportText(crypto::RecordCipher& cipher, const fs::path& root, TransferFormat format) {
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
    Walk(cipher, *sink, format == TransferFormat::KeePassXml)
        .group(root, store::ScanTree(root), "");
    return sink->finish();
}

void exportToFile(crypto::RecordCipher& cipher, const fs::path& root, TransferFormat format,
                  const fs::path& output) {
    auto text = exportText(cipher, root, format);
    std::string error;
    const bool written = writeFileAtomically(output, text, &error);
    wipe(text);
    if (!written)
        throw TransferError(error);
}

} // namespace vrx::transfer
