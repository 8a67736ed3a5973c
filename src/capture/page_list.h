#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace capture {

// The pages a capture is asked for, as the user writes them: "100-199,300,888,1F0". Numbers are
// page numbers 100-8FF, their last two digits decimal or hexadecimal; a range takes every page
// number the service carries within it, hexadecimal pages (1F0 in 100-199) included, while a page
// named alone is one the user expects to see.
class PageList {
 public:
  // Everything: what the service map finds.
  PageList() = default;

  // The list, or nothing with error saying what is wrong, in French.
  static std::optional<PageList> Parse(std::string_view text, std::string& error);

  bool Everything() const { return ranges_.empty(); }
  // Only pages named alone: each is captured or missing, whatever else the service carries.
  bool OnlyNamed() const { return !Everything() && ranges_.size() == named_.size(); }
  // Whether a page, its digits as the header sends them (0x100-0x8FF), is asked for.
  bool Contains(int page) const;
  // The pages named alone, as the header sends them (0x100 for 100), in the order given.
  const std::vector<int>& Named() const { return named_; }

 private:
  struct Range {
    int first;  // as the header sends them
    int last;
  };
  std::vector<Range> ranges_;
  std::vector<int> named_;
};

}  // namespace capture
