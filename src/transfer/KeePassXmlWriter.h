#pragma once

#include "transfer/ExportSink.h"

#include <libxml/xmlwriter.h>

namespace vrx::transfer {

// KeePass 2 XML as KeePass and KeePassXC import it: <KeePassFile> with <Meta> and a <Root>
// group that holds the groups, each group and entry with a fresh random UUID, the password
// marked ProtectInMemory. Written with libxml2's writer, which escapes every text.
class KeePassXmlWriter final : public ExportSink {
public:
    KeePassXmlWriter();
    ~KeePassXmlWriter() override;
    KeePassXmlWriter(const KeePassXmlWriter&) = delete;
    KeePassXmlWriter& operator=(const KeePassXmlWriter&) = delete;

    void beginGroup(const std::string& name) override;
    void endGroup() override;
    void entry(const ExportEntry& entry) override;
    std::string finish() override;

private:
    void element(const char* name, const std::string& text);
    void uuid();
    void check(int result);
    void string(const char* key, const std::string& value, bool protect = false);

    xmlBufferPtr buffer_ = nullptr;
    xmlTextWriterPtr writer_ = nullptr;
};

} // namespace vrx::transfer
