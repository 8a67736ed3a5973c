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

// An option's name as typed: one dash before a letter, two before a word.
std::string Typed(const QString& name) {
  return (name.size() == 1 ? "-" : "--") + name.toStdString();
}

// Whether the option named takes a value; nothing for a name that is no option.
std::optional<bool> TakesValue(const QList<QCommandLineOption>& options, const QString& name) {
  for (const QCommandLineOption& option : options)
    if (option.names().contains(name)) return !option.valueName().isEmpty();
  return std::nullopt;
}

// What Qt's parser refused, in our words: its own are English, and no translation can be loaded
// before the application exists. Past the unknown names it reports, its refusals are about
// values, found here by reading the arguments as it does.
std::string ParserMistake(const QCommandLineParser& parser, const QStringList& arguments,
                          const QList<QCommandLineOption>& options) {
  QStringList unknown = parser.unknownOptionNames();
  unknown.removeDuplicates();
  if (!unknown.isEmpty()) {
    std::string names;
    for (const QString& name : unknown) names += (names.empty() ? "" : ", ") + Typed(name);
    return (unknown.size() == 1 ? "Option inconnue : " : "Options inconnues : ") + names + ".";
  }
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QStringLiteral("--")) break;
    if (argument.size() < 2 || !argument.startsWith(u'-')) continue;
    QString name;
    bool joined = false;  // the value is written in the argument, after the name
    if (argument.startsWith(QStringLiteral("--"))) {
      name = argument.mid(2).section(u'=', 0, 0);
      joined = argument.contains(u'=');
    } else {
      // Letters run together ("-hv") up to one whose value follows it.
      for (qsizetype at = 1; at < argument.size() && !joined; ++at) {
        name = argument.at(at);
        joined = at + 1 < argument.size() &&
                 (TakesValue(options, name).value_or(false) || argument.at(at + 1) == u'=');
      }
    }
    const std::optional<bool> takesValue = TakesValue(options, name);
    if (takesValue == false && joined) return Typed(name) + " ne prend pas de valeur.";
    if (takesValue == true && !joined) {
      if (i + 1 == arguments.size()) return "Valeur manquante après " + Typed(name) + ".";
      ++i;
    }
  }
  return "Ligne de commande incorrecte.";
}

