#pragma once

#include <filesystem>
#include <string>

namespace vrx::store {

// What a store operation did: the one result shape of the store, for files, items, groups and
// backups. `message` is the text for the user (empty when there is nothing to show, for example
// a cancelled log-in); captions and icons are the caller's choice, made from `status` and
// `reason`.
struct Result {
    enum class Status {
        Ok,
        Refused,         // nothing changed; the user may correct the input and try again
        Cancelled,       // the log-in was not completed
        NoFile,          // nothing at the path
        NotPasswordFile, // shorter than the header or the magic is wrong
        Damaged,         // archive unreadable, unsafe entry, no or undecryptable user.usr
        Failed,          // the file system refused (read, write, create, rename, delete)
    };
    // Why, where a caller words or titles its answer differently.
    enum class Reason {
        None,
        NameTaken,   // the name is invalid or used by a sibling
        NotSignedIn, // no file is open
    };

    Status status = Status::Ok;
    Reason reason = Reason::None;
    std::string message;
    // What the user should know although the operation went through (changes merged from
    // another writer, a hard link the save had to break); empty when there is nothing.
    std::string notice;
    std::filesystem::path path; // the item or group made, renamed or found
    std::string time;           // the time an item write stored

    bool ok() const { return status == Status::Ok; }
    explicit operator bool() const { return ok(); }

    static Result success(std::string message = {}) {
        Result r;
        r.message = std::move(message);
        return r;
    }
    static Result failure(Status status, std::string message = {}, Reason reason = Reason::None) {
        Result r;
        r.status = status;
        r.reason = reason;
        r.message = std::move(message);
        return r;
    }
    static Result refused(std::string message, Reason reason = Reason::None) {
        return failure(Status::Refused, std::move(message), reason);
    }
    static Result failed(std::string message, Reason reason = Reason::None) {
        return failure(Status::Failed, std::move(message), reason);
    }
};

} // namespace vrx::store
