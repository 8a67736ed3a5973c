#pragma once

#include <string>
#include <string_view>

namespace archive {

// Text made safe inside HTML, in an element or a quoted attribute.
std::string HtmlEscaped(std::string_view text);

}  // namespace archive
