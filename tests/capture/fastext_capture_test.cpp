// A page's links, row 24 and title in a capture's archive: from the transmission to the page
// archived and service.json; and Teefax's TTI pages captured through the full page decoder, each
// page's links in service.json and its prompt's words in the HTML those its file gives (FL and
// OL,24 lines, read here on their own), every word linked inside the archive or marked as
// leaving it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "broadcast/transmission.h"
#include "capture/recording_capture.h"
#include "capture/service_json.h"
#include "capture_run.h"
#include "support/files.h"
#include "support/recorded_data_test.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using Key = std::pair<int, int>;  // page as the header sends it, subcode
using nlohmann::json;

// A prompt word: the coloured key it belongs to (0 red, 1 green, 2 yellow, 3 cyan), its text.
struct Word {
  int key;
  std::string text;
};

// One subpage of a TTI file: its FL line's six pages when they are six pages, its row 24's words.
struct TtiSubpage {
  std::optional<std::vector<int>> links;
  std::vector<Word> prompt;
};

// An OL row's bytes: an escape and the next character stand for that character less 0x40, and
// bit 7 is dropped.
std::string TtiRowBytes(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\x1b' && i + 1 < text.size())
      bytes += static_cast<char>((text[++i] - 0x40) & 0x7F);
    else
      bytes += static_cast<char>(text[i] & 0x7F);
  }
  return bytes;
}

// The words of a prompt row written in text: each alphanumeric colour code starts the text of
// its colour's key (red 1, green 2, yellow 3, cyan 6), spaces at its ends dropped.
std::vector<Word> PromptWords(const std::string& row) {
  std::vector<Word> words;
  int colour = 7;
  std::string text;
  const auto close = [&] {
    const std::size_t first = text.find_first_not_of(' ');
    const int key = colour == 6 ? 3 : colour >= 1 && colour <= 3 ? colour - 1 : -1;
    if (key >= 0 && first != std::string::npos)
      words.push_back({key, text.substr(first, text.find_last_not_of(' ') - first + 1)});
    text.clear();
  };
  for (const char c : row.substr(0, 40)) {
    const int code = static_cast<unsigned char>(c);
    if (code <= 7 && code != colour) {
      close();
      colour = code;
    } else {
      text += code < 0x20 || code >= 0x80 ? ' ' : c;
    }
  }
  close();
  return words;
}

// Every subpage of every TTI file of the folder, by page and subcode (SC, else PN's last digits).
std::map<Key, TtiSubpage> ReadTtiFolder(const fs::path& folder) {
  std::map<Key, TtiSubpage> subpages;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".tti") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::optional<Key> key;
    TtiSubpage subpage;
    const auto keep = [&] {
      if (key) subpages[*key] = subpage;
    };
    for (std::string line; std::getline(file, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::string tag = line.substr(0, 3);
      const std::string value = line.size() > 3 ? line.substr(3) : "";
      if (tag == "PN,") {
        keep();
        key = Key{std::stoi(value.substr(0, 3), nullptr, 16), std::stoi(value.substr(3))};
        subpage = {};
      } else if (tag == "SC," && key) {
        key->second = std::stoi(value, nullptr, 16) & 0x3F7F;
      } else if (tag == "FL,") {
        std::vector<int> links;
        std::size_t at = 0;
        for (std::size_t comma; (comma = value.find(',', at)) != std::string::npos; at = comma + 1)
          links.push_back(std::stoi(value.substr(at, comma - at), nullptr, 16));
        links.push_back(std::stoi(value.substr(at), nullptr, 16));
        // 0 is no page, as the inserters that write these files send it: 8FF.
        for (int& link : links)
          if (link == 0) link = 0x8FF;
        bool pages = links.size() == 6;
        for (const int link : links) pages = pages && link >= 0x100 && link <= 0x8FF;
        if (pages) subpage.links = links;
      } else if (line.starts_with("OL,24,")) {
        subpage.prompt = PromptWords(TtiRowBytes(line.substr(6)));
      }
    }
    keep();
  }
  return subpages;
}

std::string PageName(int page) {
  char name[8];
  std::snprintf(name, sizeof name, "%03X", page);
  return name;
}

// What service.json says of six links: "199/3F7F", null for a link to no page.
json LinksJson(const std::vector<int>& links) {
  json expected = json::array();
  for (const int link : links)
    expected.push_back((link & 0xFF) == 0xFF ? json(nullptr) : json(PageName(link) + "/3F7F"));
  return expected;
}

