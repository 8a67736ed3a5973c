#include "capture/capture_options.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "capture/duration.h"

namespace capture {
namespace {

constexpr int kLargestScale = 4;
constexpr int kMostCycles = 1000;

struct OptionName {
  std::string_view name;
  bool takesValue;
};

constexpr std::array<OptionName, 16> kOptions = {{{"help", false},
                                                  {"version", false},
                                                  {"source", true},
                                                  {"bus", true},
                                                  {"pages", true},
                                                  {"subpages", false},
                                                  {"duration", true},
                                                  {"cycles", true},
                                                  {"changes", false},
                                                  {"format", true},
                                                  {"out", true},
                                                  {"real-time", false},
                                                  {"scale", true},
                                                  {"reveal", false},
                                                  {"mosaics", true},
                                                  {"h", false}}};

std::optional<int> WholeNumber(const std::string& text, int least, int most) {
  int number = 0;
  const char* end = text.data() + text.size();
  const auto [rest, failure] = std::from_chars(text.data(), end, number);
  if (failure != std::errc() || rest != end || text.empty() || number < least || number > most)
    return std::nullopt;
  return number;
}

// Applies one option and its value; what is wrong with them, or empty.
std::string Apply(ParsedArguments& parsed, std::string_view name, const std::string& value) {
  CaptureOptions& options = parsed.options;
  if (name == "help" || name == "h") {
    parsed.help = true;
  } else if (name == "version") {
    parsed.version = true;
  } else if (name == "source") {
    options.source = value;
  } else if (name == "bus") {
    options.bus = value;
  } else if (name == "pages") {
    std::string error;
    const std::optional<PageList> list = PageList::Parse(value, error);
    if (!list) return "--pages : " + error + ".";
    options.pages = *list;
  } else if (name == "subpages") {
    options.subpages = true;
  } else if (name == "duration") {
    options.duration = ParseDuration(value);
    if (!options.duration)
      return "--duration attend une durée comme 90s, 10m ou 1h30m, et non « " + value + " ».";
  } else if (name == "cycles") {
    options.cycles = WholeNumber(value, 1, kMostCycles);
    if (!options.cycles)
      return "--cycles attend un nombre entier de 1 à " + std::to_string(kMostCycles) + ".";
  } else if (name == "changes") {
    options.changes = true;
  } else if (name == "format") {
    options.formats.clear();
    std::size_t at = 0;
    while (true) {
      const std::size_t comma = value.find(',', at);
      const std::string item = value.substr(at, comma == std::string::npos ? comma : comma - at);
      const std::optional<archive::ExportFormat> format = archive::ParseExportFormat(item);
      if (!format)
        return "--format : format inconnu « " + item +
               " » (au choix : btx, png, html, txt, t42, tti, json).";
      if (std::find(options.formats.begin(), options.formats.end(), *format) ==
          options.formats.end())
        options.formats.push_back(*format);
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
  } else if (name == "out") {
    options.out = value;
  } else if (name == "real-time") {
    options.realTime = true;
  } else if (name == "scale") {
    const std::optional<int> scale = WholeNumber(value, 1, kLargestScale);
    if (!scale)
      return "--scale attend un nombre entier de 1 à " + std::to_string(kLargestScale) + ".";
    options.exportOptions.scale = *scale;
  } else if (name == "reveal") {
    options.exportOptions.reveal = true;
  } else if (name == "mosaics") {
    if (value == "blancs")
      options.exportOptions.mosaics = archive::MosaicText::kBlanks;
    else if (value == "sextants")
      options.exportOptions.mosaics = archive::MosaicText::kSextants;
    else
      return "--mosaics attend « blancs » ou « sextants ».";
  }
  return {};
}

// What is wrong with the options taken together, or empty.
std::string Inconsistency(const ParsedArguments& parsed, bool outGiven) {
  const CaptureOptions& options = parsed.options;
  if (options.source && options.bus) return "Impossible d'utiliser --source avec --bus.";
  if (options.duration && options.cycles)
    return "Impossible d'utiliser --duration avec --cycles : choisissez l'une des deux.";
  if (options.cycles && options.bus)
    return "--cycles ne s'applique qu'au décodeur émulé (un vrai service n'a pas de cycle "
           "connu) : utilisez --duration.";
  if (options.realTime && options.bus)
    return "--real-time ne s'applique qu'au décodeur émulé : le vrai décodeur reçoit toujours "
           "en temps réel.";
  if (!outGiven) return "Indiquez le dossier où écrire la capture avec --out DOSSIER.";
  return {};
}

}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& arguments) {
  ParsedArguments parsed;
  bool outGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    std::string_view name;
    std::optional<std::string> joined;
    if (argument.starts_with("--")) {
      const std::size_t equals = argument.find('=');
      name =
          std::string_view(argument).substr(2, equals == std::string::npos ? equals : equals - 2);
      if (equals != std::string::npos) joined = argument.substr(equals + 1);
    } else if (argument == "-h") {
      name = "h";
    } else if (argument.size() > 1 && argument.starts_with("-")) {
      parsed.error = "Option inconnue : " + argument + ".";
      return parsed;
    } else {
      parsed.error = "Argument inattendu : « " + argument + " ».";
      return parsed;
    }
    const auto option = std::find_if(kOptions.begin(), kOptions.end(),
                                     [&](const OptionName& known) { return known.name == name; });
    if (option == kOptions.end()) {
      parsed.error = "Option inconnue : " + argument.substr(0, argument.find('=')) + ".";
      return parsed;
    }
    std::string value;
    if (option->takesValue) {
      if (joined) {
        value = *joined;
      } else if (i + 1 < arguments.size()) {
        value = arguments[++i];
      } else {
        parsed.error = "Valeur manquante après --" + std::string(name) + ".";
        return parsed;
      }
    } else if (joined) {
      parsed.error = "--" + std::string(name) + " ne prend pas de valeur.";
      return parsed;
    }
    if (name == "out") outGiven = true;
    parsed.error = Apply(parsed, name, value);
    if (!parsed.error.empty()) return parsed;
  }
  if (parsed.help || parsed.version) return parsed;
  parsed.error = Inconsistency(parsed, outGiven);
  return parsed;
}

