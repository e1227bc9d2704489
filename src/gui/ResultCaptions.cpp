/*
 * Chooses the message-box caption for a command's store result, mostly by whether the name was
 * taken. CreateGroup always gets the group caption. Backup switches on NotSignedIn. File and
 * Delete fall back to the product name.
 */
#include "gui/ResultCaptions.h"

namespace vrx::gui {

std::string resultCaption(Answering command, const store::Result& result) {
    const bool taken = result.reason == store::Result::Reason::NameTaken;
    switch (command) {
    case Answering::Item:
        return taken ? kItemTakenCaption : kProductCaption;
    case Answering::CreateGroup:
        return kGroupTakenCaption;
    case Answering::RenameGroup:
        return taken ? kGroupTakenCaption : kProductCaption;
    case Answering::Backup:
        return result.reason == store::Result::Reason::NotSignedIn ? kNotSignedInCaption
                                                                   : kBackupCaption;
    case Answering::File:
    case Answering::Delete:
        break;
    }
    return kProductCaption;
}

} // namespace vrx::gui