// The links of a row of the HTML: each <a>'s attributes and the text it holds, tags removed.
std::vector<std::pair<std::string, std::string>> Anchors(std::string_view row) {
  std::vector<std::pair<std::string, std::string>> anchors;
  for (std::size_t at = row.find("<a "); at != std::string_view::npos;
       at = row.find("<a ", at + 1)) {
    const std::size_t open = row.find('>', at);
    const std::size_t close = row.find("</a>", open);
    std::string text;
    bool inTag = false;
    for (const char c : row.substr(open + 1, close - open - 1)) {
      if (c == '<' || c == '>')
        inTag = c == '<';
      else if (!inTag)
        text += c;
    }
    // "&amp;" shortened to "&" in place: GCC 12 at -O3 misreads a replace as overlapping copies.
    for (std::size_t amp; (amp = text.find("&amp;")) != std::string::npos;) text.erase(amp + 1, 4);
    anchors.emplace_back(std::string(row.substr(at + 3, open - at - 3)), text);
  }
  return anchors;
}

// Row 24 of the subpage's section: its 25th row.
std::string PromptRow(const std::string& html, int subcode) {
  char id[32];
  std::snprintf(id, sizeof id, "<section id=\"s%04X\">", subcode);
  std::size_t at = html.find(id);
  for (int row = 0; at != std::string::npos && row < 25; ++row)
    at = html.find("<div class=\"r\">", at + 1);
  if (at == std::string::npos) return {};
  return html.substr(at, html.find("</div>", at) - at);
}

std::string Text(const fs::path& file) {
  const support::Bytes bytes = support::ReadAll(file);
  return {bytes.begin(), bytes.end()};
}

TEST(FastextCapture, ATransmissionsLinksAndRowTwentyFourAreArchivedWhenItSentThem) {
  broadcast::Transmission sent;
  sent.key = {0x2A5, 0};
  sent.header = {.magazine = 2, .page = 0xA5};
  for (auto& row : sent.rows) row.fill(' ' | 0x80);
  const capture::TimeBase times;
  const archive::ArchivedPage without = capture::ArchivedPageOf(sent, times);
  EXPECT_FALSE(without.links);
  EXPECT_FALSE(without.row24) << "row 24 not received";
  EXPECT_EQ(without.title, "") << "the service gave no title";

  sent.links.emplace();
  for (int i = 0; i < 6; ++i) sent.links->links[static_cast<std::size_t>(i)] = {0x300 + i, i};
  sent.rows[24][1] = 'A';  // parity bit clear: the archive drops bit 7 either way
  sent.rowsReceived.set(24);
  const archive::ArchivedPage with = capture::ArchivedPageOf(sent, times);
  ASSERT_TRUE(with.links);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ((*with.links)[static_cast<std::size_t>(i)], (archive::PageLink{0x300 + i, i}));
  ASSERT_TRUE(with.row24);
  EXPECT_EQ((*with.row24)[0], ' ');
  EXPECT_EQ((*with.row24)[1], 'A');

  // Row 24 kept from the page's previous transmission counts as sent.
  sent.rowsReceived.reset(24);
  sent.rowsFromEarlier.set(24);
  EXPECT_TRUE(capture::ArchivedPageOf(sent, times).row24);
}

TEST(FastextCapture, ServiceJsonGivesEachSubpagesTitleAndLinks) {
  capture::CaptureRecord record;
  archive::PageLinks links;
  links[archive::kRedLink] = {0x1F0, 0x0002};
  links[archive::kIndexLink] = {0x100, 0x3F7F};
  capture::ServiceSubpage named;
  named.key = {0x100, 0};
  named.title = "Les \"titres\"";
  named.links = links;
  capture::ServiceSubpage unnamed;
  unnamed.key = {0x100, 1};
  record.service = {named, unnamed};
  const json service = json::parse(capture::ServiceJson(record, {}));
  const json& subpages = service.at("pages").at(0).at("subpages");
  EXPECT_EQ(subpages.at(0).at("title"), "Les \"titres\"");
  EXPECT_EQ(subpages.at(0).at("links"),
            json::parse(R"(["1F0/0002", null, null, null, null, "100/3F7F"])"));
  EXPECT_EQ(subpages.at(1).at("title"), "");
  EXPECT_FALSE(subpages.at(1).contains("links"));
}

class RecordedFastextCaptureTest : public support::RecordedDataTest {};

