#include "chip/acquisition.h"

#include "decoder/registers.h"
#include "teletext/hamming.h"
#include "teletext/t42_packet.h"

namespace chip {
namespace {

using teletext::DecodedHeader;
using teletext::HeaderByte;

constexpr int kLastPageRow = 23;
constexpr int kExtraRow = 24;        // X/24, stored only when R0 asks for it
constexpr int kRollingColumns = 24;  // header characters 8-31; 32-39 are the time

// A request digit against the received one: ignored without its do-care bit; an uncorrectable
// digit never matches a digit that must.
bool DigitMatches(std::uint8_t request, std::uint8_t mask, int received) {
  if ((request & decoder::kRequestDoCare) == 0) return true;
  return received >= 0 && (request & mask) == (received & mask);
}

// A digit of the header, or -1 when its byte cannot be corrected.
int Digit(const DecodedHeader& header, HeaderByte byte, int value) {
  return header.Valid(byte) ? value : -1;
}

// Magazine, tens, units, then the subcode digits S4..S1 of the R3 columns 3-6.
bool Matches(const std::array<std::uint8_t, kRequestColumns>& request, int magazineField,
             const DecodedHeader& header) {
  const int page = header.fields.page, subcode = header.fields.subcode;
  return DigitMatches(request[0], 0x07, magazineField) &&
         DigitMatches(request[1], 0x0F, Digit(header, teletext::kPageTens, page >> 4)) &&
         DigitMatches(request[2], 0x0F, Digit(header, teletext::kPageUnits, page)) &&
         DigitMatches(request[3], 0x03,
                      Digit(header, teletext::kSubcodeS4AndC5C6, subcode >> 12)) &&
         DigitMatches(request[4], 0x0F, Digit(header, teletext::kSubcodeS3, subcode >> 8)) &&
         DigitMatches(request[5], 0x07, Digit(header, teletext::kSubcodeS2AndC4, subcode >> 4)) &&
         DigitMatches(request[6], 0x0F, Digit(header, teletext::kSubcodeS1, subcode));
}

}  // namespace

void Acquisition::WriteRequest(int circuit, int column, std::uint8_t value) {
  Circuit& c = circuits_[circuit];
  c.request[column] = value;
  // Any request write starts a new search, for the page already held too: the page is stored
  // again from its next header, and until then its rows stay under a rolling, green header.
  c.searching = true;
  c.capturing = false;
  // Only the search mark is set: this chip does not set FOUND again on a new request.
  memory_.At(circuit, decoder::kStatusRow, decoder::kStatusSearchColumn) |=
      decoder::kStatusSearching;
}

void Acquisition::CloseCaptures() {
  for (Circuit& c : circuits_) c.capturing = false;
}

void Acquisition::Receive(const teletext::Packet& packet, const AcquisitionSettings& settings) {
  ++counters_.packets;
  // Reception broke off, as when the signal drops: the pages being received lose the rows they
  // missed, and what follows belongs to another transmission. Their rows so far stay in memory,
  // and the circuits go on looking for their pages in the headers to come.
  if (packet.afterBreak) CloseCaptures();
  const auto address = teletext::DecodeAddress(packet);
  if (!address) {
    ++counters_.droppedPackets;
    return;
  }
  if (address->row == 0) {
    ReceiveHeader(packet, address->magazine, settings);
    return;
  }
  const bool stored =
      address->row <= kLastPageRow ||
      (address->row == kExtraRow && (settings.advancedControl & decoder::kAdvancedStoreRow24) != 0);
  if (!stored) return;  // enhancement and service packets mean nothing to a Level-1 chip
  for (int chapter = 0; chapter < kCircuits; ++chapter) {
    const Circuit& c = circuits_[chapter];
    if (c.capturing && c.magazine == address->magazine)
      Store(chapter, address->row, 0, packet.bytes.data() + teletext::kRowTextOffset,
            teletext::kRowTextLength, settings);
  }
}

void Acquisition::ReceiveHeader(const teletext::Packet& packet, int magazine,
                                const AcquisitionSettings& settings) {
  const DecodedHeader header = teletext::DecodeHeader(packet);
  const int magazineField = magazine & 7;  // magazine 8 is coded 0
  const std::uint8_t* text = packet.bytes.data() + teletext::kHeaderTextOffset;
  const bool rollingAllowed = (settings.advancedControl & decoder::kAdvancedNoHeaderRoll) == 0;
  for (int chapter = 0; chapter < kCircuits; ++chapter) {
    Circuit& c = circuits_[chapter];
    // A page ends with the next header: any header in serial transmission, the next header of
    // its own magazine in parallel transmission.
    if (c.capturing && (header.fields.serial || c.magazine == magazine)) c.capturing = false;
    const bool hold = (c.request[0] & decoder::kRequestHoldHigh) != 0;
    if (hold && Matches(c.request, magazineField, header)) {
      const bool firstTime = c.searching;
      c.searching = false;
      c.capturing = true;
      c.magazine = magazine;
      // Chosen: a page already found is only cleared again when its header says erase (C4);
      // otherwise new rows overwrite the old ones.
      if (firstTime || header.fields.erase) {
        const int lastRow = (settings.advancedControl & decoder::kAdvancedStoreRow24) != 0
                                ? kExtraRow
                                : kLastPageRow;
        for (int row = 1; row <= lastRow; ++row)
          for (int column = 0; column < kColumns; ++column) memory_.At(chapter, row, column) = ' ';
      }
      Capture(chapter, packet, magazine, settings);
      continue;
    }
    if (chapter != settings.displayChapter || !rollingAllowed) continue;
    // Parallel transmission: only headers of the requested magazine roll and give the time.
    const bool valid = header.fields.serial || magazineField == (c.request[0] & 0x07);
    if (!valid) continue;
    if (c.searching) {
      memory_.At(chapter, 0, decoder::kArrivalColumn) = decoder::kPageSearchMark;
      // An interrupted sequence (C9) is kept out of the rolling header.
      if (!header.fields.interrupted) Store(chapter, 0, 8, text, kRollingColumns, settings);
    }
    Store(chapter, 0, 8 + kRollingColumns, text + kRollingColumns,
          teletext::kHeaderTextLength - kRollingColumns, settings);
  }
}

void Acquisition::Capture(int chapter, const teletext::Packet& packet, int magazine,
                          const AcquisitionSettings& settings) {
  ++counters_.pagesFound;
  Store(chapter, 0, 8, packet.bytes.data() + teletext::kHeaderTextOffset,
        teletext::kHeaderTextLength, settings);
  memory_.At(chapter, 0, decoder::kArrivalColumn) = decoder::kPageFoundMark;
  // Row 25 holds the header's Hamming bytes as received, each flagged when uncorrectable.
  const DecodedHeader header = teletext::DecodeHeader(packet);
  for (int i = 0; i < teletext::kHeaderBytes; ++i)
    memory_.At(chapter, decoder::kStatusRow, i) = header.Valid(static_cast<HeaderByte>(i))
                                                      ? static_cast<std::uint8_t>(header.nibbles[i])
                                                      : decoder::kStatusHammingError;
  memory_.At(chapter, decoder::kStatusRow, decoder::kStatusMagazineColumn) =
      static_cast<std::uint8_t>(magazine & 7);
  memory_.At(chapter, decoder::kStatusRow, decoder::kStatusSearchColumn) &=
      static_cast<std::uint8_t>(~decoder::kStatusSearching);
}

void Acquisition::Store(int chapter, int row, int column, const std::uint8_t* bytes, int count,
                        const AcquisitionSettings& settings) {
  const bool eightBit = (settings.mode & decoder::kModeEightBit) != 0;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t byte = bytes[i];
    std::uint8_t& cell = memory_.At(chapter, row, column + i);
    if (eightBit) {
      cell = byte;
    } else if (teletext::HasOddParity(byte)) {
      cell = byte & 0x7F;
    } else {
      // Not stated for this chip; chosen: a character with a parity error leaves the cell as it
      // was, so one bad byte does not print a wrong character.
      ++counters_.parityErrors;
    }
  }
}

}  // namespace chip
