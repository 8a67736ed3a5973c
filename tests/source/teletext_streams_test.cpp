#include "source/teletext_streams.h"

#include <gtest/gtest.h>

#include "source/open_source.h"
#include "support/files.h"
#include "support/recorded_data_test.h"
#include "support/scratch_folder.h"
#include "support/ts_builder.h"
#include "teletext/t42_packet.h"

namespace source {
void PrintTo(const TeletextLanguage& language, std::ostream* out) {
  *out << language.code << " type " << static_cast<int>(language.type) << " page " << language.page;
}
}  // namespace source

namespace {

using source::TeletextLanguage;
using source::TeletextStreamInfo;
using source::TeletextType;
using teletext::Packet;

// A header and a row for each page, in one PES.
std::vector<Packet> PagesPackets(const std::vector<int>& pages) {
  std::vector<Packet> packets;
  for (const int page : pages) {
    const int magazine = page / 100, digits = (page / 10 % 10) << 4 | page % 10;
    packets.push_back(teletext::MakeHeader({.magazine = magazine, .page = digits}, "ESSAI"));
    packets.push_back(teletext::MakeRow(magazine, 1, "page " + std::to_string(page)));
  }
  return packets;
}

struct BuiltStream {
  tstest::PmtStream pmt;
  std::vector<int> pages;
};

std::filesystem::path WriteTs(const support::ScratchFolder& folder, const std::string& name,
                              const std::vector<BuiltStream>& streams) {
  tstest::TsBuilder ts;
  ts.Pat();
  std::vector<tstest::PmtStream> pmt;
  pmt.reserve(streams.size());
  for (const BuiltStream& stream : streams) pmt.push_back(stream.pmt);
  ts.Pmt(pmt);
  for (const BuiltStream& stream : streams) ts.Pes(stream.pmt.pid, 0, PagesPackets(stream.pages));
  auto path = folder / name;
  support::WriteAll(path, ts.bytes);
  return path;
}

const std::vector<TeletextLanguage> kGerman = {{"deu", TeletextType::kInitialPage, 200}};
const std::vector<TeletextLanguage> kFrench = {{"fra", TeletextType::kInitialPage, 100},
                                               {"fra", TeletextType::kSubtitles, 888}};

TEST(TeletextStreams, ListsEachStreamWithItsLanguagesAndPages) {
  const support::ScratchFolder folder;
  const auto path =
      WriteTs(folder, "deux-flux.ts",
              {{{0x500, kGerman}, {202, 200, 201, 200}}, {{0x501, kFrench}, {888, 100}}});
  const source::TeletextStreamList list = source::ListTeletextStreams(path);
  ASSERT_EQ(list.error, "");
  ASSERT_EQ(list.streams.size(), 2u);
  EXPECT_EQ(list.streams[0].pid, 0x500);
  EXPECT_EQ(list.streams[0].languages, kGerman);
  EXPECT_EQ(list.streams[0].pages, (std::vector<int>{200, 201, 202}));
  EXPECT_FALSE(list.streams[0].hasPage100);
  EXPECT_EQ(list.streams[1].pid, 0x501);
  EXPECT_EQ(list.streams[1].languages, kFrench);
  EXPECT_EQ(list.streams[1].pages, (std::vector<int>{100, 888}));
  EXPECT_TRUE(list.streams[1].hasPage100);
  EXPECT_EQ(source::DefaultStream(list.streams), 1u);
}

TEST(TeletextStreams, FilesThatAreNoTransportStreamsAreRefusedByName) {
  const support::ScratchFolder folder;
  support::WriteAll(folder / "page.t42", support::Bytes(42 * 10, 0x15));
  support::WriteAll(folder / "vide.ts", {});
  for (const auto& path :
       {folder / "absent.ts", folder / "page.t42", folder / "vide.ts", folder.Path()}) {
    const source::TeletextStreamList list = source::ListTeletextStreams(path);
    EXPECT_TRUE(list.streams.empty());
    EXPECT_NE(list.error.find(path.string()), std::string::npos) << list.error;
  }
}

TEST(TeletextStreams, DefaultIsPage100ThenMostPagesThenLowestPid) {
  const auto stream = [](int pid, std::size_t pages, bool page100) {
    TeletextStreamInfo info;
    info.pid = pid;
    info.pages.resize(pages);
    info.hasPage100 = page100;
    return info;
  };
  struct Case {
    const char* name;
    std::vector<TeletextStreamInfo> streams;
    std::optional<std::size_t> expected;
  };
  const Case cases[] = {
      {"page 100 over more pages", {stream(0x100, 40, false), stream(0x200, 3, true)}, 1},
      {"most pages without page 100", {stream(0x100, 5, false), stream(0x200, 9, false)}, 1},
      {"most pages among those with page 100",
       {stream(0x100, 5, true), stream(0x200, 60, false), stream(0x300, 9, true)},
       2},
      {"lowest PID on a tie", {stream(0x300, 5, true), stream(0x200, 5, true)}, 1},
      {"one stream", {stream(0x300, 0, false)}, 0},
      {"none", {}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(source::DefaultStream(c.streams), c.expected) << c.name;
}

// Without ":PID" the program plays the default stream and says which on the terminal; with one
// it plays the stream named and says nothing.
TEST(TeletextStreams, OpeningTakesTheDefaultStreamAndSaysSo) {
  const support::ScratchFolder folder;
  struct Case {
    const char* name;
    std::vector<BuiltStream> streams;
    int played;          // PID
    std::string reason;  // in the notice
    std::string other;   // the stream not taken, in the notice
  };
  const std::vector<Case> cases = {
      {"page 100 on the second stream",
       {{{0x500, kGerman}, {200, 201, 202}}, {{0x501, kFrench}, {100, 888}}},
       0x501,
       "il porte la page 100",
       "0x0500 (deu, 3 pages)"},
      {"no page 100: the most pages",
       {{{0x500, kFrench}, {888}}, {{0x501, kGerman}, {200, 201}}},
       0x501,
       "aucun ne porte la page 100, il a le plus de pages (2)",
       "0x0500 (fra, 1 page)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = WriteTs(folder, "flux.ts", c.streams);
    const auto opened = source::OpenSource(path);
    ASSERT_TRUE(opened.source) << opened.error;
    const std::size_t played = c.played == c.streams[0].pmt.pid ? 0 : 1;
    EXPECT_EQ(opened.source->Next().bytes, PagesPackets(c.streams[played].pages)[0].bytes);
    char pid[16];
    std::snprintf(pid, sizeof pid, "0x%04X", static_cast<unsigned>(c.played));
    for (const std::string& part :
         std::vector<std::string>{"flux télétexte PID " + std::string(pid), "choisi parmi 2",
                                  c.reason, "--source " + path.string() + ":PID", c.other})
      EXPECT_NE(opened.notice.find(part), std::string::npos) << part << " in\n" << opened.notice;

    const int other = c.streams[1 - played].pmt.pid;
    const auto named = source::OpenSource(path.string() + ":" + std::to_string(other));
    ASSERT_TRUE(named.source) << named.error;
    EXPECT_EQ(named.source->Next().bytes, PagesPackets(c.streams[1 - played].pages)[0].bytes);
    EXPECT_EQ(named.notice, "");
  }
}

using FrenchRecordingStreams = support::RecordedDataTest;

TEST_F(FrenchRecordingStreams, OneStreamWithPage100AndItsSubtitlePagesOpensSilently) {
  const auto path = DataDir() / "ts/tsduck-test-012-arte-fr.ts";
  const source::TeletextStreamList list = source::ListTeletextStreams(path);
  ASSERT_EQ(list.error, "");
  ASSERT_EQ(list.streams.size(), 1u);
  const TeletextStreamInfo& stream = list.streams[0];
  EXPECT_EQ(stream.pid, 0x42C);
  EXPECT_EQ(stream.languages,
            (std::vector<TeletextLanguage>{{"fra", TeletextType::kHearingImpairedSubtitles, 888},
                                           {"fra", TeletextType::kSubtitles, 889}}));
  EXPECT_TRUE(stream.hasPage100);
  // The recording's 98 decimal pages; its hex pages (1F0-1F2, 5FF) are none a viewer asks for.
  EXPECT_EQ(stream.pages.size(), 98u);
  EXPECT_EQ(stream.pages.front(), 100);
  EXPECT_EQ(stream.pages.back(), 889);
  EXPECT_EQ(source::DefaultStream(list.streams), 0u);

  const auto opened = source::OpenSource(path);
  ASSERT_TRUE(opened.source) << opened.error;
  EXPECT_EQ(opened.notice, "");
}

}  // namespace
