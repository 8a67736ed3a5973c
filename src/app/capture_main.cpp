// The teletexte-capture program: a whole teletext service into files, as alevt-cap sits beside
// alevt. Everything but the terminal and Ctrl-C lives in src/capture.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "capture/capture_program.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

void Interrupt(int) {
  interrupted = 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Ctrl-C ends the capture early; what was captured until then is still written. A second one
  // stops at once.
  struct sigaction action {};
  action.sa_handler = Interrupt;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  const std::vector<std::string> arguments(argv + 1, argv + argc);
  capture::ProgramSurroundings surroundings{std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1,
                                            [] { return interrupted != 0; }};
  return capture::RunCaptureProgram(arguments, surroundings);
}