ParsedCommandLine ParseCommandLine(QCommandLineParser& parser, const QStringList& arguments) {
  parser.setApplicationDescription(
      QStringLiteral("Décodeur télétexte : affiche, sauve et capture les pages de télétexte."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Afficher cette aide."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Afficher la version du programme."));
  const QCommandLineOption source(
      QStringLiteral("source"),
      QStringLiteral("Alimenter le décodeur émulé par un enregistrement (fichier T42, .ts ou "
                     ".m2ts DVB, FICHIER.ts:PID pour un autre flux télétexte) ou par des pages "
                     "TTI (un fichier ou un dossier)."),
      QStringLiteral("FICHIER"));
  const QCommandLineOption bus(
      QStringLiteral("bus"),
      QStringLiteral("Utiliser le vrai décodeur, sur l'adaptateur I2C Linux /dev/i2c-N (N ou un "
                     "chemin)."),
      QStringLiteral("ADAPTATEUR"));
  const QCommandLineOption noDecoder(QStringLiteral("no-decoder"),
                                     QStringLiteral("Démarrer comme sur un PC sans décodeur."));
  const QCommandLineOption trace(
      QStringLiteral("trace"),
      QStringLiteral("Noter chaque appel au pilote dans FICHIER, un par ligne."),
      QStringLiteral("FICHIER"));
  const QCommandLineOption rate(
      QStringLiteral("rate"),
      QStringLiteral("Paquets par seconde d'une source sans cadence propre (T42, TTI) ; %1 par "
                     "défaut.")
          .arg(teletext::kDefaultPacketsPerSecond),
      QStringLiteral("N"));
  const QCommandLineOption faults(
      QStringLiteral("faults"),
      QStringLiteral("Simuler des pannes sur le bus du décodeur émulé. LISTE : nack=P, busy=P, "
                     "corrupt=P (P de 0 à 1), unplug=A+B (le décodeur répond A secondes, puis se "
                     "tait B secondes, et ainsi de suite), stretch=MS, seed=N, séparés par des "
                     "virgules."),
      QStringLiteral("LISTE"));
  const QCommandLineOption cold(
      QStringLiteral("cold"),
      QStringLiteral("Démarrer le décodeur émulé comme à la mise sous tension, sans rien de reçu, "
                     "au lieu d'une carte qui reçoit déjà la page 100."));
  const QCommandLineOption television(
      QStringLiteral("tv"),
      QStringLiteral(
          "Afficher les pages comme à la télévision (« Affichage » > « Rendu télévision »)."));
  const QCommandLineOption zoom(
      QStringLiteral("zoom"),
      QStringLiteral("Agrandir l'image de la page N fois, N de 1 à %1.").arg(ui::kLargestZoom),
      QStringLiteral("N"));
  const QCommandLineOption live(
      QStringLiteral("live"),
      QStringLiteral("Dessiner les pages à mesure qu'elles arrivent, avec les touches de la "
                     "télécommande (« Affichage » > « Pages en direct »)."));
  const QList<QCommandLineOption> options{help, version, source, bus,        noDecoder, trace,
                                          rate, faults,  cold,   television, zoom,      live};
  parser.addOptions(options);

  ParsedCommandLine parsed;
  if (!parser.parse(arguments)) {
    parsed.error = ParserMistake(parser, arguments, options);
  } else if (!parser.positionalArguments().isEmpty()) {
    parsed.error =
        "Argument inattendu : « " + parser.positionalArguments().constFirst().toStdString() + " ».";
  } else if (parser.isSet(source) && parser.isSet(noDecoder)) {
    parsed.error = "Impossible d'utiliser --source avec --no-decoder.";
  } else if (parser.isSet(bus) && (parser.isSet(source) || parser.isSet(noDecoder))) {
    parsed.error = "Impossible d'utiliser --bus avec --source ou --no-decoder.";
  } else if (parser.isSet(rate) && !parser.isSet(source)) {
    parsed.error = "--rate ne s'applique qu'à une --source.";
  } else if (parser.isSet(faults) && (parser.isSet(bus) || parser.isSet(noDecoder))) {
    parsed.error =
        "--faults ne s'applique qu'au décodeur émulé, pas avec --bus ni avec --no-decoder.";
  } else if (parser.isSet(cold) && (parser.isSet(bus) || parser.isSet(noDecoder))) {
    parsed.error =
        "--cold ne s'applique qu'au décodeur émulé, pas avec --bus ni avec --no-decoder.";
  }
  if (parser.isSet(rate) && parsed.error.empty()) {
    bool number = false;
    parsed.options.packetsPerSecond = parser.value(rate).toInt(&number);
    if (!number || parsed.options.packetsPerSecond < 1 ||
        parsed.options.packetsPerSecond > kMostPacketsPerSecond)
      parsed.error = "--rate attend un nombre de paquets par seconde de 1 à " +
                     std::to_string(kMostPacketsPerSecond) + ".";
  }
  if (parser.isSet(faults) && parsed.error.empty()) {
    const chip::ParsedBusFaults list = chip::ParseBusFaults(parser.value(faults).toStdString());
    parsed.options.faults = list.faults;
    if (!list.faults) parsed.error = "--faults : " + list.error + ".";
  }
  if (parser.isSet(zoom) && parsed.error.empty()) {
    bool number = false;
    parsed.options.zoom = parser.value(zoom).toInt(&number);
    if (!number || *parsed.options.zoom < 1 || *parsed.options.zoom > ui::kLargestZoom)
      parsed.error =
          "--zoom attend un nombre entier de 1 à " + std::to_string(ui::kLargestZoom) + ".";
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
  return Fail(message + "\nEssayez « teletexte --help ».");
}

// Qt heads its help in English, and no translation can be loaded before the application exists.
std::string HelpText(const QCommandLineParser& parser) {
  return parser.helpText()
      .replace(QStringLiteral("Usage: <executable_name>"),
               QStringLiteral("Utilisation : teletexte"))
      .replace(QStringLiteral("\nOptions:\n"), QStringLiteral("\nOptions :\n"))
      .toStdString();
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
    std::cout << HelpText(parser);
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
    if (!traceLog)
      return Fail("Impossible d'écrire le fichier de trace « " + *parsed.options.trace + " ».");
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
