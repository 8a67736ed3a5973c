#include "chip/emulated_driver.h"

#include <algorithm>

#include "page/page_state.h"
#include "source/recorded_source.h"

namespace chip {
namespace {

using Seconds = std::chrono::duration<double>;

// A teletext line carries one packet, and a 625-line signal has teletext lines 6-22 in the first
// field and 318-335 in the second: 35 lines a frame, 25 frames a second. A real chip cannot
// receive more, whatever a file claims.
constexpr double kLinePacketsPerSecond = 35 * 25;
// A DVB PES hands over a frame's packets or more at one time stamp: the lines take bursts of up
// to a second's worth, so timed recordings never lose a packet to their bunching.
constexpr double kLineBurst = kLinePacketsPerSecond;
// Skipping a packet the lines had no room for costs little, but a file can claim any number of
// them: past this many a second (more than even a full-field signal carries) the source is made
// to wait, so the catch-up never takes longer than the time it catches up with.
constexpr double kMostSkippedPerSecond = 20000;
// A warm board has received a whole cycle of the source, or this much of a longer one (a
// recording of hours): more than a broadcast's page cycle, and the start stays quick.
constexpr std::chrono::nanoseconds kLongestWarmUp = std::chrono::minutes(1);

std::unique_ptr<source::PacketSource> OrSilence(std::unique_ptr<source::PacketSource> source) {
  if (source) return source;
  return std::make_unique<source::RecordedSource>(std::vector<teletext::Packet>{},
                                                  std::chrono::seconds(1), "aucun signal");
}

}  // namespace

EmulatedDriver::EmulatedDriver(std::unique_ptr<source::PacketSource> source, BoardStart start)
    : source_(OrSilence(std::move(source))),
      ownClock_(std::make_unique<SteadyClock>()),
      clock_(ownClock_.get()) {
  PowerUp(start);
}

EmulatedDriver::EmulatedDriver(std::unique_ptr<source::PacketSource> source, const Clock& clock,
                               BoardStart start)
    : source_(OrSilence(std::move(source))), clock_(&clock) {
  PowerUp(start);
}

EmulatedDriver::EmulatedDriver(std::unique_ptr<source::PacketSource> source, const Clock& clock,
                               BoardStart start, PacketReceiver* receiver)
    : source_(OrSilence(std::move(source))), clock_(&clock), receiver_(receiver) {
  PowerUp(start);
}

void EmulatedDriver::PowerUp(BoardStart start) {
  const std::chrono::nanoseconds now = clock_->Now();
  lineRoom_ = kLineBurst;
  skipRoom_ = kMostSkippedPerSecond;
  skipRoomAt_ = now;
  pending_ = source_->Next();
  if (start == BoardStart::kCold) {
    // Switched on now: the source starts with the board, and nothing has been received yet.
    origin_ = now;
    return;
  }
  // The board has been on with page 100 asked for, so the program's first capture finds it.
  chip_.RequestPage(0, decoder::RequestBytesFor(page::kFirstPage));
  const std::chrono::nanoseconds warmUp = std::min(source_->CycleLength(), kLongestWarmUp);
  origin_ = now - warmUp;
  CatchUp();
  // Then on to the end of page 100's next transmission (the broadcast is taken to be that much
  // further on): the board is left with the page whole and its next transmission, which may
  // erase it before sending its rows again, as far off as the service allows, so a start-up
  // that takes a moment still finds it whole. A service that did not send the page in a whole
  // cycle has none; one that never ends it (page 100 alone) is let go after two more cycles.
  const long long found = chip_.acquisitionCounters().pagesFound;  // circuit 0 alone asks
  if (found == 0) return;
  const std::chrono::nanoseconds last = pending_.at + 2 * warmUp;
  while ((chip_.acquisitionCounters().pagesFound == found || chip_.Acquiring(0)) &&
         pending_.at < last && TakePending()) {
  }
  origin_ = now - pending_.at;
}

void EmulatedDriver::ChangeSource(std::unique_ptr<source::PacketSource> source) {
  CatchUp();  // what the old source sent until now is received
  source_ = OrSilence(std::move(source));
  if (receiver_) receiver_->NewService();
  pending_ = source_->Next();
  // Another channel: the pages being received from the old one are cut there, never completed by
  // the new one's rows.
  pending_.afterBreak = true;
  origin_ = clock_->Now();
  lineRoomAt_ = {};
}

bool EmulatedDriver::TakePending() {
  if (pending_.at > lineRoomAt_) {
    lineRoom_ = std::min(
        kLineBurst, lineRoom_ + kLinePacketsPerSecond * Seconds(pending_.at - lineRoomAt_).count());
    lineRoomAt_ = pending_.at;
  }
  bool skippedBreak = false;
  if (lineRoom_ >= 1) {
    lineRoom_ -= 1;
    chip_.Receive(pending_);
    if (receiver_) receiver_->Receive(pending_);
  } else if (skipRoom_ >= 1) {
    skipRoom_ -= 1;
    ++impossiblePackets_;
    skippedBreak = pending_.afterBreak;
  } else {
    return false;
  }
  pending_ = source_->Next();
  // A break whose packet found no line came all the same: the next packet comes after it.
  if (skippedBreak) pending_.afterBreak = true;
  return true;
}

void EmulatedDriver::CatchUp() {
  const std::chrono::nanoseconds clockNow = clock_->Now();
  skipRoom_ = std::min(kMostSkippedPerSecond,
                       skipRoom_ + kMostSkippedPerSecond * Seconds(clockNow - skipRoomAt_).count());
  skipRoomAt_ = clockNow;
  const std::chrono::nanoseconds now = clockNow - origin_;
  while (pending_.at < now) {
    if (!TakePending()) {
      // The source waits: what it still has due comes later rather than cost the time now.
      origin_ += now - pending_.at;
      return;
    }
  }
}

void EmulatedDriver::I2C_Init() {
  CatchUp();
}

int EmulatedDriver::I2C_Start() {
  CatchUp();
  transactionFailed_ = startFails_;
  if (startFails_) {
    ++failedStarts_;
    transactionOpen_ = false;
    return bus::kBusUnavailable;
  }
  transactionOpen_ = true;
  return bus::kAcknowledged;
}

int EmulatedDriver::I2C_Address(int address) {
  CatchUp();
  const auto byte = static_cast<std::uint8_t>(address);
  // Without a start condition the address is just a byte on the bus, which no device takes as
  // its address.
  if (!transactionOpen_ || address < 0 || address > 0xFF) {
    chip_.Write(byte);
    transactionFailed_ = true;
    return bus::kNotAcknowledged;
  }
  if (chip_.Start(byte)) return bus::kAcknowledged;
  transactionFailed_ = true;
  return bus::kNotAcknowledged;
}

void EmulatedDriver::I2C_Send(int count, const std::uint8_t* bytes) {
  CatchUp();
  if (bytes == nullptr) return;
  for (int i = 0; i < count; ++i) {
    if (!chip_.Write(bytes[i])) transactionFailed_ = true;
  }
}

void EmulatedDriver::I2C_Read(int count, std::uint8_t* buffer) {
  CatchUp();
  if (buffer == nullptr) return;
  for (int i = 0; i < count; ++i) buffer[i] = chip_.Read();
}

void EmulatedDriver::I2C_Stop() {
  CatchUp();
  chip_.Stop();
  transactionOpen_ = false;
}

std::string EmulatedDriver::I2C_Info() {
  CatchUp();
  const BusCounters& bus = chip_.busCounters();
  const AcquisitionCounters& acquisition = chip_.acquisitionCounters();
  auto n = [](long long value) { return std::to_string(value); };
  std::string info = "Décodeur télétexte émulé (famille SAA5246A), adresses I2C 0x22 / 0x23\n";
  info += "Source : " + source_->Description() + "\n";
  info +=
      std::string("Acquisition : ") + (chip_.AcquisitionRunning() ? "en marche" : "arrêtée") + "\n";
  info += "Paquets reçus : " + n(acquisition.packets) +
          " (adresse illisible : " + n(acquisition.droppedPackets) +
          ", erreurs de parité : " + n(acquisition.parityErrors) + ")\n";
  info += "Paquets ignorés (débit impossible) : " + n(impossiblePackets_) + "\n";
  info += "Pages trouvées : " + n(acquisition.pagesFound) + "\n";
  info += "Bus : " + n(bus.starts) + " adressages (" + n(bus.refusedAddresses) + " refusés), " +
          n(bus.bytesWritten) + " octets écrits, " + n(bus.bytesRead) + " octets lus, " +
          n(bus.refusedBytes) + " octets refusés, " + n(failedStarts_) + " démarrages en échec, " +
          n(bus.confusions) + " accès hors séquence\n";
  return info;
}

}  // namespace chip
