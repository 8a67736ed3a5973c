#include "teletext/latin_g2.h"

#include <array>
#include <string_view>

namespace teletext {
namespace {

// 0x20-0x7F. Column 4 holds the marks' spacing forms; the dot below has none, a full stop stands
// in for it.
constexpr std::u32string_view kLatinG2 =
    U"\u00A0¡¢£$¥#§¤‘“«←↑→↓"
    U"°±²³×µ¶·÷’”»¼½¾¿"
    U" ˋˊˆ˜ˉ˘˙¨.˚ˏˍ˝˛ˇ"
    U"—¹®©™♪₠‰ɑ   ⅛⅜⅝⅞"
    U"ΩÆĐªĦ ĲĿŁØŒºÞŦŊŉ"
    U"ĸæđðħıĳŀłøœßþŧŋ■";
static_assert(kLatinG2.size() == 96);

constexpr std::array<char32_t, kDiacriticalMarks> kCombining = {
    0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307, 0x0308,
    0x0323, 0x030A, 0x0327, 0x0332, 0x030B, 0x0328, 0x030C};

// For each mark, the letters Unicode precomposes with it and the precomposed characters, in the
// same order.
struct Precomposed {
  std::u32string_view bases;
  std::u32string_view composed;
};
constexpr std::array<Precomposed, kDiacriticalMarks> kPrecomposed = {{
    {U"AEINOUWYaeinouwy", U"ÀÈÌǸÒÙẀỲàèìǹòùẁỳ"},
    {U"ACEGIKLMNOPRSUWYZacegiklmnoprsuwyz", U"ÁĆÉǴÍḰĹḾŃÓṔŔŚÚẂÝŹáćéǵíḱĺḿńóṕŕśúẃýź"},
    {U"ACEGHIJOSUWYZaceghijosuwyz", U"ÂĈÊĜĤÎĴÔŜÛŴŶẐâĉêĝĥîĵôŝûŵŷẑ"},
    {U"AEINOUVYaeinouvy", U"ÃẼĨÑÕŨṼỸãẽĩñõũṽỹ"},
    {U"AEGIOUYaegiouy", U"ĀĒḠĪŌŪȲāēḡīōūȳ"},
    {U"AEGIOUaegiou", U"ĂĔĞĬŎŬăĕğĭŏŭ"},
    {U"ABCDEFGHIMNOPRSTWXYZabcdefghmnoprstwxyz", U"ȦḂĊḊĖḞĠḢİṀṄȮṖṘṠṪẆẊẎŻȧḃċḋėḟġḣṁṅȯṗṙṡṫẇẋẏż"},
    {U"AEHIOUWXYaehiotuwxy", U"ÄËḦÏÖÜẄẌŸäëḧïöẗüẅẍÿ"},
    {U"ABDEHIKLMNORSTUVWYZabdehiklmnorstuvwyz", U"ẠḄḌẸḤỊḲḶṂṆỌṚṢṬỤṾẈỴẒạḅḍẹḥịḳḷṃṇọṛṣṭụṿẉỵẓ"},
    {U"AUauwy", U"ÅŮåůẘẙ"},
    {U"CDEGHKLNRSTcdeghklnrst", U"ÇḐȨĢḨĶĻŅŖŞŢçḑȩģḩķļņŗşţ"},
    {U"", U""},
    {U"OUou", U"ŐŰőű"},
    {U"AEIOUaeiou", U"ĄĘĮǪŲąęįǫų"},
    {U"ACDEGHIKLNORSTUZacdeghijklnorstuz", U"ǍČĎĚǦȞǏǨĽŇǑŘŠŤǓŽǎčďěǧȟǐǰǩľňǒřšťǔž"},
}};

}  // namespace

char32_t LatinG2Character(std::uint8_t code) {
  if (code < 0x20 || code > 0x7F) return U' ';
  return kLatinG2[code - 0x20u];
}

char32_t BareLatinG0Character(std::uint8_t code) {
  if (code < 0x20 || code > 0x7F) return U' ';
  switch (code) {
    case 0x24:
      return U'¤';
    case 0x7C:
      return U'¦';
    case 0x7F:
      return U'■';
    default:
      return code;
  }
}

char32_t CombiningMark(int mark) {
  return mark >= 1 && mark <= kDiacriticalMarks ? kCombining[static_cast<std::size_t>(mark - 1)]
                                                : 0;
}

std::u32string Compose(char32_t base, int mark) {
  const char32_t combining = CombiningMark(mark);
  if (combining == 0) return std::u32string(1, base);
  const Precomposed& table = kPrecomposed[static_cast<std::size_t>(mark - 1)];
  const std::size_t found = table.bases.find(base);
  if (found != std::u32string_view::npos) return std::u32string(1, table.composed[found]);
  return std::u32string{base, combining};
}

}  // namespace teletext
