// The teletexte program: the command line chooses the decoder, then the window runs.
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "app/board_tuner.h"
#include "chip/bus_faults.h"
#include "chip/emulated_driver.h"
#include "chip/faulty_bus.h"
#include "decoder/i2c_driver.h"
#include "decoder/linux_i2c_driver.h"
#include "decoder/no_device_driver.h"
#include "decoder/tracing_driver.h"
#include "page/page_state.h"
#include "teletext/demo_service.h"
#include "teletext/open_source.h"
#include "ui/Unit1.h"
#include "ui/dialogs.h"
#include "ui/display_options.h"

namespace {

constexpr int kUsageError = 2;
// Beyond what a full-field teletext signal can carry.
constexpr int kMostPacketsPerSecond = 20000;

struct Options {
  std::optional<std::string> source;
  std::optional<std::string> bus;
  bool noDecoder = false;
  std::optional<std::string> trace;
  int packetsPerSecond = teletext::kDefaultPacketsPerSecond;
  std::optional<chip::BusFaults> faults;
  bool cold = false;
  bool television = false;
  bool live = false;
  std::optional<int> zoom;
};

// The options, or a message saying what is wrong with the command line.
struct ParsedCommandLine {
  Options options;
  std::string error;
};

ParsedCommandLine ParseCommandLine(QCommandLineParser& parser, const QStringList& arguments) {
  parser.setApplicationDescription(
      QStringLiteral("Teletext decoder: shows, saves and captures teletext pages."));
  parser.addOption(
      {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")});
  parser.addVersionOption();
  const QCommandLineOption source(
      QStringLiteral("source"),
      QStringLiteral("Feed the emulated decoder from a recording (T42 file, DVB .ts or .m2ts, "
                     "FILE.ts:PID for another teletext stream) or from TTI pages (a file or a "
                     "folder)."),
      QStringLiteral("FILE"));
  const QCommandLineOption bus(
      QStringLiteral("bus"),
      QStringLiteral("Use the real decoder on the Linux I2C adapter /dev/i2c-N (N or a path)."),
      QStringLiteral("DEVICE"));
  const QCommandLineOption noDecoder(QStringLiteral("no-decoder"),
                                     QStringLiteral("Start as on a PC without a decoder."));
  const QCommandLineOption trace(QStringLiteral("trace"),
                                 QStringLiteral("Log every driver call to FILE, one line each."),
                                 QStringLiteral("FILE"));
  const QCommandLineOption rate(
      QStringLiteral("rate"),
      QStringLiteral("Packets per second for a source without timing of its own (T42, TTI); "
                     "default %1.")
          .arg(teletext::kDefaultPacketsPerSecond),
      QStringLiteral("N"));
  const QCommandLineOption faults(
      QStringLiteral("faults"),
      QStringLiteral("Make the emulated decoder's bus misbehave, LIST being comma-separated "
                     "nack=P, busy=P, corrupt=P (P from 0 to 1), unplug=A+B (answering A "
                     "seconds, then not for B, over and over), stretch=MS, seed=N."),
      QStringLiteral("LIST"));
  const QCommandLineOption cold(
      QStringLiteral("cold"),
      QStringLiteral("Start the emulated decoder as just switched on, with nothing received yet, "
                     "instead of as a board that has been receiving page 100."));
  const QCommandLineOption television(
      QStringLiteral("tv"),
      QStringLiteral("Show pages as a television does (\"Affichage\" > \"Rendu télévision\")."));
  const QCommandLineOption zoom(
      QStringLiteral("zoom"),
      QStringLiteral("Show the page picture N times larger, N from 1 to %1.").arg(ui::kLargestZoom),
      QStringLiteral("N"));
  const QCommandLineOption live(
      QStringLiteral("live"),
      QStringLiteral("Draw pages as they arrive, with the remote-control keys (\"Affichage\" > "
                     "\"Pages en direct\")."));
  parser.addOptions({source, bus, noDecoder, trace, rate, faults, cold, television, zoom, live});

  ParsedCommandLine parsed;
  if (!parser.parse(arguments)) {
    parsed.error = parser.errorText().toStdString();
  } else if (!parser.positionalArguments().isEmpty()) {
    parsed.error =
        "Unexpected argument: " + parser.positionalArguments().constFirst().toStdString();
  } else if (parser.isSet(source) && parser.isSet(noDecoder)) {
    parsed.error = "--source and --no-decoder cannot be used together.";
  } else if (parser.isSet(bus) && (parser.isSet(source) || parser.isSet(noDecoder))) {
    parsed.error = "--bus cannot be used with --source or --no-decoder.";
  } else if (parser.isSet(rate) && !parser.isSet(source)) {
    parsed.error = "--rate applies to a --source only.";
  } else if (parser.isSet(faults) && (parser.isSet(bus) || parser.isSet(noDecoder))) {
    parsed.error = "--faults applies to the emulated decoder only, not with --bus or --no-decoder.";
  } else if (parser.isSet(cold) && (parser.isSet(bus) || parser.isSet(noDecoder))) {
    parsed.error = "--cold applies to the emulated decoder only, not with --bus or --no-decoder.";
  }
  if (parser.isSet(rate) && parsed.error.empty()) {
    bool number = false;
    parsed.options.packetsPerSecond = parser.value(rate).toInt(&number);
    if (!number || parsed.options.packetsPerSecond < 1 ||
        parsed.options.packetsPerSecond > kMostPacketsPerSecond)
      parsed.error = "--rate takes a number of packets per second from 1 to " +
                     std::to_string(kMostPacketsPerSecond) + ".";
  }
  if (parser.isSet(faults) && parsed.error.empty()) {
    const chip::ParsedBusFaults list = chip::ParseBusFaults(parser.value(faults).toStdString());
    parsed.options.faults = list.faults;
    if (!list.faults) parsed.error = "--faults: " + list.error + ".";
  }
  if (parser.isSet(zoom) && parsed.error.empty()) {
    bool number = false;
    parsed.options.zoom = parser.value(zoom).toInt(&number);
    if (!number || *parsed.options.zoom < 1 || *parsed.options.zoom > ui::kLargestZoom)
      parsed.error =
          "--zoom takes a whole number from 1 to " + std::to_string(ui::kLargestZoom) + ".";
  }
  parsed.options.cold = parser.isSet(cold);
  parsed.options.television = parser.isSet(television);
  parsed.options.live = parser.isSet(live);
  if (parser.isSet(source))
    parsed.options.source = QFile::encodeName(parser.value(source)).toStdString();
  if (parser.isSet(bus)) parsed.options.bus = QFile::encodeName(parser.value(bus)).toStdString();
  parsed.options.noDecoder = parser.isSet(noDecoder);
  if (parser.isSet(trace))
    parsed.options.trace = QFile::encodeName(parser.value(trace)).toStdString();
  return parsed;
}

// The decoder the options ask for; nothing, with error set, when it cannot be had.
std::unique_ptr<decoder::I2cDriver> ChooseDriver(const Options& options, std::string& error) {
  if (options.noDecoder) return std::make_unique<decoder::NoDeviceDriver>();
  if (options.bus) {
    return std::make_unique<decoder::LinuxI2cDriver>(decoder::BusDevicePath(*options.bus),
                                                     std::cerr);
  }
  const chip::BoardStart start = options.cold ? chip::BoardStart::kCold : chip::BoardStart::kWarm;
  if (options.source) {
    teletext::OpenedSource opened = teletext::OpenSource(*options.source, options.packetsPerSecond);
    if (!opened.source) {
      error = opened.error;
      return nullptr;
    }
    if (!opened.notice.empty()) std::cerr << "teletexte: " << opened.notice << '\n';
    return std::make_unique<chip::EmulatedDriver>(std::move(opened.source), start);
  }
  return std::make_unique<chip::EmulatedDriver>(teletext::MakeDemoService(), start);
}

int Fail(const std::string& message) {
  std::cerr << "teletexte: " << message << '\n';
  return kUsageError;
}

int FailUsage(const std::string& message) {
  return Fail(message + "\nTry 'teletexte --help'.");
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication::setOrganizationName(QStringLiteral("teletexte"));
  QCoreApplication::setApplicationName(QStringLiteral("teletexte"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TELETEXTE_VERSION));

  // The command line is read before any window system is needed, so --help and mistakes are
  // answered on a machine without a display too.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QCommandLineParser parser;
  const ParsedCommandLine parsed = ParseCommandLine(parser, arguments);
  if (!parsed.error.empty()) return FailUsage(parsed.error);
  if (parser.isSet(QStringLiteral("help"))) {
    std::cout << parser.helpText()
                     .replace(QStringLiteral("<executable_name>"), QStringLiteral("teletexte"))
                     .toStdString();
    return 0;
  }
  if (parser.isSet(QStringLiteral("version"))) {
    std::cout << "teletexte " << TELETEXTE_VERSION << '\n';
    return 0;
  }

  std::string error;
  std::unique_ptr<decoder::I2cDriver> device = ChooseDriver(parsed.options, error);
  if (!device) return Fail(error);

  // Faults sit on the wire, between the program (and its trace) and the chip.
  const chip::SteadyClock clock;
  std::unique_ptr<chip::FaultyBus> faultyBus;
  if (parsed.options.faults) {
    const chip::BusFaults& faults = *parsed.options.faults;
    faultyBus = std::make_unique<chip::FaultyBus>(
        *device, faults, clock,
        [](std::chrono::nanoseconds hold) { std::this_thread::sleep_for(hold); },
        faults.seed.value_or(std::random_device{}()));
  }
  decoder::I2cDriver& bus = faultyBus ? static_cast<decoder::I2cDriver&>(*faultyBus) : *device;

  std::ofstream traceLog;
  std::unique_ptr<decoder::TracingDriver> tracing;
  if (parsed.options.trace) {
    traceLog.open(*parsed.options.trace, std::ios::out | std::ios::trunc);
    if (!traceLog) return Fail("cannot write the trace file " + *parsed.options.trace);
    tracing = std::make_unique<decoder::TracingDriver>(bus, traceLog);
  }
  decoder::I2cDriver& driver = tracing ? static_cast<decoder::I2cDriver&>(*tracing) : bus;

  QApplication application(argc, argv);
  // The window speaks French; so do the toolkit's own dialogs where its translations are installed.
  QTranslator toolkitFrench;
  if (toolkitFrench.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&toolkitFrench);
  }
  // The "Affichage" choices of the last run, unless the command line says otherwise for this one.
  QSettings settings;
  ui::DisplayOptions display = ui::LoadDisplayOptions(settings);
  if (parsed.options.television) display.television = true;
  if (parsed.options.live) display.live = true;
  if (parsed.options.zoom) display.zoom = *parsed.options.zoom;
  page::PageState state;
  ui::ScreenDialogs dialogs;
  ui::TForm1 form(state, driver, dialogs, display);
  form.onDisplayChanged = [&settings](const ui::DisplayOptions& chosen) {
    ui::SaveDisplayOptions(settings, chosen);
  };
  // Only the emulated decoder can be tuned from the window.
  std::optional<BoardTuner> tuner;
  if (auto* board = dynamic_cast<chip::EmulatedDriver*>(device.get())) {
    tuner.emplace(*board, parsed.options.packetsPerSecond);
    form.SetSourceTuner(&*tuner);
  }
  form.show();
  return QApplication::exec();
}
