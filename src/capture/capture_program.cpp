#include "capture/capture_program.h"

#include <cmath>
#include <thread>

#include "capture/archive_folder.h"
#include "capture/capture_options.h"
#include "capture/capture_run.h"
#include "capture/progress_display.h"
#include "chip/board_factory.h"
#include "chip/clock.h"
#include "decoder/decoder.h"
#include "page/page_state.h"

namespace capture {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kProgram = "teletexte-capture: ";
// A live service may change for ever (subcodes counting the time): its capture ends by itself.
constexpr Time kLongestLiveRun = 30min;

int Fail(std::ostream& err, const std::string& message) {
  err << kProgram << message << '\n';
  return kUsageOrSourceError;
}

// The chip and the clock a capture runs on.
struct ClockedBoard {
  std::unique_ptr<chip::Clock> clock;
  chip::ManualClock* manual = nullptr;  // when time is emulated, moved by the run itself
  chip::BuiltBoard built;
};

// Sets `times` to the moment the board's clock starts from.
ClockedBoard OpenBoard(const CaptureOptions& options, const ProgramSurroundings& surroundings,
                       TimeBase& times, std::ostream& err) {
  ClockedBoard board;
  times.wallAt = surroundings.now();
  if (options.bus || options.realTime) {
    board.clock = std::make_unique<chip::SteadyClock>();
  } else {
    auto manual = std::make_unique<chip::ManualClock>();
    board.manual = manual.get();
    board.clock = std::move(manual);
  }
  times.clockAt = board.clock->Now();
  chip::BoardChoice choice = chip::DemoBoard{};
  if (options.bus)
    choice = chip::AdapterBoard{*options.bus};
  else if (options.source)
    choice = chip::RecordingBoard{*options.source};
  chip::BoardShape shape = chip::StartingAs(chip::BoardStart::kCold);
  shape.program = "teletexte-capture";
  // The demo's headers tell the capture's own time, emulated or not.
  const chip::Clock& clock = *board.clock;
  shape.demoTime = [&clock, times] { return times.WallOf(clock.Now()); };
  board.built = chip::BuildBoard(choice, shape, clock, err);
  if (!board.built.notice.empty()) err << kProgram << board.built.notice << '\n';
  return board;
}

RunLimits LimitsFor(const CaptureOptions& options, const ClockedBoard& board) {
  RunLimits limits;
  limits.duration = options.duration;
  limits.cycles = options.cycles;
  if (const source::PacketSource* source = board.built.board->Source()) {
    limits.sourceCycle = [source]() -> std::optional<Time> {
      const Time cycle = source->CycleLength();
      if (cycle == source::kCycleNotYetKnown) return std::nullopt;
      return cycle;
    };
  } else {
    limits.longest = kLongestLiveRun;
  }
  return limits;
}

// A count and its noun, singular below two as French has it: "1 page", "0 fichier", "3 pages".
std::string Counted(long long count, const std::string& singular, const std::string& plural) {
  return std::to_string(count) + " " + (count < 2 ? singular : plural);
}

std::string Summary(const CaptureRun& run, const WrittenArchive& written, bool fast) {
  const RunProgress progress = run.Progress();
  const double seconds = std::chrono::duration<double>(run.Ended() - run.Started()).count();
  return Counted(progress.captured, "page", "pages") + " (" +
         Counted(progress.subpages, "page ou sous-page", "pages et sous-pages") + ") " +
         (progress.captured < 2 ? "capturée" : "capturées") + " en " +
         std::to_string(std::llround(seconds)) + " s" + (fast ? " d'émission" : "") + ", " +
         Counted(static_cast<long long>(written.fileCount), "fichier", "fichiers") + " dans « " +
         written.folder.string() + " ».";
}

}  // namespace

int RunCaptureProgram(const std::vector<std::string>& arguments,
                      const ProgramSurroundings& surroundings) {
  std::ostream& err = surroundings.err;
  const ParsedArguments parsed = ParseArguments(arguments);
  if (!parsed.error.empty())
    return Fail(err, parsed.error + "\nEssayez « teletexte-capture --help ».");
  if (parsed.help) {
    surroundings.out << HelpText();
    return kEverythingCaptured;
  }
  if (parsed.version) {
    surroundings.out << "teletexte-capture " << TELETEXTE_VERSION << '\n';
    return kEverythingCaptured;
  }
  const CaptureOptions& options = parsed.options;
  std::error_code error;
  if (!fs::is_directory(options.out, error))
    return Fail(err, "Le dossier « " + options.out.string() +
                         " » n'existe pas (ou n'est pas un dossier) : créez-le d'abord.");

  TimeBase times;
  ClockedBoard board = OpenBoard(options, surroundings, times, err);
  if (!board.built.board) return Fail(err, board.built.error);
  const chip::Board& chosen = *board.built.board;

  page::PageState state;
  decoder::Decoder decoder(chosen.Driver(), state);
  if (!decoder.ProbeDecoder())
    return Fail(err, "Le décodeur ne répond pas (" + chosen.Description() + ").");
  decoder.InitialiseDecoder();

  const chip::Clock& clock = *board.clock;
  chip::ManualClock* manual = board.manual;
  CaptureRun run(
      chosen.Driver(), [&clock] { return clock.Now(); },
      [&clock, manual](Time until) {
        if (manual) {
          if (until > manual->Now()) manual->Advance(until - manual->Now());
        } else {
          std::this_thread::sleep_for(until - clock.Now());
        }
      },
      options.pages, options.subpages, options.changes,
      chosen.Source() ? chosen.Source()->Lineup() : std::nullopt);
  ProgressDisplay display(err, surroundings.terminal, manual == nullptr);
  run.Run(LimitsFor(options, board), surroundings.interrupted,
          [&display](const RunProgress& progress) { display.Show(progress); });
  display.Finish();

  CaptureRecord record;
  record.source = chosen.Description();
  record.times = times;
  record.started = run.Started();
  record.ended = run.Ended();
  record.pages = options.pages;
  record.map = &run.Engine().Map();
  record.cache = &run.Engine().Cache();
  record.kept = run.Kept();
  record.versions = run.KeptVersions();
  record.missing = run.Missing();
  record.subpages = options.subpages;
  record.changes = options.changes;
  const WrittenArchive written = WriteArchive(options.out, record, options.formats,
                                              options.exportOptions, surroundings.writers);
  if (!written.error.empty()) return Fail(err, written.error);

  surroundings.out << Summary(run, written, manual != nullptr) << '\n';
  if (run.Engine().State() == cache::EngineState::kStopped)
    err << kProgram << run.Engine().StopReason() << '\n';
  if (record.kept.empty() && record.missing.empty()) {
    err << kProgram << "Aucune page n'a été reçue.\n";
    return kPagesMissing;
  }
  if (!record.missing.empty()) {
    std::string names;
    for (const std::string& name : record.missing) names += " " + name;
    err << kProgram << "Jamais capturées :" << names << '\n';
    return kPagesMissing;
  }
  return kEverythingCaptured;
}

}  // namespace capture
