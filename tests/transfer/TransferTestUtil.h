#pragma once

#include "TempDir.h"
#include "transfer/TransferError.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vrx::test {

// The TransferError text of `f`, or "" when it succeeds.
inline std::string transferError(const std::function<void()>& f) {
    try {
        f();
    } catch (const transfer::TransferError& e) {
        return e.what();
    }
    return "";
}

} // namespace vrx::test
