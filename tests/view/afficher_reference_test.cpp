// Afficher against the plainest drawing of the same page: the whole area filled black, then each
// cell filled with its background and its lit pixels set one at a time. Many varied pages, on
// pictures of several sizes, must come out pixel for pixel the same, marks included.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "page/page_state.h"
#include "support/files.h"
#include "support/recorded_data_test.h"
#include "view/afficher.h"
#include "view/glyphs.h"
#include "view/page_colour.h"
#include "view/picture.h"

namespace view {
namespace {

constexpr std::uint32_t kStale = 0xFF123456;  // what a picture holds before it is drawn on

std::string Hex(std::uint32_t value) {
  std::ostringstream out;
  out << std::hex << value;
  return out.str();
}

void SetPixel(Picture& picture, int x, int y, std::uint32_t colour) {
  if (x < 0 || y < 0 || x >= picture.Width() || y >= picture.Height()) return;
  picture.Data()[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width()) +
                 static_cast<std::size_t>(x)] = colour;
}

void ReferenceAfficher(page::PageState& state, Picture& picture) {
  if (picture.IsNull()) picture = Picture(480, 250);
  picture.FillRect(0, 0, 480, 260, PageColour[0]);
  for (int row = 0; row < 25; ++row) {
    std::uint32_t foreground = PageColour[7];
    std::uint32_t background = PageColour[0];
    bool mosaic = false;
    for (int column = 0; column < 40; ++column) {
      std::uint8_t& cell = state.DisplayBuffer[static_cast<std::size_t>(40 * row + column)];
      const int b = cell & 0x7F;
      if (b >= 0x10 && b <= 0x17) mosaic = true;
      if (b <= 0x07) mosaic = false;
      if (b <= 0x07) foreground = PageColour[static_cast<std::size_t>(b)];
      if (b >= 0x10 && b <= 0x17) foreground = PageColour[static_cast<std::size_t>(b - 0x10)];
      if (b == 0x1D) background = foreground;
      if (b == 0x1C) background = PageColour[0];
      const int marked = mosaic ? b + 0x80 : b;
      cell = static_cast<std::uint8_t>(marked);
      const int left = 12 * column;
      const int top = 10 + 10 * row;
      picture.FillRect(left, top, left + 12, top + 10, background);
      const Glyph& glyph = GlyphFor(static_cast<std::uint8_t>(marked <= 0x1F ? 0x20 : marked));
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
          if (glyph[y] >> x & 1) SetPixel(picture, left + x, top + y, foreground);
    }
  }
}

// Draws `page` on a stale picture of the given size (0 x 0: no picture yet) both ways and names
// the first pixel or mark that differs.
::testing::AssertionResult DrawsLikeTheReference(const page::PageState& page,
                                                 std::pair<int, int> size) {
  const auto stale = [&] {
    Picture picture(size.first, size.second);
    picture.FillRect(0, 0, size.first, size.second, kStale);
    return picture;
  };
  page::PageState state = page;
  Picture picture = stale();
  Afficher(state, picture);
  page::PageState expectedState = page;
  Picture expected = stale();
  ReferenceAfficher(expectedState, expected);
  const std::string where =
      " on a " + std::to_string(size.first) + "x" + std::to_string(size.second) + " picture";
  if (picture.Width() != expected.Width() || picture.Height() != expected.Height()) {
    return ::testing::AssertionFailure()
           << "picture is " << picture.Width() << "x" << picture.Height() << where;
  }
  for (int y = 0; y < expected.Height(); ++y) {
    for (int x = 0; x < expected.Width(); ++x) {
      if (picture.Pixel(x, y) != expected.Pixel(x, y)) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << "," << y << ") is " << Hex(picture.Pixel(x, y)) << ", expected "
               << Hex(expected.Pixel(x, y)) << where;
      }
    }
  }
  for (std::size_t i = 0; i < state.DisplayBuffer.size(); ++i) {
    if (state.DisplayBuffer[i] != expectedState.DisplayBuffer[i]) {
      return ::testing::AssertionFailure()
             << "cell " << i << " is marked " << Hex(state.DisplayBuffer[i]) << ", expected "
             << Hex(expectedState.DisplayBuffer[i]) << where;
    }
  }
  return ::testing::AssertionSuccess();
}

// The window's picture, none yet, taller and wider than the drawing area, and pictures that cut
// rows and cells anywhere, down to the top band alone.
const std::vector<std::pair<int, int>> kSizes = {
    {480, 250}, {0, 0},   {480, 260}, {500, 300}, {473, 255}, {101, 37},
    {5, 5},     {1, 480}, {480, 10},  {479, 9},   {13, 21},
};

TEST(AfficherReferenceTest, RandomPagesRichInControlCodes) {
  std::mt19937 random(20240923);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> control(0, 0x1F);
  for (int round = 0; round < 40; ++round) {
    page::PageState page;
    for (std::uint8_t& cell : page.DisplayBuffer) {
      const int value = byte(random);
      cell = static_cast<std::uint8_t>(value < 96 ? control(random) | (value & 0x80) : value);
    }
    for (const auto& size : kSizes) ASSERT_TRUE(DrawsLikeTheReference(page, size)) << round;
  }
}

class AfficherRecordedPagesTest : public support::RecordedDataTest {};

// Every 25 packets of the French broadcast as a page: real rows of text, mosaics and colour
// bands, parity bits left on (the renderer ignores bit 7).
TEST_F(AfficherRecordedPagesTest, EveryPageOfTheBroadcast) {
  constexpr std::size_t kPacketBytes = 42;
  const support::Bytes packets = support::ReadAll(DataDir() / "t42" / "arte-tnt-fr.t42");
  ASSERT_GE(packets.size(), 25 * kPacketBytes);
  const std::size_t pageBytes = 25 * kPacketBytes;
  for (std::size_t start = 0; start + pageBytes <= packets.size(); start += pageBytes) {
    page::PageState page;
    for (std::size_t row = 0; row < 25; ++row) {
      for (std::size_t column = 0; column < 40; ++column)
        page.DisplayBuffer[40 * row + column] = packets[start + kPacketBytes * row + 2 + column];
    }
    for (const auto& size : {std::pair{480, 250}, std::pair{480, 260}, std::pair{473, 255}})
      ASSERT_TRUE(DrawsLikeTheReference(page, size)) << "packets from " << start / kPacketBytes;
  }
}

}  // namespace
}  // namespace view
