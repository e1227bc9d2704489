#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vrx::detail {

// The system's half of the FileUtil writers: a temporary file beside `path` (its name
// unique, so files left by a killed save never block the next one) renamed over `path`.
// durable: flushed to disk first, and the rename too. keepMode: the new file gets the mode of
// the one it replaces.
bool writeReplacing(const std::filesystem::path& path, std::string_view bytes,
                    std::string* errorText, bool durable, bool keepMode);

bool failWith(std::string* errorText, const std::string& what, int err);

} // namespace vrx::detail
