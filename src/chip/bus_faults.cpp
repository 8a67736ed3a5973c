#include "chip/bus_faults.h"

#include <charconv>
#include <cmath>
#include <set>
#include <system_error>

namespace chip {
namespace {

using std::chrono::milliseconds;

constexpr std::string_view kKnown = "nack, busy, corrupt, unplug, stretch, seed";
// Far past the adapter's timeout: a longer hold would fail the same way.
constexpr long long kLongestStretchMs = 60'000;
// A day: longer periods are no test of anything.
constexpr double kLongestUnplugSeconds = 86'400;

template <typename Number>
std::optional<Number> ReadNumber(std::string_view text) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<double> ReadProbability(std::string_view text) {
  const std::optional<double> value = ReadNumber<double>(text);
  if (!value || !(*value >= 0 && *value <= 1)) return std::nullopt;
  return value;
}

std::optional<milliseconds> ReadSeconds(std::string_view text, bool zeroAllowed) {
  const std::optional<double> value = ReadNumber<double>(text);
  if (!value || !std::isfinite(*value) || *value < 0 || *value > kLongestUnplugSeconds ||
      (!zeroAllowed && *value == 0))
    return std::nullopt;
  return milliseconds(std::llround(*value * 1000));
}

// User text in a message, set apart as the program's other French messages do.
std::string Quoted(std::string_view text) {
  return std::string("« ").append(text).append(" »");
}

// Reads one name=value item into faults; an error message when it cannot.
std::string ReadItem(std::string_view item, BusFaults& faults) {
  const std::string quoted = Quoted(item) + " : ";
  const std::size_t equals = item.find('=');
  const std::string_view name = item.substr(0, equals);
  if (name != "nack" && name != "busy" && name != "corrupt" && name != "unplug" &&
      name != "stretch" && name != "seed")
    return quoted + "panne inconnue (connues : " + std::string(kKnown) + ")";
  if (equals == std::string_view::npos)
    return quoted + "valeur manquante (" + std::string(name) + "=VALEUR)";
  const std::string_view value = item.substr(equals + 1);

  if (name == "nack" || name == "busy" || name == "corrupt") {
    const std::optional<double> p = ReadProbability(value);
    if (!p) return quoted + std::string(name) + " attend une probabilité de 0 à 1";
    (name == "nack" ? faults.nack : name == "busy" ? faults.busy : faults.corrupt) = *p;
  } else if (name == "unplug") {
    const std::size_t plus = value.find('+');
    const auto after = ReadSeconds(value.substr(0, plus), true);
    const auto away =
        plus == std::string_view::npos ? std::nullopt : ReadSeconds(value.substr(plus + 1), false);
    if (!after || !away)
      return quoted +
             "unplug attend A+B : le décodeur répond A secondes, puis se tait B secondes (B plus "
             "grand que 0)";
    faults.unplugAfter = *after;
    faults.unplugFor = *away;
  } else if (name == "stretch") {
    const std::optional<long long> ms = ReadNumber<long long>(value);
    if (!ms || *ms < 0 || *ms > kLongestStretchMs)
      return quoted + "stretch attend des millisecondes de 0 à " +
             std::to_string(kLongestStretchMs);
    faults.stretch = milliseconds(*ms);
  } else {
    const std::optional<std::uint32_t> seed = ReadNumber<std::uint32_t>(value);
    if (!seed) return quoted + "seed attend un nombre entier de 0 à 4294967295";
    faults.seed = *seed;
  }
  return {};
}

std::string Number(double value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string("?");
}

std::string Seconds(milliseconds value) {
  return Number(static_cast<double>(value.count()) / 1000);
}

}  // namespace

ParsedBusFaults ParseBusFaults(std::string_view list) {
  ParsedBusFaults parsed;
  if (list.empty()) {
    parsed.error = "aucune panne donnée (connues : " + std::string(kKnown) + ")";
    return parsed;
  }
  BusFaults faults;
  std::set<std::string, std::less<>> seen;
  std::size_t begin = 0;
  while (true) {
    const std::size_t comma = list.find(',', begin);
    const std::string_view item = list.substr(begin, comma - begin);
    if (item.empty()) {
      parsed.error = std::string("élément vide dans ").append(Quoted(list));
      return parsed;
    }
    parsed.error = ReadItem(item, faults);
    if (!parsed.error.empty()) return parsed;
    const std::string name(item.substr(0, item.find('=')));
    if (!seen.insert(name).second) {
      parsed.error = Quoted(item) + " : " + name + " figure deux fois";
      return parsed;
    }
    if (comma == std::string_view::npos) break;
    begin = comma + 1;
  }
  parsed.faults = faults;
  return parsed;
}

std::string DescribeBusFaults(const BusFaults& faults) {
  std::string text;
  auto add = [&text](const std::string& item) { text += (text.empty() ? "" : ",") + item; };
  if (faults.nack > 0) add("nack=" + Number(faults.nack));
  if (faults.busy > 0) add("busy=" + Number(faults.busy));
  if (faults.corrupt > 0) add("corrupt=" + Number(faults.corrupt));
  if (faults.unplugFor.count() > 0)
    add("unplug=" + Seconds(faults.unplugAfter) + "+" + Seconds(faults.unplugFor));
  if (faults.stretch.count() > 0) add("stretch=" + std::to_string(faults.stretch.count()));
  if (faults.seed) add("seed=" + std::to_string(*faults.seed));
  return text.empty() ? "aucune" : text;
}

}  // namespace chip
