#pragma once

#include <string>
#include <vector>

#include "support/fake_driver.h"
#include "support/files.h"

namespace support {

// What tests expect of a page on the bus, written out rather than computed as the program does.

// 960 bytes of the decoder's memory holding the page: the header row starts with the bytes a
// request for it writes (alpha yellow, space, the three digits, two spaces), then byte 7 says
// whether it has arrived (0x07) or is still looked for (0x02); every other byte is fill.
Bytes PageBytes(int pageNumber, bool arrived, std::uint8_t fill);

// The 40 bytes a status read of that page gives (the header row of PageBytes, filled with spaces).
Bytes StatusBytes(int pageNumber, bool arrived);

// Adds bytes for the driver's next reads.
void Queue(FakeDriver& driver, const Bytes& bytes);

// The trace lines of a request for the page, from a table of literal rows; throws for a page the
// table lacks.
std::vector<std::string> RequestLines(int pageNumber);

}  // namespace support
