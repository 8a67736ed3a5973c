#include "source/open_source.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "source/t42_reader.h"
#include "support/files.h"
#include "support/recorded_data_test.h"
#include "support/scratch_folder.h"
#include "teletext/t42_packet.h"

namespace {

namespace fs = std::filesystem;
using support::Bytes;

class OpenSourceTest : public testing::Test {
 protected:
  fs::path Write(const std::string& name, const Bytes& bytes) {
    fs::path path = folder_ / name;
    support::WriteAll(path, bytes);
    return path;
  }

  const support::ScratchFolder folder_;
};

Bytes T42(const std::vector<teletext::Packet>& packets) {
  Bytes bytes;
  for (const auto& packet : packets)
    bytes.insert(bytes.end(), packet.bytes.begin(), packet.bytes.end());
  return bytes;
}

Bytes SmallPage() {
  return T42({teletext::MakeHeader({.magazine = 1, .page = 0x23}, "TEST"),
              teletext::MakeRow(1, 1, "Bonjour"), teletext::MakeRow(1, 2, "Au revoir")});
}

Bytes JpegLike(std::size_t size) {
  Bytes bytes = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00};
  std::mt19937 random(7);
  while (bytes.size() < size) bytes.push_back(static_cast<std::uint8_t>(random()));
  bytes.resize(size);
  return bytes;
}

// A picture's first bytes (its signature, and for BMP its file and bitmap headers), then noise.
Bytes PictureLike(Bytes start, std::size_t size) {
  std::mt19937 random(11);
  while (start.size() < size) start.push_back(static_cast<std::uint8_t>(random()));
  return start;
}

Bytes PngLike() {
  return PictureLike({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'},
                     42 * 100 + 17);
}

Bytes BmpLike() {
  return PictureLike({'B', 'M', 0x36, 0xEA, 0x00, 0x00, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0},
                     42 * 100);
}

struct BadFile {
  const char* name;
  Bytes bytes;
  const char* why;
};

void PrintTo(const BadFile& file, std::ostream* os) {
  *os << file.name;
}

class RefusedFileTest : public OpenSourceTest, public testing::WithParamInterface<BadFile> {};

TEST_P(RefusedFileTest, GivesAMessageNamingTheFileAndWhy) {
  const fs::path path = Write(GetParam().name, GetParam().bytes);
  const source::OpenedSource opened = source::OpenSource(path);
  EXPECT_EQ(opened.source, nullptr);
  EXPECT_NE(opened.error.find(path.string()), std::string::npos) << opened.error;
  EXPECT_NE(opened.error.find(GetParam().why), std::string::npos) << opened.error;
}

Bytes Cut(Bytes bytes, std::size_t drop) {
  bytes.resize(bytes.size() - drop);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFileTest,
    testing::Values(BadFile{"empty.t42", {}, "vide"},
                    BadFile{"photo.jpg", JpegLike(42 * 200), "une image JPEG"},
                    BadFile{"photo-odd-size.t42", JpegLike(5001), "une image JPEG"},
                    // A picture is told for what it is, with the formats that are taken.
                    BadFile{"page.png", PngLike(),
                            "pas un enregistrement de télétexte mais une image PNG ; formats "
                            "reconnus : enregistrement T42, flux de transport DVB"},
                    BadFile{"page.bmp", BmpLike(), "une image BMP ; formats reconnus"},
                    BadFile{"cut.t42", Cut(SmallPage(), 10), "nombre entier de paquets"},
                    BadFile{"zeros.t42", Bytes(42 * 50, 0x00), "pas du télétexte"}),
    [](const testing::TestParamInfo<BadFile>& param) {
      std::string name;
      for (const char c : std::string(param.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST_F(OpenSourceTest, MissingFileAndFolderWithoutPagesAreRefusedByName) {
  for (const fs::path& path : {folder_ / "absent.t42", folder_.Path()}) {
    const source::OpenedSource opened = source::OpenSource(path);
    EXPECT_EQ(opened.source, nullptr);
    EXPECT_NE(opened.error.find(path.string()), std::string::npos) << opened.error;
  }
}

TEST_F(OpenSourceTest, T42IsRecognisedWhateverItsNameAndLoops) {
  const fs::path path = Write("recording.bin", SmallPage());
  source::OpenedSource opened = source::OpenSource(path);
  ASSERT_NE(opened.source, nullptr) << opened.error;
  EXPECT_NE(opened.source->Description().find("T42"), std::string::npos);
  EXPECT_NE(opened.source->Description().find("recording.bin"), std::string::npos);
  const auto spacing = source::PacketSpacing(source::kDefaultPacketsPerSecond);
  EXPECT_EQ(opened.source->CycleLength(), 3 * spacing);
  const Bytes original = SmallPage();
  for (int i = 0; i < 7; ++i) {
    const teletext::Packet packet = opened.source->Next();
    EXPECT_EQ(packet.at, i * spacing) << i;
    EXPECT_TRUE(std::equal(packet.bytes.begin(), packet.bytes.end(),
                           original.begin() + (i % 3) * teletext::kPacketBytes))
        << i;
  }
}

TEST_F(OpenSourceTest, RecordingsWithoutTimingGoOutAtTheRateAsked) {
  const fs::path path = Write("recording.t42", SmallPage());
  source::OpenedSource opened = source::OpenSource(path, 50);
  ASSERT_NE(opened.source, nullptr) << opened.error;
  EXPECT_EQ(opened.source->CycleLength(), 3 * source::PacketSpacing(50));
  EXPECT_NE(opened.source->Description().find("50 paquets/s"), std::string::npos);
}

using OpenSourceData = support::RecordedDataTest;

TEST_F(OpenSourceData, FrenchRecordingOpensWithItsPacketsAtBroadcastRate) {
  const source::OpenedSource opened = source::OpenSource(DataDir() / "t42/arte-tnt-fr.t42");
  ASSERT_NE(opened.source, nullptr) << opened.error;
  EXPECT_EQ(opened.source->CycleLength(),
            6412 * source::PacketSpacing(source::kDefaultPacketsPerSecond));
  EXPECT_NE(opened.source->Description().find("6412 paquets"), std::string::npos)
      << opened.source->Description();
}

}  // namespace
