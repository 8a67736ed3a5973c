#pragma once

#include <string>
#include <string_view>

namespace capture {

// One option of the help: the option from column 3, its text from column 28, wrapped between
// words so that no line is longer than 93 characters; each line ends with a newline.
std::string HelpEntry(std::string_view option, std::string_view text);

}  // namespace capture
