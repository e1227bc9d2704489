#pragma once

#include "store/ItemFile.h"
#include "store/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace vrx::crypto {
class RecordCipher;
}

namespace vrx::store {

inline constexpr const char* kItemTakenMessage =
    "The Item has existed or The Item Title is invalid!";

// The editor's field checks, in order, then the lengths the item's readers give back whole;
// refused with the message to show, or Ok.
Result CheckItemForm(const ItemFields& form);

// The group a new item or group goes into: the selected node when it is a group (or the
// Workspace root), otherwise the item's own group. An empty selection means the root.
std::filesystem::path TargetGroup(const std::filesystem::path& workspaceRoot,
                                  const std::filesystem::path& selected);

// OK of the editor in add mode: writes {groupDir}/{title}.itm. Refused when a field check
// fails, or when the title is taken in that group (without regard to case) or is not a
// portable name.
Result AddItem(crypto::RecordCipher& cipher, const std::filesystem::path& groupDir,
               const ItemFields& form);

// OK of the editor in modify mode for the item file `itemFile`. The title may change, also in
// letter case only; a title taken by another item of the group is refused before anything
// changes. The new file is written before the old one is removed, so a failed write loses
// nothing.
Result ModifyItem(crypto::RecordCipher& cipher, const std::filesystem::path& itemFile,
                  const ItemFields& form);

} // namespace vrx::store
