/*
 * Validates the item editor's form and writes the item file for add and modify, which share
 * writeItem. The order is field checks, then the name check within the group, then the encrypted
 * write through WriteItem. Modify moves the old file aside before writing, restores it if the
 * write throws, and removes it only after the new file exists. TargetGroup picks the directory a
 * new node goes into.
 */
#include "store/ItemCommands.h"

#include "common/FileSystem.h"
#include "store/ItemFile.h"
#include "store/NameRules.h"
#include "store/NodePath.h"
#include "store/StoreError.h"

#include <optional>

namespace vrx::store {

namespace fs = std::filesystem;

namespace {

// `oldFile`: the item being modified, whose own name does not count as taken.
Result writeItem(crypto::RecordCipher& cipher, const fs::path& groupDir, const ItemFields& form,
                 const std::optional<fs::path>& oldFile) {
    // Field checks run first, so their messages take precedence over the name-taken message.
    if (auto checked = CheckItemForm(form); !checked.ok())
        return checked;

    const auto fileName = form.title + kItemExtension;
    const auto existing = findNameIgnoringCase(groupDir, fileName);
    // Example: modifying "Bank.itm" to the title "BANK" finds "Bank.itm", which equals the old
    // file's name ignoring case, so the name does not count as taken.
    const bool ownName =
        oldFile && existing && namesEqualIgnoringCase(*existing, oldFile->filename().string());
    if (!isValidName(form.title) || (existing && !ownName))
        return Result::refused(kItemTakenMessage, Result::Reason::NameTaken);

    // retypedPassword and time are not copied; WriteItem sets the time itself.
    ItemFields fields;
    fields.title = form.title;
    fields.userName = form.userName;
    fields.password = form.password;
    fields.autoFill = form.autoFill;
    fields.comments = form.comments;
    Result out;
    out.path = groupDir / pathFromUtf8(fileName);
    // Where names ignore case, the new name is the old file itself: writing it and then
    // removing the old name would delete the item. Move the old file aside first.
    std::optional<fs::path> aside;
    // When the title is unchanged, letter case included, out.path equals oldFile and WriteItem
    // simply replaces that file, so no aside copy is made.
    if (oldFile && *oldFile != out.path) {
        // For "Bank.itm" the aside name is ".Bank.itm.renaming", in the same group directory.
        aside = groupDir / pathFromUtf8("." + oldFile->filename().string() + ".renaming");
        std::error_code ec;
        fs::rename(*oldFile, *aside, ec);
        if (ec)
            return Result::failed("Cannot rename " + oldFile->string() + ": " + ec.message());
    }
    try {
        out.time = WriteItem(cipher, groupDir, fields);
    } catch (const StoreError& e) {
        if (aside) {
            std::error_code ec;
            // The old file is moved back, and any error from that is ignored; the reported failure
            // is the write error.
            fs::rename(*aside, *oldFile, ec);
        }
        return Result::failed(e.what());
    }
    if (aside) {
        std::error_code ec;
        fs::remove(*aside, ec);
        // The new item file is already written at this point; the failure concerns only the
        // leftover aside file.
        if (ec)
            return Result::failed("Cannot delete " + aside->string() + ": " + ec.message());
    }
    return out;
}

} // namespace

Result CheckItemForm(const ItemFields& form) {
    if (form.title.empty())
        return Result::refused("Please input Item Title!");
    if (form.userName.empty())
        return Result::refused("Please input User Name!");
    if (form.password.empty())
        return Result::refused("Please Input m_sPassWord!");
    // An empty retyped password is refused even when the password itself is empty, although that
    // case has already been refused above.
    if (form.retypedPassword.empty() || form.retypedPassword != form.password)
        return Result::refused("The two passwords that you entered do not match!");
    // Readers take these fields back with room for so many characters; a longer value would
    // be cut off the next time the item is read or modified.
    const struct {
        const std::string& value;
        std::size_t limit;
        const char* message;
    } limits[] = {
        {form.title, 127, "The Item Title is too long (at most 127 characters)!"},
        {form.userName, 127, "The User Name is too long (at most 127 characters)!"},
        {form.password, 511, "The Password is too long (at most 511 characters)!"},
        {form.autoFill, 999, "The Auto Complete Sequence is too long (at most 999 characters)!"},
        {form.comments, 999, "The Item Comments are too long (at most 999 characters)!"},
    };
    // Limits are checked in table order, and only the first value that is too long is reported.
    // size() counts bytes, so a multibyte UTF-8 character uses more than one of the allowed
    // characters.
    for (const auto& l : limits)
        if (l.value.size() > l.limit)
            return Result::refused(l.message);
    return Result::success();
}

fs::path TargetGroup(const fs::path& workspaceRoot, const fs::path& selected) {
    if (selected.empty())
        return workspaceRoot;
    std::error_code ec;
    // symlink_status does not follow links, so a link to a directory is treated like an item and
    // its parent is used. A status error also falls through to the parent.
    if (fs::is_directory(fs::symlink_status(selected, ec)))
        return selected;
    return selected.parent_path();
}

Result AddItem(crypto::RecordCipher& cipher, const fs::path& groupDir, const ItemFields& form) {
    return writeItem(cipher, groupDir, form, std::nullopt);
}

Result ModifyItem(crypto::RecordCipher& cipher, const fs::path& itemFile, const ItemFields& form) {
    return writeItem(cipher, itemFile.parent_path(), form, itemFile);
}

} // namespace vrx::store
