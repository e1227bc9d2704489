#pragma once

#include "transfer/ImportEntry.h"

#include <libxml/xmlreader.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vrx::transfer {

// The entries of a KeePass 2 XML file (what KeePass and keepassxc-cli export), read as a
// stream with libxml2's reader: one entry's elements at a time are held in memory. Nested
// groups become the entry's group path (the root group stands for the file itself); the
// recycle bin and every entry's history are left out.
//
// Entities are never loaded or expanded: no network, no external DTD, and a document whose
// DOCTYPE declares entities, or that refers to one, is refused before any entry is read
// (external files, "billion laughs"). Malformed XML and values KeePass stored encrypted are
// refused with the line and the element.
class KeePassXmlSource final : public EntrySource {
public:
    explicit KeePassXmlSource(const std::filesystem::path& file, ImportProgress progress = {});
    ~KeePassXmlSource() override;
    KeePassXmlSource(const KeePassXmlSource&) = delete;
    KeePassXmlSource& operator=(const KeePassXmlSource&) = delete;

    bool next(ImportEntry& entry) override;
    std::size_t skipped() const override { return skipped_; }

private:
    struct Group {
        std::string name;
        int depth = 0;
        bool skip = false; // the recycle bin or inside it
        bool empty = true; // no entry or group inside so far
    };

    bool advance();
    [[noreturn]] void fail(const std::string& what, int line) const;
    std::string currentText();
    void checkDocumentType();
    void readMeta();
    void readEntry(ImportEntry& entry);
    std::string textOf(xmlNodePtr parent) const;

    static int readInput(void* self, char* buffer, int length);
    static void onError(void* self, xmlErrorPtr error);

    std::ifstream in_;
    std::uint64_t size_ = 0;
    std::uint64_t done_ = 0;
    std::uint64_t reported_ = 0;
    ImportProgress progress_;
    xmlTextReaderPtr reader_ = nullptr;
    // Once asked for, the document is ours to free: the reader no longer frees it.
    xmlDocPtr doc_ = nullptr;
    xmlExternalEntityLoader previousLoader_ = nullptr;
    std::string error_;
    int errorLine_ = 0;
    bool skipSubtree_ = false;
    bool sawDocument_ = false;
    std::vector<Group> groups_;
    std::string recycleBin_;
    std::size_t skipped_ = 0;
};

} // namespace vrx::transfer
