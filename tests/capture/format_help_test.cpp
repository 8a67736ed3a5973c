// The --format entry of the help is made from the table of export formats, and must read as the
// help always has.
#include <gtest/gtest.h>

#include <string>

#include "capture/capture_options.h"

namespace {

TEST(FormatHelp, ListsTheTableOfFormatsAsTheHelpAlwaysHas) {
  EXPECT_NE(capture::HelpText().find(
                "  --format LISTE           Les formats, séparés par des virgules, parmi btx (960 "
                "octets,\n"
                "                           comme « Sauver »), png, html, txt (UTF-8), t42, tti, "
                "json ;\n"
                "                           png,html,t42 par défaut.\n"),
            std::string::npos);
}

}  // namespace
