#pragma once

#include <cstdint>

// The SAA5246-family decoder as the program drives it: its bus address, its registers and the
// register values the program writes.
namespace decoder {

inline constexpr int kDecoderWriteAddress = 0x22;
inline constexpr int kDecoderReadAddress = 0x23;

namespace reg {
inline constexpr std::uint8_t kAdvancedControl = 0;     // R0
inline constexpr std::uint8_t kMode = 1;                // R1
inline constexpr std::uint8_t kPageRequestAddress = 2;  // R2: start column of the request
inline constexpr std::uint8_t kPageRequestData = 3;     // R3: sticky, successive columns
inline constexpr std::uint8_t kDisplayChapter = 4;      // R4
inline constexpr std::uint8_t kDisplayControl = 5;      // R5, normal pages
inline constexpr std::uint8_t kDisplayControlFlash = 6;  // R6, newsflash and subtitle pages
inline constexpr std::uint8_t kDisplayMode = 7;          // R7
inline constexpr std::uint8_t kActiveChapter = 8;        // R8: memory pointer, chapter
inline constexpr std::uint8_t kActiveRow = 9;            // R9: memory pointer, row
inline constexpr std::uint8_t kActiveColumn = 10;        // R10: memory pointer, column
inline constexpr std::uint8_t kData = 11;                // R11: sticky page-memory data port
inline constexpr int kCount = 12;
}  // namespace reg

// Values written at start-up.
inline constexpr std::uint8_t kAdvancedControlStartup = 0x00;
inline constexpr std::uint8_t kDisplayChapterStartup = 0x00;
inline constexpr std::uint8_t kDisplayControlStartup = 0x0F;  // text over the picture everywhere
inline constexpr std::uint8_t kDisplayModeStartup = 0x07;

// R1: acquisition on, or all acquisition circuits stopped.
inline constexpr std::uint8_t kModeRunning = 0x00;
inline constexpr std::uint8_t kModeAcquisitionOff = 0x20;

// R5/R6 bits.
inline constexpr std::uint8_t kShowPictureInBoxes = 0x01;
inline constexpr std::uint8_t kShowPictureOutsideBoxes = 0x02;
inline constexpr std::uint8_t kShowTextInAndOutsideBoxes = 0x0C;
inline constexpr std::uint8_t kShowBackgroundInAndOutsideBoxes = 0xC0;

// R3 column bits: the digit must match, and the page keeps being updated once found.
inline constexpr std::uint8_t kRequestDoCare = 0x10;
inline constexpr std::uint8_t kRequestHoldHigh = 0x08;

// Page memory as the program reads it.
inline constexpr std::uint8_t kFirstChapter = 0x00;
inline constexpr int kArrivalColumn = 7;            // row 0, written by the chip
inline constexpr std::uint8_t kPageFoundMark = 0x07;  // alpha white: the page has arrived
inline constexpr std::uint8_t kPageSearchMark = 0x02;  // alpha green: still looked for

// The header bytes the program writes into row 0, columns 0-6: yellow text, a space, the three
// digits and two spaces.
inline constexpr std::uint8_t kAlphaYellow = 0x03;

}  // namespace decoder