std::string HelpText() {
  return R"(Utilisation : teletexte-capture [options] --out DOSSIER
Capture tout un service de télétexte (pages, sous-pages et leurs changements) dans des fichiers.

Source (le service de démonstration sur le décodeur émulé par défaut) :
  --source FICHIER         Alimenter le décodeur émulé par un enregistrement (fichier T42,
                           .ts ou .m2ts DVB, FICHIER.ts:PID pour un autre flux télétexte) ou
                           par des pages TTI (un fichier ou un dossier).
  --bus ADAPTATEUR         Utiliser le vrai décodeur, sur l'adaptateur I2C Linux /dev/i2c-N
                           (N ou un chemin).
  --real-time              Jouer l'enregistrement à la vitesse de l'émission, au lieu d'aussi
                           vite que la machine le permet.

Ce qui est capturé :
  --pages LISTE            Les pages voulues, par exemple 100-199,300,888,1F0 ; par défaut
                           toutes celles que le service émet. Une plage prend aussi les pages
                           hexadécimales qu'elle contient ; une page nommée seule et jamais
                           vue est signalée.
  --subpages               Toutes les sous-pages de chaque page (sinon la dernière reçue).
  --changes                Garder chaque version d'une page qui a changé pendant la capture
                           (l'horloge et l'en-tête défilant ne comptent pas), nommée par
                           l'heure de réception ; sinon seulement la dernière.
  --duration DURÉE         Capturer pendant DURÉE (90s, 10m, 1h30m).
  --cycles N               Capturer pendant N cycles de l'enregistrement, des pages TTI ou
                           du service de démonstration.
                           Sans --duration ni --cycles, la capture s'arrête quand tout ce que
                           le service émet ou annonce a été capturé (avec --subpages, toutes
                           les sous-pages qui tournent), ou après cinq cycles sans rien de
                           nouveau.

Fichiers écrits :
  --out DOSSIER            Le dossier (existant) où chaque capture crée son propre dossier,
                           nommé par sa date et son heure (UTC).
  --format LISTE           Les formats, séparés par des virgules, parmi btx (960 octets,
                           comme « Sauver »), png, html, txt (UTF-8), t42, tti, json ;
                           png,html,t42 par défaut.
  --scale N                Agrandir les images PNG N fois, N de 1 à 4 (1 par défaut) ;
                           dès 2, le texte est arrondi comme par les téléviseurs.
  --reveal                 Montrer le texte caché dans les images et les pages.
  --mosaics MODE           Les mosaïques dans le texte : « blancs » (par défaut) ou
                           « sextants » (caractères Unicode).

  -h, --help               Afficher cette aide.
  --version                Afficher la version du programme.

Le dossier de la capture contient un fichier par page et sous-page (P100-0001.png ;
avec --changes, P100-0001-20261215T203412.png pour chaque version, heure UTC),
index.html et service.json.

Code de sortie : 0 quand tout ce qui était demandé a été capturé, 1 quand des pages (ou
sous-pages) n'ont jamais été vues ou jamais capturées (elles sont nommées), 2 pour une
erreur de ligne de commande, de source ou d'écriture.
)";
}

}  // namespace capture
