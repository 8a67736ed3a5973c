#include "archive/archived_page.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace archive {
namespace {

constexpr std::array<std::pair<ExportFormat, std::string_view>, 7> kNames = {{
    {ExportFormat::kBtx, "btx"},
    {ExportFormat::kPng, "png"},
    {ExportFormat::kHtml, "html"},
    {ExportFormat::kTxt, "txt"},
    {ExportFormat::kT42, "t42"},
    {ExportFormat::kTti, "tti"},
    {ExportFormat::kJson, "json"},
}};

}  // namespace

std::optional<ExportFormat> ParseExportFormat(std::string_view name) {
  const auto same = [name](std::string_view known) {
    return std::equal(name.begin(), name.end(), known.begin(), known.end(), [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) == b;
    });
  };
  for (const auto& [format, known] : kNames)
    if (same(known)) return format;
  return std::nullopt;
}

std::string_view ExtensionOf(ExportFormat format) {
  for (const auto& [known, name] : kNames)
    if (known == format) return name;
  return {};
}

}  // namespace archive
