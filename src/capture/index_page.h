#pragma once

#include <string>

#include "capture/archive_folder.h"

namespace capture {

// index.html: every page and subpage captured with its title and links to its files, then what was
// never seen; plain HTML that opens with no network and no script.
std::string IndexPage(const CaptureRecord& record, const FilesOf& files);

}  // namespace capture
