/*
 * Streams entries out of a KeePass 2 XML file with libxml2's text reader, which readInput feeds
 * from the file stream. next() pulls nodes through advance(), keeps a stack of open groups by
 * depth, and expands only the <Meta> and <Entry> subtrees it needs; after each expand,
 * skipSubtree_ makes the next advance step over that subtree. Errors libxml2 reports land in
 * onError and are raised by advance(). The external entity loader is process-wide, so it is
 * swapped in the constructor and put back in the destructor.
 */
#include "transfer/KeePassXmlSource.h"

#include "transfer/TextInput.h"
#include "transfer/TransferError.h"

#include <libxml/hash.h>
#include <libxml/parserInternals.h>

namespace vrx::transfer {

namespace {

// Nothing outside the file itself is ever read.
xmlParserInputPtr refuseExternal(const char*, const char*, xmlParserCtxtPtr) {
    // A null input makes libxml2 give up on any external entity or DTD it would load.
    return nullptr;
}

std::string str(const xmlChar* s) {
    return s ? reinterpret_cast<const char*>(s) : "";
}

bool named(xmlNodePtr node, const char* name) {
    return node->type == XML_ELEMENT_NODE && str(node->name) == name;
}

std::string at(const char* element, int line) {
    return "Element <" + std::string(element) + "> at line " + std::to_string(line) + ": ";
}

} // namespace

KeePassXmlSource::KeePassXmlSource(const std::filesystem::path& file, ImportProgress progress)
    : progress_(std::move(progress)) {
    detectTextEncoding(file); // refuses binary files before the parser sees them
    in_ = openInput(file);
    std::error_code ec;
    // size_ only serves as the total reported to progress; an empty file is refused here rather
    // than left to the parser.
    size_ = std::filesystem::file_size(file, ec);
    if (size_ == 0)
        throw TransferError("The file is empty; it is not a KeePass XML file.");
    // Saved before it is replaced, so both the destructor and the failure path below can restore
    // the loader that was there before.
    previousLoader_ = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(refuseExternal);
    // No XML_PARSE_NOENT (entities are not substituted), no XML_PARSE_DTDLOAD (no external
    // subset), no network.
    reader_ = xmlReaderForIO(readInput, nullptr, this, nullptr, nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!reader_) {
        xmlSetExternalEntityLoader(previousLoader_);
        throw TransferError("Cannot start the XML reader.");
    }
    xmlTextReaderSetStructuredErrorHandler(reader_, onError, this);
}

KeePassXmlSource::~KeePassXmlSource() {
    xmlFreeTextReader(reader_);
    if (doc_)
        xmlFreeDoc(doc_);
    xmlSetExternalEntityLoader(previousLoader_);
}

// Gives libxml2 up to length bytes and returns the count read, 0 at the end, or -1 if the stream
// fails. A short last read sets only eof, so its bytes still count; done_ feeds the progress
// report.
int KeePassXmlSource::readInput(void* self, char* buffer, int length) {
    auto& s = *static_cast<KeePassXmlSource*>(self);
    s.in_.read(buffer, length);
    if (s.in_.bad())
        return -1;
    const auto got = static_cast<int>(s.in_.gcount());
    s.done_ += static_cast<std::uint64_t>(got);
    return got;
}

void KeePassXmlSource::onError(void* self, xmlErrorPtr error) {
    auto& s = *static_cast<KeePassXmlSource*>(self);
    // Only the first error or fatal error is kept; warnings and every later error are ignored, so
    // the message names the first problem in the file.
    if (!error || error->level < XML_ERR_ERROR || !s.error_.empty())
        return;
    s.error_ = error->message ? error->message : "unknown error";
    while (!s.error_.empty() && (s.error_.back() == '\n' || s.error_.back() == ' '))
        s.error_.pop_back();
    s.errorLine_ = error->line;
}

void KeePassXmlSource::fail(const std::string& what, int line) const {
    throw TransferError("Line " + std::to_string(line) + ": " + what);
}

bool KeePassXmlSource::advance() {
    // After an expand, Next moves past the current element instead of walking into children that
    // were already read.
    const int r = skipSubtree_ ? xmlTextReaderNext(reader_) : xmlTextReaderRead(reader_);
    skipSubtree_ = false;
    // The reader's node name is added unless it is a pseudo-name such as #text; the line comes
    // from the recorded error when it had one.
    if (r < 0 || !error_.empty()) {
        const auto name = str(xmlTextReaderConstName(reader_));
        fail("malformed XML: " + (error_.empty() ? "the reader stopped" : error_) +
                 (name.empty() || name.starts_with('#') ? "" : " (element <" + name + ">)"),
             errorLine_ ? errorLine_ : xmlTextReaderGetParserLineNumber(reader_));
    }
    // Progress is reported only when bytes were read since the last call; a false answer cancels
    // the import.
    if (progress_ && done_ != reported_) {
        reported_ = done_;
        if (!progress_(done_, size_))
            throw TransferCancelled();
    }
    return r == 1;
}

std::string KeePassXmlSource::currentText() {
    // Expand builds the current element's subtree in memory; skipSubtree_ then keeps advance()
    // from reading its children a second time.
    const auto node = xmlTextReaderExpand(reader_);
    if (!node)
        fail("malformed XML: " + error_, errorLine_);
    skipSubtree_ = true;
    return textOf(node);
}

// The text of an element: its text and CDATA children. An entity reference is refused, so that
// nothing is ever expanded.
std::string KeePassXmlSource::textOf(xmlNodePtr parent) const {
    std::string text;
    for (auto n = parent->children; n; n = n->next) {
        // Other children, such as comments or nested elements, add nothing: <Value>a<!-- c
        // -->b</Value> gives ab.
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE)
            text += str(n->content);
        else if (n->type == XML_ENTITY_REF_NODE || n->type == XML_ENTITY_NODE)
            fail("the XML refers to the entity &" + str(n->name) +
                     "; entities are not read, the file is refused.",
                 static_cast<int>(xmlGetLineNo(n)));
    }
    return text;
}

