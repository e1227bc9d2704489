#pragma once

#include "transfer/ExportSink.h"

#include <string>
#include <vector>

namespace vrx::transfer {

// CSV as KeePassXC writes and reads it: the header "Group","Title","Username","Password",
// "URL","Notes", every field quoted (libcsv), the group as a path below the root group
// "Root", line breaks inside notes kept within the quotes.
class KeePassXcCsvWriter final : public ExportSink {
public:
    KeePassXcCsvWriter();
    ~KeePassXcCsvWriter() override;

    void beginGroup(const std::string& name) override;
    void endGroup() override;
    void entry(const ExportEntry& entry) override;
    std::string finish() override;

private:
    void field(const std::string& value, bool first = false);

    std::string text_;
    std::vector<std::string> path_;
};

} // namespace vrx::transfer
