#pragma once

#include <string>
#include <string_view>

namespace teletext {

// UTF-8 text as 7-bit teletext characters of the French national subset: é ï à ë ê ù î # è â ô
// û ç take the positions 0x23 0x24 0x40 0x5B 0x5C 0x5D 0x5E 0x5F 0x60 0x7B 0x7C 0x7D 0x7E.
// Accented capitals, which the subset lacks, lose their accent; other characters outside it
// become '?'. Control codes (below 0x20) pass unchanged.
std::string FrenchText(std::string_view utf8);

}  // namespace teletext
