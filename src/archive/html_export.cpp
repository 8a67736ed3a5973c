#include <cstdio>

#include "archive/cell_text.h"
#include "archive/format_exports.h"
#include "archive/join.h"
#include "view/page_colour.h"

namespace archive {
namespace {

// No script and nothing fetched: the policy says so to the browser too, so that an archive
// stays readable offline and safe to open.
constexpr const char* kHead = R"(<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'">
<meta name="viewport" content="width=device-width">
)";

// Cells in a fixed-width font; a double-height run is stretched down over the row below, which
// holds only its background; mosaics each in a box one character wide, whatever font draws them.
// Flashing text is hidden for a third of a 0.96 s cycle, as the television picture does.
constexpr const char* kStyle = R"(body{background:#333;color:#eee;font-family:sans-serif}
nav a,h1,h2{color:#eee}
.p{display:inline-block;background:#000;padding:0 1ch;font:20px/1 "DejaVu Sans Mono","Noto Sans Mono",monospace}
.r{height:1em;white-space:pre}
.r span{display:inline-block;vertical-align:top;height:1em}
.r a{color:inherit}
.m{width:1ch;overflow:hidden}
.dh{transform:scaleY(2);transform-origin:top}
.fl{animation:fl .96s step-end infinite}
@keyframes fl{66.667%{color:transparent}}
)";

std::string Hex(int value, int digits) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

std::string ColourRules() {
  std::string rules;
  for (int i = 0; i < 8; ++i) {
    const std::string rgb = Hex(static_cast<int>(view::PageColour[i] & 0xFFFFFF), 6);
    const std::string n = std::to_string(i);
    rules += Join({".f", n, "{color:#", rgb, "}.b", n, "{background:#", rgb, "}\n"});
  }
  return rules;
}

std::string Escape(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

struct CellHtml {
  std::string style;  // CSS classes
  std::string text;   // escaped
  bool mosaic = false;
  std::string link;  // the href of the page number the cell belongs to, or empty
};

bool IsDigitCell(const view::TvCell& cell, bool reveal) {
  return !IsMosaic(cell) && cell.code >= '0' && cell.code <= '9' &&
         cell.part != view::CellPart::kLowerHalf && (reveal || !cell.conceal);
}

// Page numbers (three digits alone, 100-899) linked where the archive holds that page.
void MarkLinks(std::span<const view::TvCell> row, std::vector<CellHtml>& cells,
               const ExportOptions& options) {
  if (!options.linkFor) return;
  const int width = static_cast<int>(row.size());
  for (int c = 0; c < width;) {
    int end = c;
    while (end < width && IsDigitCell(row[static_cast<std::size_t>(end)], options.reveal)) ++end;
    if (end - c == 3) {
      int number = 0;
      for (int i = c; i < end; ++i)
        number = number * 10 + (row[static_cast<std::size_t>(i)].code - '0');
      if (number >= page::kFirstPage && number <= page::kLastPage) {
        const std::string href = options.linkFor(number);
        if (!href.empty())
          for (int i = c; i < end; ++i) cells[static_cast<std::size_t>(i)].link = Escape(href);
      }
    }
    c = end == c ? c + 1 : end;
  }
}

std::string RowHtml(std::span<const view::TvCell> row, const ArchivedPage& page,
                    const ExportOptions& options) {
  std::vector<CellHtml> cells;
  for (const view::TvCell& cell : row) {
    CellHtml out;
    out.style =
        Join({"f", std::to_string(cell.foreground & 7), " b", std::to_string(cell.background & 7)});
    if (cell.part == view::CellPart::kLowerHalf) {
      out.text.push_back(' ');
    } else {
      if (cell.flash) out.style += " fl";
      if (cell.part == view::CellPart::kUpperHalf) out.style += " dh";
      out.mosaic = IsMosaic(cell);
      if (out.mosaic) out.style += " m";
      out.text =
          Escape(Utf8(CellCharacter(cell, page.subset, MosaicText::kSextants, options.reveal)));
    }
    cells.push_back(std::move(out));
  }
  MarkLinks(row, cells, options);

  std::string html = "<div class=\"r\">";
  std::string openLink;
  for (std::size_t i = 0; i < cells.size();) {
    if (cells[i].link != openLink) {
      if (!openLink.empty()) html += "</a>";
      openLink = cells[i].link;
      if (!openLink.empty()) html += Join({"<a href=\"", openLink, "\">"});
    }
    // A run of text cells alike in look and link shares one span.
    std::size_t end = i + 1;
    if (!cells[i].mosaic)
      while (end < cells.size() && !cells[end].mosaic && cells[end].style == cells[i].style &&
             cells[end].link == cells[i].link)
        ++end;
    html += Join({"<span class=\"", cells[i].style, "\">"});
    for (std::size_t k = i; k < end; ++k) html += cells[k].text;
    html += "</span>";
    i = end;
  }
  if (!openLink.empty()) html += "</a>";
  return html + "</div>\n";
}

}  // namespace

// One document per page, every subpage in it one after the other with a list to reach each.
// Mosaics are Unicode sextant characters whatever options.mosaics says: blanks would lose them.
Bytes ExportHtml(std::span<const ArchivedPage> subpages, const ExportOptions& options) {
  const std::string number = Hex(subpages.front().page, 3);
  std::string html = "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n";
  html += kHead;
  html +=
      Join({"<title>Page ", number, "</title>\n<style>\n", kStyle, ColourRules(), "</style>\n"});
  html += Join({"</head>\n<body>\n<h1>Page ", number, "</h1>\n"});
  if (subpages.size() > 1) {
    html += "<nav>Sous-pages :";
    for (const ArchivedPage& page : subpages) {
      const std::string subcode = Hex(page.subcode, 4);
      html += Join({" <a href=\"#s", subcode, "\">", subcode, "</a>"});
    }
    html += "</nav>\n";
  }
  for (const ArchivedPage& page : subpages) {
    const std::string subcode = Hex(page.subcode, 4);
    html += Join({"<section id=\"s", subcode, "\">\n"});
    if (subpages.size() > 1) html += Join({"<h2>Sous-page ", subcode, "</h2>\n"});
    html += "<div class=\"p\">\n";
    const view::TvCells cells = view::DecodeTvPage(page.rows);
    for (int row = 0; row < page::kPageRows; ++row)
      html += RowHtml(
          std::span(cells).subspan(static_cast<std::size_t>(row * page::kColumns), page::kColumns),
          page, options);
    html += "</div>\n</section>\n";
  }
  html += "</body>\n</html>\n";
  return {html.begin(), html.end()};
}

}  // namespace archive
