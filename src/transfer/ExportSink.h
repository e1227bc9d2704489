#pragma once

#include <string>

namespace vrx::transfer {

// One exported entry, its texts in UTF-8.
struct ExportEntry {
    std::string title;
    std::string userName;
    std::string password;
    std::string url;
    std::string notes;
};

// Where the export walk puts groups and entries, depth first, groups before their entries'
// siblings as the tree shows them.
class ExportSink {
public:
    virtual ~ExportSink() = default;
    virtual void beginGroup(const std::string& name) = 0;
    virtual void endGroup() = 0;
    virtual void entry(const ExportEntry& entry) = 0;
    // The whole text; the sink is done.
    virtual std::string finish() = 0;
};

} // namespace vrx::transfer
