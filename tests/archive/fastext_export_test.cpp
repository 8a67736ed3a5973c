// What an archive makes of a page's links, prompt row and heading: the title lists call it by,
// which prompt words name which link, and the HTML page's row 24 with those words linked.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "archive/exporters.h"
#include "archive/page_title.h"
#include "archive/prompt_links.h"
#include "support/archive_pages.h"

namespace {

using archive::ArchivedPage;
using archive::ExportFormat;

std::string ExportHtml(const ArchivedPage& page, const archive::ExportOptions& options = {}) {
  const auto bytes = archive::ExportPages(ExportFormat::kHtml, std::span(&page, 1), options);
  return {bytes.begin(), bytes.end()};
}

std::array<std::uint8_t, page::kColumns> RowOf(std::string_view text) {
  std::array<std::uint8_t, page::kColumns> row;
  row.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), row.size()), row.begin());
  return row;
}

// A page's links with the four coloured ones given, the next and the index to no page.
archive::PageLinks ColouredLinks(int red, int green, int yellow, int cyan) {
  archive::PageLinks links;
  const int pages[] = {red, green, yellow, cyan};
  for (int key = archive::kRedLink; key < archive::kColouredKeys; ++key)
    links[static_cast<std::size_t>(key)].page = pages[key];
  return links;
}

