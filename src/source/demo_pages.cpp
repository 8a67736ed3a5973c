#include "source/demo_pages.h"

#include <initializer_list>
#include <utility>

#include "teletext/french_text.h"

namespace source {
namespace {

// Control codes of the Level-1 character set.
constexpr char kRed = 0x01, kGreen = 0x02, kYellow = 0x03, kBlue = 0x04, kMagenta = 0x05,
               kCyan = 0x06, kWhite = 0x07;
constexpr char kFlash = 0x08, kSteady = 0x09, kDoubleHeight = 0x0D;
constexpr char kMosaicRed = 0x11, kMosaicBlue = 0x14, kMosaicYellow = 0x13;
constexpr char kContiguous = 0x19, kSeparated = 0x1A, kBlackBackground = 0x1C,
               kNewBackground = 0x1D;
constexpr char kFullBlock = 0x7F;

std::string C(char code) {
  return std::string(1, code);
}

DemoRows Rows(std::initializer_list<std::pair<int, std::string>> rows) {
  DemoRows result;
  for (const auto& [row, text] : rows) result[row] = teletext::FrenchText(text);
  return result;
}

// A banner on a coloured band: the service's look on every page.
std::string Banner(char colour, const std::string& title) {
  // White reads badly on the light backgrounds.
  const char text = colour == kYellow || colour == kCyan ? kBlue : kWhite;
  return C(colour) + C(kNewBackground) + C(text) + C(kDoubleHeight) + title;
}

std::string Link(const std::string& label, int page) {
  std::string dots = label + " ";
  while (dots.size() < 30) dots += '.';
  return C(kWhite) + dots + C(kYellow) + std::to_string(page);
}

const std::string kBottom = C(kBlue) + C(kNewBackground) + C(kYellow) + " Sommaire 100";

DemoPage Index() {
  std::string rule = C(kMosaicBlue);
  rule += std::string(39, 0x23);  // a thin line in the mosaic set
  return {100,
          {Rows({{1, Banner(kBlue, "TÉLÉ-DÉMO  Sommaire")},
                 {3, rule},
                 {5, C(kCyan) + "Bonjour ! Voici le service d'essai"},
                 {6, C(kCyan) + "du décodeur émulé."},
                 {8, Link("Actualités", 101)},
                 {9, Link("Météo des régions", 102)},
                 {10, Link("Sports", 200)},
                 {11, Link("Mire couleurs et mosaïques", 300)},
                 {12, Link("Caractères français", 450)},
                 {13, Link("La recette du jour", 500)},
                 {14, Link("Mode d'emploi", 800)},
                 {17, C(kGreen) + "Tapez un numéro de page, ou cliquez"},
                 {18, C(kGreen) + "sur un numéro affiché."},
                 {23, C(kRed) + C(kNewBackground) + C(kWhite) +
                          " Service de démonstration intégré"}})}};
}

DemoPage News() {
  return {101,
          {Rows({{1, Banner(kRed, "ACTUALITÉS")},
                 {4, C(kYellow) + "Lumières en ville"},
                 {5, C(kWhite) + "Les illuminations de fin d'année"},
                 {6, C(kWhite) + "s'allument ce soir dans le centre."},
                 {8, C(kYellow) + "Bibliothèques"},
                 {9, C(kWhite) + "Les médiathèques ouvriront aussi le"},
                 {10, C(kWhite) + "dimanche matin à partir de janvier."},
                 {12, C(kYellow) + "Transports"},
                 {13, C(kWhite) + "Travaux sur la ligne de tramway :"},
                 {14, C(kWhite) + "des bus de remplacement circulent."},
                 {16, C(kYellow) + "Sciences"},
                 {17, C(kWhite) + "Une comète sera visible à l'oeil nu"},
                 {18, C(kWhite) + "vers le nord-est, avant l'aube."},
                 {23, kBottom}})}};
}

DemoPage Weather() {
  auto region = [](const std::string& name, const std::string& sky, const std::string& low,
                   const std::string& high, const std::string& part) {
    return Rows({{1, Banner(kCyan, "MÉTÉO  " + part)},
                 {4, C(kYellow) + name},
                 {6, C(kWhite) + "Ciel : " + sky},
                 {8, C(kCyan) + "Minimales " + C(kWhite) + low},
                 {9, C(kRed) + "Maximales " + C(kWhite) + high},
                 {12, C(kGreen) + "Les pages défilent toutes seules :"},
                 {13, C(kGreen) + "attendez la suivante."},
                 {23, kBottom}});
  };
  return {
      102,
      {region("Nord et Bretagne", "nuageux, averses", "2 à 5 degrés", "7 à 9 degrés", "1/3"),
       region("Centre et Est", "brouillard puis soleil", "-3 à 0 degré", "4 à 6 degrés", "2/3"),
       region("Sud et Corse", "grand soleil, mistral", "5 à 8 degrés", "12 à 15 degrés", "3/3")}};
}

DemoPage Sports() {
  return {200,
          {Rows({{1, Banner(kGreen, "SPORTS")},
                 {4, C(kYellow) + "Football"},
                 {5, C(kWhite) + "Le club local gagne 2 à 1 et remonte"},
                 {6, C(kWhite) + "à la cinquième place."},
                 {8, C(kYellow) + "Cyclisme"},
                 {9, C(kWhite) + "Reprise de l'entraînement au vélodrome"},
                 {10, C(kWhite) + "mercredi à 18 heures."},
                 {12, C(kYellow) + "Handball"},
                 {13, C(kWhite) + "Les juniors qualifiées pour la finale."},
                 {23, kBottom}})}};
}

// Every alpha and mosaic colour, the new and black backgrounds, contiguous and separated blocks.
DemoPage TestCard() {
  const char* names[7] = {"Rouge", "Vert", "Jaune", "Bleu", "Magenta", "Cyan", "Blanc"};
  DemoRows rows;
  rows[1] = teletext::FrenchText(Banner(kMagenta, "MIRE  couleurs et mosaïques"));
  for (int c = 1; c <= 7; ++c) {
    std::string name = names[c - 1];
    name.resize(9, ' ');
    rows[2 + c] = C(static_cast<char>(c)) + name + C(static_cast<char>(0x10 + c)) +
                  std::string(12, kFullBlock) + C(kSeparated) + std::string(12, kFullBlock);
    std::string band = C(static_cast<char>(c)) + C(kNewBackground) +
                       C(c == kYellow || c == kCyan || c == kWhite ? kBlue : kWhite) +
                       teletext::FrenchText(" Fond " + std::string(names[c - 1]));
    band.resize(20, ' ');
    rows[10 + c] = band + C(kBlackBackground) + C(static_cast<char>(c)) + "texte";
  }
  std::string contiguous = C(kMosaicYellow) + C(kContiguous);
  for (int code = 0x20; code < 0x40; ++code) contiguous += static_cast<char>(code);
  std::string separated = C(kMosaicRed) + C(kSeparated);
  for (int code = 0x60; code < 0x80; ++code) separated += static_cast<char>(code);
  rows[19] = contiguous;
  rows[20] = separated;
  rows[22] = C(kWhite) + C(kFlash) + "Clignotant" + C(kSteady) + " fixe";
  rows[23] = kBottom;
  return {300, {rows}};
}

DemoPage FrenchCharacters() {
  return {450,
          {Rows({{1, Banner(kYellow, "CARACTÈRES FRANÇAIS")},
                 {4, C(kWhite) + "Les treize caractères nationaux :"},
                 {6, C(kYellow) + " é  ï  à  ë  ê  ù  î  #  è  â  ô  û  ç"},
                 {9, C(kCyan) + "Noël à la maison : un gâteau, du pâté,"},
                 {10, C(kCyan) + "des crêpes et un chocolat très épais."},
                 {12, C(kCyan) + "Où est l'hôtel ? Sûrement sur l'île,"},
                 {13, C(kCyan) + "près du champ de maïs. Quelle leçon !"},
                 {23, kBottom}})}};
}

DemoPage Recipe() {
  return {500,
          {Rows({{1, Banner(kMagenta, "LA RECETTE  Crêpes")},
                 {4, C(kYellow) + "Pour 12 crêpes"},
                 {5, C(kWhite) + "- un quart de kilo de farine"},
                 {6, C(kWhite) + "- 4 oeufs"},
                 {7, C(kWhite) + "- un demi-litre de lait"},
                 {8, C(kWhite) + "- une pincée de sel, 50 g de beurre"},
                 {10, C(kYellow) + "Préparation"},
                 {11, C(kWhite) + "Mélangez farine et oeufs, versez le"},
                 {12, C(kWhite) + "lait peu à peu, ajoutez le beurre"},
                 {13, C(kWhite) + "fondu. Laissez reposer une heure."},
                 {14, C(kWhite) + "Faites cuire dans une poêle chaude."},
                 {23, kBottom}})}};
}

DemoPage Help() {
  return {800,
          {Rows({{1, Banner(kBlue, "MODE D'EMPLOI")},
                 {4, C(kWhite) + "Ce service est produit par le"},
                 {5, C(kWhite) + "décodeur émulé lui-même : il tourne"},
                 {6, C(kWhite) + "en boucle, environ 24 secondes par"},
                 {7, C(kWhite) + "tour, comme une vraie chaîne."},
                 {9, C(kYellow) + "Une page absente n'arrive jamais :"},
                 {10, C(kYellow) + "essayez un autre numéro."},
                 {12, C(kGreen) + "L'en-tête donne l'heure en direct."},
                 {23, kBottom}})}};
}

}  // namespace

std::vector<DemoPage> DemoPages() {
  return {Index(), News(), Weather(), Sports(), TestCard(), FrenchCharacters(), Recipe(), Help()};
}

}  // namespace source
