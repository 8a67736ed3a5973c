#include "cli/shared_options.h"

#include <charconv>
#include <utility>

#include "chip/bus_faults.h"

namespace cli {

Option HelpOption() {
  return {"help", 'h', "", "Afficher cette aide.", {}};
}

Option VersionOption() {
  return {"version", 'v', "", "Afficher la version du programme.", {}};
}

Option SourceOption() {
  return {"source",
          0,
          "FICHIER",
          "Alimenter le décodeur émulé par un enregistrement (fichier T42,\n.ts ou .m2ts DVB, "
          "FICHIER.ts:PID pour un autre flux télétexte) ou\npar des pages TTI (un fichier ou un "
          "dossier).",
          {}};
}

Option BusOption() {
  return {"bus",
          0,
          "ADAPTATEUR",
          "Utiliser le vrai décodeur, sur l'adaptateur I2C Linux /dev/i2c-N\n(N ou un chemin).",
          {}};
}

Option FaultsOption() {
  return {"faults", 0, "LISTE",
          "Simuler des pannes sur le bus du décodeur émulé. LISTE : nack=P, busy=P, corrupt=P (P "
          "de 0 à 1), unplug=A+B (le décodeur répond A secondes, puis se tait B secondes, et ainsi "
          "de suite), stretch=MS, seed=N, séparés par des virgules.",
          [](const std::string& value) {
            const chip::ParsedBusFaults list = chip::ParseBusFaults(value);
            return list.faults ? std::string() : "--faults : " + list.error + ".";
          }};
}

std::optional<int> WholeNumber(const std::string& text, int least, int most) {
  int number = 0;
  const char* end = text.data() + text.size();
  const auto [rest, failure] = std::from_chars(text.data(), end, number);
  if (failure != std::errc() || rest != end || text.empty() || number < least || number > most)
    return std::nullopt;
  return number;
}

ValueCheck WholeNumberCheck(int least, int most, std::string refusal) {
  return [least, most, refusal = std::move(refusal)](const std::string& value) {
    return WholeNumber(value, least, most) ? std::string() : refusal;
  };
}

}  // namespace cli