TEST_F(RecordedFastextCaptureTest, LinksAndPromptWordsAsTheTtiFilesGiveThem) {
  const fs::path teefax = DataDir() / "tti/teefax";
  const std::map<Key, TtiSubpage> sent = ReadTtiFolder(teefax);
  ASSERT_FALSE(sent.empty());
  std::set<int> archived;
  for (const auto& [key, subpage] : sent) archived.insert(key.first);

  support::ScratchFolder out;
  const auto run = capturetest::RunProgram({"--source", teefax.string(), "--subpages", "--format",
                                            "html", "--out", out.Path().string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const fs::path folder = capturetest::RunFolder(out.Path());
  const json service = json::parse(Text(folder / "service.json"));
  const std::string index = Text(folder / "index.html");

  std::set<Key> listed;
  for (const json& page : service.at("pages")) {
    const int number = std::stoi(page.at("page").get<std::string>(), nullptr, 16);
    const std::string html = Text(folder / ("P" + PageName(number) + ".html"));
    for (const json& entry : page.at("subpages")) {
      const Key key{number, std::stoi(entry.at("subcode").get<std::string>(), nullptr, 16)};
      SCOPED_TRACE(PageName(key.first) + "/" + entry.at("subcode").get<std::string>());
      listed.insert(key);
      ASSERT_TRUE(sent.contains(key));
      const TtiSubpage& tti = sent.at(key);
      if (tti.links)
        EXPECT_EQ(entry.at("links"), LinksJson(*tti.links));
      else
        EXPECT_FALSE(entry.contains("links")) << entry;

      const std::string title = entry.at("title").get<std::string>();
      EXPECT_NE(index.find("</td><td>" + title + "</td>"), std::string::npos) << title;

      const std::string prompt = PromptRow(html, key.second);
      ASSERT_FALSE(prompt.empty()) << "no row 24";
      std::vector<std::pair<std::string, std::string>> expected;
      for (const Word& word : tti.links ? tti.prompt : std::vector<Word>{}) {
        const int target = (*tti.links)[static_cast<std::size_t>(word.key)];
        if ((target & 0xFF) == 0xFF) continue;
        expected.emplace_back(
            archived.contains(target)
                ? "href=\"P" + PageName(target) + ".html\""
                : "class=\"hors\" title=\"Page " + PageName(target) + " : hors de l'archive\"",
            word.text);
      }
      EXPECT_EQ(Anchors(prompt), expected) << prompt;
      for (const auto& [attributes, text] : Anchors(prompt)) {
        if (!attributes.starts_with("href=\"")) continue;
        EXPECT_TRUE(fs::is_regular_file(folder / attributes.substr(6, attributes.size() - 7)))
            << attributes;
      }
    }
  }
  EXPECT_EQ(listed.size(), sent.size());
}

// The chip keeps no links: service.json gives none, and the same titles.
TEST_F(RecordedFastextCaptureTest, TheChipPathGivesTitlesButNoLinks) {
  const fs::path teefax = DataDir() / "tti/teefax";
  std::map<Key, std::string> titles[2];
  for (const bool chip : {false, true}) {
    SCOPED_TRACE(chip ? "--puce" : "decoder");
    support::ScratchFolder out;
    std::vector<std::string> command = {"--source", teefax.string(), "--subpages",       "--format",
                                        "btx",      "--out",         out.Path().string()};
    if (chip) command.emplace_back("--puce");
    const auto run = capturetest::RunProgram(command);
    ASSERT_EQ(run.status, 0) << run.err;
    const json service = json::parse(Text(capturetest::RunFolder(out.Path()) / "service.json"));
    for (const json& page : service.at("pages"))
      for (const json& entry : page.at("subpages")) {
        const Key key{std::stoi(page.at("page").get<std::string>(), nullptr, 16),
                      std::stoi(entry.at("subcode").get<std::string>(), nullptr, 16)};
        titles[chip][key] = entry.at("title").get<std::string>();
        EXPECT_TRUE(!chip || !entry.contains("links")) << entry;
      }
  }
  EXPECT_EQ(titles[1], titles[0]);
  EXPECT_EQ(titles[0].at({0x702, 1}), "Control codes in teletext");
}

}  // namespace

namespace {

// The French recording sends TOP: its title table (1F2) names pages 100-102, 199, 400-405…; the
// tables themselves have no title.
TEST_F(RecordedFastextCaptureTest, TopTitlesNameThePagesTopLists) {
  support::ScratchFolder out;
  const auto run =
      capturetest::RunProgram({"--source", (DataDir() / "t42/arte-tnt-fr.t42").string(), "--format",
                               "btx", "--out", out.Path().string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const fs::path folder = capturetest::RunFolder(out.Path());
  const json service = json::parse(Text(folder / "service.json"));
  // index.html names each page as service.json does: the title cell after the subcode's.
  const std::string index = Text(folder / "index.html");
  const auto indexTitle = [&index](const std::string& page) {
    const std::size_t row = index.find("<tr><td>" + page + "</td><td>");
    const std::size_t cell = index.find("</td><td>", index.find("</td><td>", row) + 1) + 9;
    return index.substr(cell, index.find("</td>", cell) - cell);
  };
  std::map<std::string, std::string> titles;
  for (const json& page : service.at("pages"))
    titles[page.at("page").get<std::string>()] =
        page.at("subpages").at(0).at("title").get<std::string>();
  const std::pair<const char*, const char*> expected[] = {
      {"100", "ACCUEIL"}, {"101", "SOMMAIRE"}, {"199", "PAGE TEST"}, {"1F0", ""}, {"1F2", ""}};
  for (const auto& [page, title] : expected) {
    EXPECT_EQ(titles[page], title) << page;
    EXPECT_EQ(indexTitle(page), title) << page;
  }
}

}  // namespace