TEST(PageTitle, TheTitleGivenElseTheFirstHeadingLine) {
  struct Case {
    const char* what;
    std::vector<std::string_view> rows;
    std::string given;
    std::string title;
  };
  const Case cases[] = {
      {"first row with text, trimmed",
       {"header 100", "", "  \x03 Weather  now  ", "Later"},
       "",
       "Weather  now"},
      {"mosaics are no text", {"", "\x17\x7f\x7f\x23\x7f", "\x01News"}, "", "News"},
      {"in the page's national set", {"", "\x06M#t#o"}, "", "M\u00e9t\u00e9o"},
      {"double height read once",
       {"",
        "\x0d\x03"
        "Big",
        "ignored"},
       "",
       "Big"},
      {"only rows 1-4 head a page", {"header", "", "", "", "", "Row five"}, "", ""},
      {"a title given wins", {"", "Heading"}, "From the service", "From the service"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArchivedPage page = support::PageOfRows({});
    for (std::size_t r = 0; r < c.rows.size(); ++r)
      std::copy(c.rows[r].begin(), c.rows[r].end(), page.rows.begin() + 40 * r);
    page.title = c.given;
    EXPECT_EQ(archive::PageTitle(page), c.title);
  }
}

// Each cell of the row, decoded as the last row of a page, as the link it names: R G Y C for the
// coloured keys, '.' for none.
std::string Named(std::string_view row) {
  ArchivedPage page = support::PageOfRows({});
  const std::array<std::uint8_t, page::kColumns> bytes = RowOf(row);
  std::copy(bytes.begin(), bytes.end(), page.rows.end() - page::kColumns);
  const view::TvCells cells = view::DecodeTvPage(page.rows);
  std::string named;
  for (const int link : archive::PromptLinks(std::span(cells).last<page::kColumns>()))
    named += link == archive::kNoLink ? '.' : "RGYC"[link];
  return named.substr(0, named.find_last_not_of('.') + 1);
}

TEST(PromptLinks, EachKeysWordsInItsColour) {
  struct Case {
    const char* what;
    std::string_view row;
    std::string named;
  };
  const Case cases[] = {
      {"four keys",
       "\x01"
       "About \x02"
       "Fun \x03"
       "Events\x06"
       "Art",
       ".RRRRR..GGG..YYYYYY.CCC"},
      {"spaces inside a key's words",
       "\x06"
       "Art & Ents  ",
       ".CCCCCCCCCC"},
      {"white, blue and magenta name nothing",
       "Index \x04"
       "Blue\x05Mag \x01"
       "Go",
       ".................RR"},
      {"mosaics are no words",
       "\x11\x7f\x7f\x01"
       "Go",
       "....RR"},
      {"concealed words are not shown",
       "\x02\x18Secret \x03"
       "Open",
       "..........YYYY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Named(c.row), c.named);
  }
}

std::uint64_t Fnv(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325;
  for (const std::uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3;
  return hash;
}

// Text, colours, double height, mosaics held and separated, flash, conceal, backgrounds, page
// numbers, characters to escape.
ArchivedPage BusyPage() {
  ArchivedPage page = support::PageOfRows({"        P100 TEST \x03Header 12:00:00", "",
                                           "\x0d\x01"
                                           "Double title 100",
                                           "", "", "",
                                           "\x02See 101 or \x06"
                                           "202 now, not 1011",
                                           "", "\x11\x7f\x23\x35\x1a\x7f\x6a\x1e\x12\x13\x7c", "",
                                           "\x08"
                                           "Flash \x18Hidden #$@[\\]^_`{|}~ <&>\"",
                                           "", "\x04\x1d\x03On blue\x1c back"});
  page.controlBits = 0;
  return page;
}

// The digests of these exports as written before pages had links and a prompt row.
TEST(FastextExport, APageWithoutPromptRowExportsAsBefore) {
  struct Case {
    const char* what;
    ExportFormat format;
    int scale;
    std::uint64_t digest;
  };
  const Case cases[] = {
      {"html", ExportFormat::kHtml, 1, 0xeb11b7b9f9a924b9},
      {"json", ExportFormat::kJson, 1, 0x3093a4cc1f9458d8},
      {"png", ExportFormat::kPng, 1, 0x0d964dde71771e5a},
      {"png at twice the size", ExportFormat::kPng, 2, 0x6819a4b09ad0b55a},
  };
  ArchivedPage withLinks = BusyPage();
  withLinks.links = ColouredLinks(0x101, 0x102, 0x103, 0x104);
  for (const Case& c : cases) {
    archive::ExportOptions options;
    options.scale = c.scale;
    options.linkFor = [](int n) { return n == 101 ? std::string("P101.html") : std::string(); };
    options.linkForTarget = [](int) { return std::string("P101.html"); };
    SCOPED_TRACE(c.what);
    const ArchivedPage busy = BusyPage();
    EXPECT_EQ(Fnv(archive::ExportPages(c.format, std::span(&busy, 1), options)), c.digest);
    if (c.format == ExportFormat::kHtml) {
      EXPECT_EQ(Fnv(archive::ExportPages(c.format, std::span(&withLinks, 1), options)), c.digest)
          << "links without a prompt row to name them change nothing";
    }
  }
}

// The row divisions of an exported page, in order.
std::vector<std::string> Rows(const std::string& html) {
  std::vector<std::string> rows;
  const std::string_view opening = "<div class=\"r\">";
  for (std::size_t at = html.find(opening); at != std::string::npos;
       at = html.find(opening, at + 1))
    rows.push_back(html.substr(at, html.find("</div>", at) - at));
  return rows;
}

TEST(FastextExport, RowTwentyFourIsDrawnBelowThePageWhenItCame) {
  ArchivedPage page = support::PageOfRows({"", "Top"});
  EXPECT_EQ(Rows(ExportHtml(page)).size(), 24u);
  page.row24 = RowOf("\x01Prompt \x0d\x02Tall");
  const std::vector<std::string> rows = Rows(ExportHtml(page));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_NE(rows[24].find("<span class=\"f1 b0\">Prompt"), std::string::npos) << rows[24];
  // Row 24 lies below the page: no double height.
  EXPECT_EQ(rows[24].find("dh"), std::string::npos) << rows[24];

  // In the page's national set.
  page.subset = teletext::NationalSubset::kEnglish;
  page.row24 = RowOf("Only #5");
  EXPECT_NE(Rows(ExportHtml(page))[24].find("Only \u00a35"), std::string::npos);
}

TEST(FastextExport, PromptWordsLinkToTheArchiveOrSayTheyLeaveIt) {
  ArchivedPage page = support::PageOfRows({"", "Top"});
  page.row24 = RowOf(
      "\x01Here \x02"
      "Gone \x03None \x06Hex 150");
  page.links = ColouredLinks(0x101, 0x199, 0x1FF, 0x1F0);
  archive::ExportOptions options;
  options.linkFor = [](int n) { return n == 150 ? std::string("P150.html") : std::string(); };
  options.linkForTarget = [](int target) {
    return target == 0x101   ? std::string("P101.html")
           : target == 0x1F0 ? std::string("P1F0.html")
                             : std::string();
  };
  const std::string prompt = Rows(ExportHtml(page, options))[24];
  const std::string expected[] = {
      "<a href=\"P101.html\"><span class=\"f1 b0\">Here</span></a>",
      "<a class=\"hors\" title=\"Page 199 : hors de l'archive\"><span class=\"f2 b0\">Gone</span>"
      "</a>",
      // A link to no page: the words stay plain.
      "<span class=\"f3 b0\">None  </span>",
      // The prompt's words lead where the cyan link does, not to the page number they show.
      "<a href=\"P1F0.html\"><span class=\"f6 b0\">Hex 150</span></a>",
  };
  for (const std::string& words : expected)
    EXPECT_NE(prompt.find(words), std::string::npos) << words << "\nin " << prompt;
  EXPECT_EQ(prompt.find("P150.html"), std::string::npos);
  EXPECT_NE(ExportHtml(page, options).find("a.hors{"), std::string::npos);

  // Without link targets, row 24 links only the page numbers it shows, as every row does.
  options.linkForTarget = nullptr;
  const std::string plain = Rows(ExportHtml(page, options))[24];
  EXPECT_NE(plain.find("<a href=\"P150.html\"><span class=\"f6 b0\">150</span></a>"),
            std::string::npos)
      << plain;
  EXPECT_EQ(plain.find("P101"), std::string::npos) << plain;
  EXPECT_EQ(plain.find("hors"), std::string::npos) << plain;

  options.linkForTarget = [](int) { return std::string("P101.html"); };
  EXPECT_EQ(ExportHtml(page, options).find("a.hors{"), std::string::npos)
      << "the rule only where words leave the archive";
}

}  // namespace
