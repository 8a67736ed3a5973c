// The two layouts of the options' help, on texts that try their edges.
#include "cli/help_text.h"

#include <gtest/gtest.h>

namespace {

const cli::OptionTable& Table() {
  static const cli::OptionTable table = {
      {"help", 'h', "", "Afficher cette aide.", {}},
      {"source",
       0,
       "FICHIER",
       "Alimenter le décodeur émulé par un enregistrement (fichier T42,\n.ts ou .m2ts DVB) ou "
       "par des pages TTI (un fichier ou un dossier).",
       {}},
      {"x",
       0,
       "",
       "Unmotbeaucouptroplongpourtenirsurunelignedecinquantesepthuitcaractèresoupresque.",
       {}},
  };
  return table;
}

TEST(HelpText, WrapsEachHelpBesideTheNamesWithin79Columns) {
  // The column is one past the longest names; accents count as one character; the help's own line
  // breaks are spaces; a word too long is cut where the line ends.
  EXPECT_EQ(cli::WrappedOptionRows(Table()),
            "  -h, --help          Afficher cette aide.\n"
            "  --source <FICHIER>  Alimenter le décodeur émulé par un enregistrement\n"
            "                      (fichier T42, .ts ou .m2ts DVB) ou par des pages TTI (un\n"
            "                      fichier ou un dossier).\n"
            "  --x                 Unmotbeaucouptroplongpourtenirsurunelignedecinquantesepth\n"
            "                      uitcaractèresoupresque.\n");
}

TEST(HelpText, BreaksEachHelpWhereItsTextBreaksInTheOrderAsked) {
  EXPECT_EQ(cli::BrokenOptionRows(Table(), {"source", "help"}),
            "  --source FICHIER         Alimenter le décodeur émulé par un enregistrement "
            "(fichier T42,\n"
            "                           .ts ou .m2ts DVB) ou par des pages TTI (un fichier ou un "
            "dossier).\n"
            "  -h, --help               Afficher cette aide.\n");
}

TEST(HelpText, BreaksATextMadeOfPartsBetweenWordsWithinTheHelpColumn) {
  struct Case {
    const char* name;
    std::string text;
    std::string broken;
  };
  const std::string sixtySix(66, 'x');
  const Case cases[] = {
      {"short", "Afficher cette aide.", "Afficher cette aide."},
      {"a line of 66 characters fits", sixtySix, sixtySix},
      {"the next word goes to the next line", sixtySix + " y", sixtySix + "\ny"},
      {"accents count as one character", std::string(62, 'x') + " été",
       std::string(62, 'x') + " été"},
      {"a word longer than the column stays whole", sixtySix + "x z", sixtySix + "x\nz"},
  };
  for (const Case& c : cases) EXPECT_EQ(cli::BrokenBetweenWords(c.text), c.broken) << c.name;
}

}  // namespace
