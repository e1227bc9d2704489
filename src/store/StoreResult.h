#pragma once

#include <string>

namespace vrx::store {

inline constexpr const char* kProductCaption = "Vaultrix";

// Outcome of a container or backup operation. `message` is the text to show the user, with
// `caption`; it is empty when the operation shows nothing (for example a cancelled log-in or
// a file that is not a password file).
struct StoreResult {
    enum class Status {
        Ok,
        Cancelled,       // the log-in was not completed
        NoFile,          // nothing at the path
        NotPasswordFile, // shorter than the header or the magic is wrong
        Damaged,         // archive unreadable, unsafe entry, no or undecryptable user.usr
        Failed,          // the file system refused (read, write, create)
    };

    Status status = Status::Ok;
    std::string message;
    std::string caption;
    // What the user should know although the operation went through (changes merged from
    // another writer, a hard link the save had to break); empty when there is nothing.
    std::string notice;

    bool ok() const { return status == Status::Ok; }
    explicit operator bool() const { return ok(); }

    static StoreResult success() { return {}; }
    static StoreResult failure(Status s, std::string message = {},
                               std::string caption = kProductCaption) {
        if (message.empty())
            caption.clear();
        return {s, std::move(message), std::move(caption), {}};
    }
};

} // namespace vrx::store
