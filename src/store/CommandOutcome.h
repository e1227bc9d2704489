#pragma once

#include <filesystem>
#include <string>

namespace vrx::store {

// Result of an item or group command. `message` and `caption` are what to show the user; they
// are empty when the command shows nothing.
struct CommandOutcome {
    enum class Status {
        Done,    // the Workspace changed (or, for find, a node was found); save next
        Refused, // nothing changed; the dialog stays open for another try
        Failed,  // nothing changed; the dialog closes
    };

    Status status = Status::Done;
    std::string message;
    std::string caption;
    std::filesystem::path path; // the item or group made, renamed or found
    std::string time;           // the time an item write stored

    bool done() const { return status == Status::Done; }

    static CommandOutcome refused(std::string message, std::string caption) {
        return {Status::Refused, std::move(message), std::move(caption), {}, {}};
    }
    static CommandOutcome failed(std::string message, std::string caption) {
        return {Status::Failed, std::move(message), std::move(caption), {}, {}};
    }
};

} // namespace vrx::store
