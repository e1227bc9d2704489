#include "store/ArchiveReader.h"
#include "store/ArchiveWriter.h"
#include "store/PasswordFile.h"
#include "store/StoreError.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace vrx::store;

namespace {

std::string archiveOf(const std::string& name, const std::string& data) {
    ArchiveWriter w(kPasswordFileHeader);
    ArchiveEntry e;
    e.name = name;
    e.data = data;
    e.dosDate = dosDateOf(1700000000);
    compressEntry(e);
    EXPECT_TRUE(w.add(e));
    return w.finish();
}

// Overwrites the uncompressed size in the local and the central header of every entry.
std::string claimSize(std::string bytes, std::uint32_t size) {
    for (const auto& [signature, offset] :
         {std::pair<std::string, std::size_t>{std::string("PK\3\4", 4), 22},
          std::pair<std::string, std::size_t>{std::string("PK\1\2", 4), 24}}) {
        for (auto at = bytes.find(signature); at != std::string::npos;
             at = bytes.find(signature, at + 4))
            std::memcpy(bytes.data() + at + offset, &size, 4); // little-endian host
    }
    return bytes;
}

} // namespace

// A few hundred bytes claiming hundreds of megabytes must be refused from the headers alone,
// before anything of that size is allocated; an honest, highly compressed entry still reads.
TEST(ArchiveReader, RefusesSizesTheCompressedDataCannotHold) {
    const std::string small = archiveOf("user.usr", std::string(300, 'x'));
    try {
        readArchive(claimSize(small, 200u << 20));
        FAIL() << "a forged size was accepted";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("claims a size"), std::string::npos) << e.what();
    }

    const std::string zeros(8u << 20, '\0');
    const auto entries = readArchive(archiveOf("zeros.itm", zeros));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].data, zeros);
}
