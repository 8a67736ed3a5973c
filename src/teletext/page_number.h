#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace teletext {

// A page number has two forms. People key in the decimal one, 100-899; the page header sends a
// magazine and two digits of four bits each, which can be hexadecimal too (1F0): that form,
// 0x100-0x8FF, is the one caches, archives and file names key pages by.
inline constexpr int kFirstHeaderPage = 0x100;
inline constexpr int kLastHeaderPage = 0x8FF;

// Whether a page in header form has a magazine 1-8.
bool IsHeaderPage(int page);
// Whether a page in header form has decimal tens and units, as the ones a decoder is asked for.
bool HasDecimalDigits(int page);

// A decimal page number 100-899 in header form: 123 is 0x123.
int HeaderPage(int decimalPage);
// A page in header form as a decimal number, or nothing when a digit is hexadecimal (0x1F0).
std::optional<int> DecimalPage(int page);

// A page in header form as people read it: "123", "1F0".
std::string PageName(int page);
// A page written as three digits, the last two decimal or hexadecimal ("123", "1f0"), in header
// form; nothing for anything else or for a magazine outside 1-8.
std::optional<int> ParsePageName(std::string_view name);

}  // namespace teletext
