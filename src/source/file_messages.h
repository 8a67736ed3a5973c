#pragma once

#include <filesystem>
#include <string>

namespace source {

// The message for a file that cannot be used as teletext, naming it and saying why (why starts
// in lower case, without a final full stop).
std::string CannotRead(const std::filesystem::path& path, const std::string& why);

}  // namespace source
