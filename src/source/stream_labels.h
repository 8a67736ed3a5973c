#pragma once

#include <string>

#include "source/teletext_streams.h"

// How the program names a DVB recording's teletext streams to the user, in French.
namespace source {

// "0x042C".
std::string HexPid(int pid);
// "0x042C (1068)".
std::string PidName(int pid);
// The stream's languages, each code once, in the PMT's order: "fra, deu"; empty when the PMT
// names none.
std::string LanguageCodes(const TeletextStreamInfo& stream);
// "98 pages", "1 page".
std::string PageCount(const TeletextStreamInfo& stream);

// A line of the window's list of streams to choose from:
// "PID 0x042C — fra — 98 pages, dont la 100".
std::string StreamChoice(const TeletextStreamInfo& stream);
// A stream in the command line's list: "0x042C (1068) fra, 98 pages".
std::string StreamLabel(const TeletextStreamInfo& stream);

}  // namespace source
