#include "capture/help_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "archive/export_formats.h"
#include "capture/capture_options.h"

namespace {

TEST(HelpEntry, WrapsTheTextUnderItsColumn) {
  struct Case {
    std::string option, text, help;
  };
  const Case cases[] = {
      {"--format LISTE",
       "Les formats, séparés par des virgules, parmi " + archive::FormatKeywordsWithNotes() +
           " ; png,html,t42 par défaut.",
       "  --format LISTE           Les formats, séparés par des virgules, parmi btx (960 octets,\n"
       "                           comme « Sauver »), png, html, txt (UTF-8), t42, tti, json ;\n"
       "                           png,html,t42 par défaut.\n"},
      {"-h, --help", "Afficher cette aide.", "  -h, --help               Afficher cette aide.\n"},
      {"--out DOSSIER",
       "Le dossier (existant) où chaque capture crée son propre dossier, nommé par sa date et "
       "son heure (UTC).",
       "  --out DOSSIER            Le dossier (existant) où chaque capture crée son propre "
       "dossier,\n"
       "                           nommé par sa date et son heure (UTC).\n"},
      {"--an-option-longer-than-its-column", "Texte.",
       "  --an-option-longer-than-its-column Texte.\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(capture::HelpEntry(c.option, c.text), c.help) << c.option;
  EXPECT_NE(capture::HelpText().find(cases[0].help), std::string::npos)
      << "the --format entry is the help's own, to the byte";
}

}  // namespace
