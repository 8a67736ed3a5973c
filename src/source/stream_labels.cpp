#include "source/stream_labels.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace source {

std::string HexPid(int pid) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(pid));
  return text;
}

std::string PidName(int pid) {
  return HexPid(pid) + " (" + std::to_string(pid) + ")";
}

std::string LanguageCodes(const TeletextStreamInfo& stream) {
  std::vector<std::string> codes;
  for (const TeletextLanguage& language : stream.languages)
    if (std::find(codes.begin(), codes.end(), language.code) == codes.end())
      codes.push_back(language.code);
  std::string text;
  for (const std::string& code : codes) text += (text.empty() ? "" : ", ") + code;
  return text;
}

std::string PageCount(const TeletextStreamInfo& stream) {
  return std::to_string(stream.pages.size()) + (stream.pages.size() > 1 ? " pages" : " page");
}

std::string StreamChoice(const TeletextStreamInfo& stream) {
  const std::string codes = LanguageCodes(stream);
  return "PID " + HexPid(stream.pid) + (codes.empty() ? "" : " — " + codes) + " — " +
         PageCount(stream) + (stream.hasPage100 ? ", dont la 100" : ", sans la 100");
}

std::string StreamLabel(const TeletextStreamInfo& stream) {
  const std::string codes = LanguageCodes(stream);
  return PidName(stream.pid) + (codes.empty() ? "" : " " + codes) + ", " + PageCount(stream);
}

}  // namespace source
