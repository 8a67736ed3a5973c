// TTI page files: recognition, parsing and row decoding.
#include <string_view>

#include "source/tti_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  source::LooksLikeTti({data, size});
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const source::TtiParse parsed = source::ParseTti(text);
  for (const auto& page : parsed.pages) {
    for (const auto& subpage : page.subpages) {
      for (const auto& [row, characters] : subpage.rows) {
        if (characters.size() != 40) __builtin_trap();
      }
    }
  }
  source::DecodeTtiRow(text.substr(0, 200));
  return 0;
}
