#include "source/demo_service.h"

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "source/demo_pages.h"
#include "teletext/hamming.h"
#include "teletext/t42_packet.h"

namespace {

using std::chrono::nanoseconds;
using std::chrono::seconds;

// One transmission of a page as a receiver sees it in the serial stream.
struct Transmission {
  int page = 0;  // decimal 100-899, or -1 for a non-decimal page
  int subcode = 0;
  nanoseconds at{};
  std::string header;  // 32 characters, parity removed
  std::map<int, std::string> rows;
};

std::string Text(const teletext::Packet& packet, int offset, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(packet.bytes[offset + i] & 0x7F);
  return text;
}

std::vector<Transmission> Receive(source::PacketSource& source, nanoseconds until) {
  std::vector<Transmission> seen;
  for (teletext::Packet packet = source.Next(); packet.at < until; packet = source.Next()) {
    const auto address = teletext::DecodeAddress(packet);
    if (!address) continue;
    if (address->row == 0) {
      const teletext::HeaderFields header = teletext::DecodeHeader(packet).fields;
      const int tens = header.page >> 4, units = header.page & 0x0F;
      Transmission t;
      t.page = tens < 10 && units < 10 ? header.magazine * 100 + tens * 10 + units : -1;
      t.subcode = header.subcode;
      t.at = packet.at;
      t.header = Text(packet, teletext::kHeaderTextOffset, teletext::kHeaderTextLength);
      seen.push_back(t);
    } else if (!seen.empty()) {
      seen.back().rows[address->row] = Text(packet, teletext::kRowTextOffset, 40);
    }
  }
  return seen;
}

std::chrono::system_clock::time_point FixedTime() {
  return std::chrono::system_clock::from_time_t(1727119964);  // a Monday in September 2024
}

class DemoServiceTest : public testing::Test {
 protected:
  std::unique_ptr<source::PacketSource> service_ = source::MakeDemoService(FixedTime);
  std::vector<Transmission> pass_ = Receive(*service_, service_->CycleLength());

  const Transmission& Find(int page) {
    for (const auto& t : pass_)
      if (t.page == page) return t;
    ADD_FAILURE() << "page " << page << " not sent";
    return pass_.front();
  }
  std::set<int> Pages() {
    std::set<int> pages;
    for (const auto& t : pass_)
      if (t.page > 0) pages.insert(t.page);
    return pages;
  }
};

TEST_F(DemoServiceTest, EveryPageComesRoundWithinARealServicesCycle) {
  EXPECT_GE(service_->CycleLength(), seconds(20));
  EXPECT_LE(service_->CycleLength(), seconds(30));
  std::set<int> expected;
  for (const auto& page : source::DemoPages()) expected.insert(page.number);
  EXPECT_EQ(Pages(), expected);
}

TEST_F(DemoServiceTest, IndexNumbersLeadToPagesThatExist) {
  const std::set<int> pages = Pages();
  int links = 0;
  for (const auto& [row, text] : Find(100).rows) {
    for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
      const bool startsNumber = i == 0 || !std::isdigit(static_cast<unsigned char>(text[i - 1]));
      const bool threeDigits =
          std::isdigit(static_cast<unsigned char>(text[i])) &&
          std::isdigit(static_cast<unsigned char>(text[i + 1])) &&
          std::isdigit(static_cast<unsigned char>(text[i + 2])) &&
          (i + 3 == text.size() || !std::isdigit(static_cast<unsigned char>(text[i + 3])));
      if (!startsNumber || !threeDigits) continue;
      ++links;
      EXPECT_TRUE(pages.count(std::stoi(text.substr(i, 3)))) << "row " << row << ": " << text;
    }
  }
  EXPECT_GE(links, 5);
}

TEST_F(DemoServiceTest, SpansSeveralMagazinesIncludingEightAndLeavesGaps) {
  std::set<int> magazines;
  for (int page : Pages()) magazines.insert(page / 100);
  EXPECT_GE(magazines.size(), 4u);
  EXPECT_TRUE(magazines.count(8));
  EXPECT_FALSE(Pages().count(103));
  EXPECT_FALSE(Pages().count(899));
}

TEST_F(DemoServiceTest, TestCardUsesEveryColourMosaicAndBackgroundCode) {
  std::set<int> codes;
  for (const auto& [row, text] : Find(300).rows)
    for (const char c : text) codes.insert(static_cast<unsigned char>(c));
  for (int code : {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16,
                   0x17, 0x19, 0x1A, 0x1C, 0x1D, 0x7F})
    EXPECT_TRUE(codes.count(code)) << "code " << code;
}

TEST_F(DemoServiceTest, FrenchPageShowsTheThirteenNationalCharacters) {
  std::string all;
  for (const auto& [row, text] : Find(450).rows) all += text;
  for (const char c : std::string("\x23\x24\x40\x5B\x5C\x5D\x5E\x5F\x60\x7B\x7C\x7D\x7E"))
    EXPECT_NE(all.find(c), std::string::npos) << int(c);
}

TEST_F(DemoServiceTest, HeadersCarryTheServiceNameAndTheLiveDateAndTime) {
  const std::time_t t = std::chrono::system_clock::to_time_t(FixedTime());
  std::tm local{};
  localtime_r(&t, &local);
  char date[8], time[16];
  std::strftime(date, sizeof date, "%d/%m", &local);
  std::strftime(time, sizeof time, "%H:%M:%S", &local);
  for (const auto& transmission : pass_) {
    EXPECT_NE(transmission.header.find("T\x23l\x23-D\x23mo"), std::string::npos);
    EXPECT_NE(transmission.header.find(date), std::string::npos) << transmission.header;
    EXPECT_EQ(transmission.header.substr(24), time);
  }
  EXPECT_EQ(Find(101).header.substr(0, 3), "101");
}

TEST_F(DemoServiceTest, WeatherSubpagesComeInTurn) {
  std::vector<int> subcodes;
  for (const auto& t : pass_)
    if (t.page == 102) subcodes.push_back(t.subcode);
  for (const auto& t : Receive(*service_, 3 * service_->CycleLength()))
    if (t.page == 102) subcodes.push_back(t.subcode);
  ASSERT_GE(subcodes.size(), 6u);
  for (std::size_t i = 1; i < subcodes.size(); ++i)
    EXPECT_EQ(subcodes[i], subcodes[i - 1] % 3 + 1) << i;
}

TEST(DemoService, EveryPacketDecodesAndEveryCharacterHasOddParity) {
  const auto service = source::MakeDemoService(FixedTime);
  nanoseconds last{-1};
  for (teletext::Packet packet = service->Next(); packet.at < 2 * service->CycleLength();
       packet = service->Next()) {
    EXPECT_GT(packet.at, last);
    last = packet.at;
    const auto address = teletext::DecodeAddress(packet);
    ASSERT_TRUE(address);
    const int first = address->row == 0 ? teletext::kHeaderTextOffset : teletext::kRowTextOffset;
    for (int i = first; i < teletext::kPacketBytes; ++i)
      ASSERT_TRUE(teletext::HasOddParity(packet.bytes[i]));
  }
}

TEST(DemoService, EveryRowFitsFortyColumns) {
  for (const auto& page : source::DemoPages())
    for (const auto& rows : page.subpages)
      for (const auto& row : rows) EXPECT_LE(row.size(), 40u) << page.number << ": " << row;
}

}  // namespace
