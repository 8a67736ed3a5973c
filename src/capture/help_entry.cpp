#include "capture/help_entry.h"

#include <cstddef>

namespace capture {
namespace {

constexpr std::size_t kTextColumn = 27;
constexpr std::size_t kWidth = 93;

// Characters, not bytes: the help is UTF-8 French.
std::size_t Characters(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace

std::string HelpEntry(std::string_view option, std::string_view text) {
  std::string help = "  ";
  help.append(option);
  help.append(kTextColumn > help.size() ? kTextColumn - help.size() : 1, ' ');
  std::size_t line = Characters(help);
  bool lineStart = true;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    const std::size_t length = Characters(word);
    if (!lineStart && line + 1 + length > kWidth) {
      help.append("\n").append(kTextColumn, ' ');
      line = kTextColumn;
      lineStart = true;
    }
    if (!lineStart) {
      help += ' ';
      ++line;
    }
    help.append(word);
    line += length;
    lineStart = false;
  }
  return help + "\n";
}

}  // namespace capture
