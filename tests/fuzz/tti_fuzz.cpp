// TTI page files: recognition, parsing and row decoding.
#include <string_view>

#include "teletext/tti_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  teletext::LooksLikeTti({data, size});
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const teletext::TtiParse parsed = teletext::ParseTti(text);
  for (const auto& page : parsed.pages) {
    for (const auto& subpage : page.subpages) {
      for (const auto& [row, characters] : subpage.rows) {
        if (characters.size() != 40) __builtin_trap();
      }
    }
  }
  teletext::DecodeTtiRow(text.substr(0, 200));
  return 0;
}
