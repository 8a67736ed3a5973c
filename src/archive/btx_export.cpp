#include "archive/format_exports.h"
#include "page/page_files.h"

namespace archive {

// The same 960 bytes the window's "Sauver" writes for the page it holds.
Bytes ExportBtx(const ArchivedPage& page) {
  page::PageState state;
  std::copy(page.rows.begin(), page.rows.end(), state.PageBuffer.begin());
  const auto bytes = page::PageFileBytes(state);
  return {bytes.begin(), bytes.end()};
}

}  // namespace archive
