#include "chip/bus_faults.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;

TEST(BusFaults, ReadsEveryKindOfFault) {
  const chip::ParsedBusFaults parsed =
      chip::ParseBusFaults("nack=0.05,busy=0.2,corrupt=0.001,unplug=30+10,stretch=200,seed=42");
  ASSERT_TRUE(parsed.faults) << parsed.error;
  const chip::BusFaults& f = *parsed.faults;
  EXPECT_EQ(f.nack, 0.05);
  EXPECT_EQ(f.busy, 0.2);
  EXPECT_EQ(f.corrupt, 0.001);
  EXPECT_EQ(f.unplugAfter, milliseconds(30'000));
  EXPECT_EQ(f.unplugFor, milliseconds(10'000));
  EXPECT_EQ(f.stretch, milliseconds(200));
  EXPECT_EQ(f.seed, 42u);
  EXPECT_EQ(chip::DescribeBusFaults(f),
            "nack=0.05,busy=0.2,corrupt=0.001,unplug=30+10,stretch=200,seed=42");
}

TEST(BusFaults, GoodListsReadBackAsTheyWereMeant) {
  struct Case {
    std::string_view list;
    std::string_view described;
  };
  for (const Case& c :
       {Case{"nack=1", "nack=1"}, Case{"busy=0", "aucune"}, Case{"unplug=0+0.5", "unplug=0+0.5"},
        Case{"unplug=1.25+3", "unplug=1.25+3"}, Case{"stretch=0,corrupt=1e-3", "corrupt=0.001"},
        Case{"seed=0", "seed=0"}}) {
    const chip::ParsedBusFaults parsed = chip::ParseBusFaults(c.list);
    ASSERT_TRUE(parsed.faults) << c.list << ": " << parsed.error;
    EXPECT_EQ(chip::DescribeBusFaults(*parsed.faults), c.described) << c.list;
  }
}

TEST(BusFaults, BadItemIsNamedInTheMessage) {
  struct Case {
    std::string_view list;
    std::string_view named;  // the message quotes this
  };
  for (const Case& c : {
           Case{"", "aucune panne donnée"},
           Case{"nack=0.1,,busy=0.2", "élément vide dans « nack=0.1,,busy=0.2 »"},
           Case{"nack=0.1,", "élément vide"},
           Case{"nack", "« nack » : valeur manquante"},
           Case{"nack=", "« nack= » : nack attend une probabilité"},
           Case{"nack=1.5", "« nack=1.5 »"},
           Case{"busy=-0.1", "« busy=-0.1 »"},
           Case{"corrupt=nan", "« corrupt=nan »"},
           Case{"corrupt=0.1x", "« corrupt=0.1x »"},
           Case{"noise=0.1", "« noise=0.1 » : panne inconnue"},
           Case{"NACK=0.1", "« NACK=0.1 » : panne inconnue"},
           Case{"unplug=30", "« unplug=30 » : unplug attend A+B"},
           Case{"unplug=30+0", "« unplug=30+0 »"},
           Case{"unplug=-1+5", "« unplug=-1+5 »"},
           Case{"unplug=+5", "« unplug=+5 »"},
           Case{"stretch=1.5", "« stretch=1.5 » : stretch attend des millisecondes"},
           Case{"stretch=999999", "« stretch=999999 »"},
           Case{"seed=-1", "« seed=-1 »"},
           Case{"nack=0.1,busy=0.1,nack=0.2", "« nack=0.2 » : nack figure deux fois"},
       }) {
    const chip::ParsedBusFaults parsed = chip::ParseBusFaults(c.list);
    EXPECT_FALSE(parsed.faults) << c.list;
    EXPECT_NE(parsed.error.find(c.named), std::string::npos) << c.list << ": " << parsed.error;
  }
}

}  // namespace
