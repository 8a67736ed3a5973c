#pragma once

#include <string>

#include "archive/archived_page.h"

namespace archive {

// What a list of pages calls the page: the title the service gives it, else its heading line,
// the first of rows 1-4 with any text (trimmed, in UTF-8, through the page's character sets);
// empty when those rows are blank.
std::string PageTitle(const ArchivedPage& page);

}  // namespace archive