void KeePassXmlSource::checkDocumentType() {
    if (!doc_)
        doc_ = xmlTextReaderCurrentDoc(reader_);
    const auto dtd = doc_ ? doc_->intSubset : nullptr;
    const auto count = [](void* table) {
        return table ? xmlHashSize(static_cast<xmlHashTablePtr>(table)) : 0;
    };
    // Both general and parameter entity declarations refuse the file; a DOCTYPE that declares none
    // is let through.
    if (dtd && (count(dtd->entities) > 0 || count(dtd->pentities) > 0))
        fail("the XML declares entities in its <!DOCTYPE>; entities are not read, the file is "
             "refused.",
             xmlTextReaderGetParserLineNumber(reader_));
}

void KeePassXmlSource::readMeta() {
    const auto meta = xmlTextReaderExpand(reader_);
    if (!meta)
        fail("malformed XML: " + error_, errorLine_);
    skipSubtree_ = true;
    // Only a direct child named RecycleBinUUID is read; the rest of <Meta> is passed over.
    for (auto n = meta->children; n; n = n->next)
        if (named(n, "RecycleBinUUID"))
            recycleBin_ = textOf(n);
    // An all-zero UUID means there is no recycle bin.
    if (recycleBin_.find_first_not_of("A=") == std::string::npos)
        recycleBin_.clear();
}

void KeePassXmlSource::readEntry(ImportEntry& entry) {
    const auto node = xmlTextReaderExpand(reader_);
    if (!node)
        fail("malformed XML: " + error_, errorLine_);
    skipSubtree_ = true;
    // Reset first, so that a string missing here never keeps a value from the previous entry.
    entry = ImportEntry{};
    const int line = static_cast<int>(xmlGetLineNo(node));
    entry.where = "element <Entry> at line " + std::to_string(line);
    // groups_[0] is the top group below <Root>, which stands for the file, so the path starts at
    // index 1: names {Database, Web, Mail} give Web/Mail.
    for (std::size_t i = 1; i < groups_.size(); ++i)
        entry.group.push_back(groups_[i].name);
    // Only the entry's own strings: its <History> holds older copies of it.
    for (auto s = node->children; s; s = s->next) {
        if (!named(s, "String"))
            continue;
        std::string key, value;
        for (auto part = s->children; part; part = part->next) {
            if (named(part, "Key"))
                key = textOf(part);
            if (!named(part, "Value"))
                continue;
            // An attribute node's children hold its value as text, so textOf reads it like an
            // element.
            for (auto a = part->properties; a; a = a->next)
                if (str(a->name) == "Protected" &&
                    textOf(reinterpret_cast<xmlNodePtr>(a)) == "True")
                    throw TransferError(
                        at("Value", static_cast<int>(xmlGetLineNo(part))) +
                        "the value is stored encrypted, as only a KeePass database holds it; "
                        "export the database as XML from KeePass or KeePassXC and import that "
                        "file.");
            value = textOf(part);
        }
        // Only these five keys are kept; any other string of the entry is dropped, and a repeated
        // key overwrites the earlier one.
        if (key == "Title")
            entry.title = std::move(value);
        else if (key == "UserName")
            entry.userName = std::move(value);
        else if (key == "Password")
            entry.password = std::move(value);
        else if (key == "URL")
            entry.url = std::move(value);
        else if (key == "Notes")
            entry.notes = std::move(value);
    }
}

