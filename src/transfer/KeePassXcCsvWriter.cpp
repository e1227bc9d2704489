/*
 * Builds KeePassXC CSV text in memory. The constructor writes the header row, and entry() appends
 * one quoted row per entry, using the group path kept by beginGroup and endGroup. finish() then
 * hands the text over.
 */
#include "transfer/KeePassXcCsvWriter.h"

#include "transfer/Export.h"

#include <csv.h>

namespace vrx::transfer {

KeePassXcCsvWriter::KeePassXcCsvWriter() {
    for (const char* name : {"Group", "Title", "Username", "Password", "URL", "Notes"})
        field(name, name == std::string_view("Group"));
    text_ += '\n';
}

KeePassXcCsvWriter::~KeePassXcCsvWriter() {
    wipe(text_);
}

void KeePassXcCsvWriter::field(const std::string& value, bool first) {
    if (!first)
        text_ += ',';
    const auto start = text_.size();
    // csv_write quotes the field and doubles the quotes in it; a field needs at most twice
    // its size and the two quotes.
    text_.resize(start + value.size() * 2 + 2);
    const auto used =
        csv_write(text_.data() + start, text_.size() - start, value.data(), value.size());
    text_.resize(start + used);
}

void KeePassXcCsvWriter::beginGroup(const std::string& name) {
    path_.push_back(name);
}

void KeePassXcCsvWriter::endGroup() {
    path_.pop_back();
}

void KeePassXcCsvWriter::entry(const ExportEntry& e) {
    // Example: after beginGroup("Web") and beginGroup("Mail"), the group field is Root/Web/Mail.
    std::string group = "Root";
    for (const auto& name : path_)
        group += "/" + name;
    field(group, true);
    field(e.title);
    field(e.userName);
    field(e.password);
    field(e.url);
    field(e.notes);
    text_ += '\n';
}

std::string KeePassXcCsvWriter::finish() {
    return std::move(text_);
}

} // namespace vrx::transfer
