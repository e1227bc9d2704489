/*
 * Writes KeePass 2 XML into an in-memory libxml2 buffer. The constructor opens <KeePassFile>, a
 * <Meta> with the generator, and <Root> with a top group; the sink's beginGroup, entry and
 * endGroup calls nest inside that group. finish() closes every open element and returns the text.
 */
#include "transfer/KeePassXmlWriter.h"

#include "common/SecureRandomBytes.h"

#include "transfer/TransferError.h"

#include <cstring>

namespace vrx::transfer {

namespace {

const xmlChar* x(const char* s) {
    return reinterpret_cast<const xmlChar*>(s);
}

} // namespace

KeePassXmlWriter::KeePassXmlWriter() {
    buffer_ = xmlBufferCreate();
    writer_ = buffer_ ? xmlNewTextWriterMemory(buffer_, 0) : nullptr;
    if (!writer_) {
        xmlBufferFree(buffer_);
        throw TransferError("Out of memory.");
    }
    xmlTextWriterSetIndent(writer_, 1);
    xmlTextWriterSetIndentString(writer_, x("\t"));
    check(xmlTextWriterStartDocument(writer_, "1.0", "UTF-8", "yes"));
    check(xmlTextWriterStartElement(writer_, x("KeePassFile")));
    check(xmlTextWriterStartElement(writer_, x("Meta")));
    element("Generator", "Vaultrix");
    check(xmlTextWriterEndElement(writer_));
    check(xmlTextWriterStartElement(writer_, x("Root")));
    // The top group stands for the database; groups begun by the caller become its children.
    beginGroup("Root");
}

KeePassXmlWriter::~KeePassXmlWriter() {
    if (writer_)
        xmlFreeTextWriter(writer_);
    if (buffer_) {
        // size is the buffer's allocated capacity, so the whole allocation, passwords included, is
        // zeroed before it is freed.
        std::memset(buffer_->content, 0, buffer_->size);
        xmlBufferFree(buffer_);
    }
}

// libxml2's writer returns a negative count on failure; every write goes through here.
void KeePassXmlWriter::check(int result) {
    if (result < 0)
        throw TransferError("Cannot write the XML.");
}

void KeePassXmlWriter::element(const char* name, const std::string& text) {
    check(xmlTextWriterWriteElement(writer_, x(name), x(text.c_str())));
}

void KeePassXmlWriter::uuid() {
    unsigned char bytes[16];
    if (!secureRandomBytes(bytes, sizeof bytes))
        throw TransferError("Cannot get random bytes for the entries' identifiers.");
    check(xmlTextWriterStartElement(writer_, x("UUID")));
    // Sixteen random bytes, written in base64 as KeePass stores UUIDs.
    check(xmlTextWriterWriteBase64(writer_, reinterpret_cast<const char*>(bytes), 0, sizeof bytes));
    check(xmlTextWriterEndElement(writer_));
}

void KeePassXmlWriter::string(const char* key, const std::string& value, bool protect) {
    check(xmlTextWriterStartElement(writer_, x("String")));
    element("Key", key);
    check(xmlTextWriterStartElement(writer_, x("Value")));
    // The attribute has to come before the text, while the <Value> start tag is still open.
    if (protect)
        check(xmlTextWriterWriteAttribute(writer_, x("ProtectInMemory"), x("True")));
    check(xmlTextWriterWriteString(writer_, x(value.c_str())));
    check(xmlTextWriterEndElement(writer_));
    check(xmlTextWriterEndElement(writer_));
}

void KeePassXmlWriter::beginGroup(const std::string& name) {
    check(xmlTextWriterStartElement(writer_, x("Group")));
    uuid();
    element("Name", name);
}

void KeePassXmlWriter::endGroup() {
    check(xmlTextWriterEndElement(writer_));
}

void KeePassXmlWriter::entry(const ExportEntry& e) {
    check(xmlTextWriterStartElement(writer_, x("Entry")));
    uuid();
    string("Title", e.title);
    string("UserName", e.userName);
    string("Password", e.password, true);
    string("URL", e.url);
    string("Notes", e.notes);
    check(xmlTextWriterEndElement(writer_));
}

std::string KeePassXmlWriter::finish() {
    check(xmlTextWriterEndDocument(writer_)); // closes the root group, <Root> and the file
    xmlFreeTextWriter(writer_);
    // Set to null so the destructor does not free the writer a second time.
    writer_ = nullptr;
    // The buffer stays allocated until the destructor zeroes and frees it.
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer_)),
                       static_cast<std::size_t>(xmlBufferLength(buffer_)));
}

} // namespace vrx::transfer