bool KeePassXmlSource::next(ImportEntry& entry) {
    while (advance()) {
        const int type = xmlTextReaderNodeType(reader_);
        const int depth = xmlTextReaderDepth(reader_);
        // The DOCTYPE comes before the document element, so entity declarations are refused before
        // any entry is returned.
        if (type == XML_READER_TYPE_DOCUMENT_TYPE) {
            checkDocumentType();
            continue;
        }
        if (type == XML_READER_TYPE_ENTITY_REFERENCE)
            fail("the XML refers to the entity &" + str(xmlTextReaderConstName(reader_)) +
                     "; entities are not read, the file is refused.",
                 xmlTextReaderGetParserLineNumber(reader_));
        if (type == XML_READER_TYPE_END_ELEMENT) {
            if (groups_.empty() || depth != groups_.back().depth)
                continue;
            // An empty group comes along as a group of its own (the root group is the file).
            const bool emptyGroup =
                groups_.size() > 1 && groups_.back().empty && !groups_.back().skip;
            if (emptyGroup) {
                entry = ImportEntry{};
                for (std::size_t i = 1; i < groups_.size(); ++i)
                    entry.group.push_back(groups_[i].name);
                entry.where = "element <Group> ending at line " +
                              std::to_string(xmlTextReaderGetParserLineNumber(reader_));
                entry.groupOnly = true;
            }
            groups_.pop_back();
            if (emptyGroup)
                return true;
            continue;
        }
        if (type != XML_READER_TYPE_ELEMENT)
            continue;
        const auto name = str(xmlTextReaderConstName(reader_));
        const int line = xmlTextReaderGetParserLineNumber(reader_);
        // Depth 0 is the document element; anything but <KeePassFile> refuses the file.
        if (depth == 0) {
            if (name != "KeePassFile")
                throw TransferError(at(name.c_str(), line) +
                                    "not a KeePass XML file, whose document element is "
                                    "<KeePassFile>.");
            sawDocument_ = true;
            continue;
        }
        // Depths are <KeePassFile> 0, <Root> 1 and the top group 2; an element is in a group when
        // it sits one level below the innermost open one.
        const bool inGroup = !groups_.empty() && depth == groups_.back().depth + 1;
        // Any child group or entry marks the parent as non-empty, even one in the recycle bin or a
        // self-closing group.
        if (inGroup && (name == "Group" || name == "Entry"))
            groups_.back().empty = false;
        if (depth == 1 && name == "Meta") {
            readMeta();
        } else if (depth == 1 && name == "Root") {
            continue;
        } else if (name == "Group" && (depth == 2 || inGroup)) {
            // A group inherits skip from its parent, so everything inside the recycle bin is left
            // out. A self-closing <Group/> is not pushed, since no end element would pop it.
            const bool skip = !groups_.empty() && groups_.back().skip;
            if (!xmlTextReaderIsEmptyElement(reader_))
                groups_.push_back({"", depth, skip});
        } else if (inGroup && name == "UUID") {
            // A match needs <Meta> to have been read already, and the flag only affects entries
            // that follow the group's UUID.
            if (!recycleBin_.empty() && currentText() == recycleBin_)
                groups_.back().skip = true;
        } else if (inGroup && name == "Name") {
            groups_.back().name = currentText();
        } else if (inGroup && name == "Entry") {
            // Skipped entries are counted for skipped() and jumped over without being expanded.
            if (groups_.back().skip) {
                ++skipped_;
                skipSubtree_ = true;
                continue;
            }
            readEntry(entry);
            return true;
        } else if (!inGroup && depth == 1) {
            skipSubtree_ = true; // <DeletedObjects> and the like
        }
    }
    if (!sawDocument_)
        throw TransferError("The file holds no XML element; it is not a KeePass XML file.");
    return false;
}

} // namespace vrx::transfer
