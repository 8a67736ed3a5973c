// Plays a recording on the emulated board without a window, to measure the program's memory and
// how soon it shows a page: opens the source, finds the board warm, asks for page 100 and waits
// for it, then plays the given seconds of the source on a clock that runs as fast as the chip
// can follow.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>

#include "chip/board_factory.h"
#include "chip/clock.h"
#include "decoder/decoder.h"
#include "page/page_state.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: play_recording RECORDING [SECONDS]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const long long seconds = argc == 3 ? std::atoll(argv[2]) : 0;
  chip::ManualClock clock;
  const chip::BuiltBoard built =
      chip::BuildBoard(chip::RecordingBoard{argv[1]}, {}, clock, std::cerr);
  if (!built.board) {
    std::fprintf(stderr, "%s\n", built.error.c_str());
    return 1;
  }
  bus::I2cDriver& driver = built.board->Driver();
  page::PageState pageState;
  decoder::Decoder program(driver, pageState);
  program.ProbeDecoder();
  program.InitialiseDecoder();
  program.RequestPage(100);
  // Page 100 comes round within minutes on any service; a source without it gives up there.
  constexpr auto kStep = std::chrono::milliseconds(100);
  constexpr auto kLongestWait = std::chrono::minutes(10);
  bool arrived = false;
  for (auto waited = kStep; !arrived && waited <= kLongestWait; waited += kStep) {
    clock.Advance(kStep);
    arrived = program.PageArrived();
  }
  const std::chrono::duration<double, std::milli> firstPage =
      std::chrono::steady_clock::now() - start;
  // The processor time too: on a shared machine the wall time also counts other programs' turns.
  const double processorMs = 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
  std::printf("page 100 %s after %.2f ms (%.2f ms of processor time since the program started)\n",
              arrived ? "shown" : "never found", firstPage.count(), processorMs);
  for (long long played = 0; played < seconds; played += 10) {
    clock.Advance(std::chrono::seconds(10));
    driver.I2C_Info();
  }
  std::printf("played %lld s of the source\n", seconds);
  return arrived ? 0 : 1;
}
