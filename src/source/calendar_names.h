#pragma once

#include <array>
#include <string_view>

namespace source {

// Short day and month names as headers show them, Sunday and January first.
struct CalendarNames {
  std::array<std::string_view, 7> days;
  std::array<std::string_view, 12> months;
};

// As the inserters of TTI pages write them.
inline constexpr CalendarNames kEnglishNames = {
    {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}};

// In the 7-bit characters of the French national option (0x23 é, 0x7D û).
inline constexpr CalendarNames kFrenchNames = {
    {"Dim", "Lun", "Mar", "Mer", "Jeu", "Ven", "Sam"},
    {"Jan", "F\x23v", "Mar", "Avr", "Mai", "Jun", "Jul", "Ao\x7D", "Sep", "Oct", "Nov",
     "D\x23"
     "c"}};

}  // namespace source
