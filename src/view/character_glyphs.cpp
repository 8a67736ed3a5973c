#include "view/character_glyphs.h"

#include <cstddef>

#include "teletext/latin_g2.h"

namespace view {
namespace {

// Marks drawn over (or under) a letter of the base set, in pixels: '#' lit. Small letters carry
// theirs in rows 0-1 above a clear row 2 (the ring, taller, sits on the letter), as the French
// letters of the base set do; capitals lose a row of their body to make room (see Squeezed).
// Marks below take rows 8-9.
enum class Mark {
  kGrave = 1,
  kAcute,
  kCircumflex,
  kTilde,
  kMacron,
  kBreve,
  kDotAbove,
  kDiaeresis,
  kDotBelow,
  kRing,
  kCedilla,
  kUnderline,
  kDoubleAcute,
  kOgonek,
  kCaron,
};

// `small` rows start at row 0 (or at row 8 below); `capital` rows go over a squeezed capital, a
// one-row mark at row 0 so that a clear row parts it from the letter.
struct MarkShape {
  std::array<std::string_view, 3> small;
  std::array<std::string_view, 2> capital;
  bool below = false;
};

constexpr MarkShape ShapeOf(Mark mark) {
  switch (mark) {
    case Mark::kAcute:
      return {{".......##...", ".....##....."}, {".......##...", ".....##....."}};
    case Mark::kGrave:
      return {{"...##.......", ".....##....."}, {"...##.......", ".....##....."}};
    case Mark::kCircumflex:
      return {{".....##.....", "...##..##..."}, {".....##.....", "...##..##..."}};
    case Mark::kDiaeresis:
      return {{"", "...##..##..."}, {"...##..##...", ""}};
    case Mark::kCaron:
      return {{"...##..##...", ".....##....."}, {"...##..##...", ".....##....."}};
    case Mark::kBreve:
      return {{"..##....##..", "...######..."}, {"..##....##..", "...######..."}};
    case Mark::kTilde:
      return {{"....###..##.", "...##..###.."}, {"....###..##.", "...##..###.."}};
    case Mark::kRing:
      return {{"....####....", "...##..##...", "....####...."}, {"....####....", "...##..##..."}};
    case Mark::kDotAbove:
      return {{"", ".....##....."}, {".....##.....", ""}};
    case Mark::kMacron:
      return {{"", "...######..."}, {"...######...", ""}};
    case Mark::kCedilla:
      return {{".....##.....", "...####....."}, {}, true};
    case Mark::kOgonek:
      return {{".......##...", ".......####."}, {}, true};
    case Mark::kDotBelow:
      return {{".....##.....", ""}, {}, true};
    case Mark::kUnderline:
      return {{"", ".##########."}, {}, true};
    case Mark::kDoubleAcute:
      return {{"....##..##..", "...##..##..."}, {"....##..##..", "...##..##..."}};
  }
  return {};
}

// A letter of the base set with a mark.
struct Composed {
  char32_t character;
  char base;
  Mark mark;
};

constexpr Composed kComposed[] = {
    {U'á', 'a', Mark::kAcute},      {U'à', 'a', Mark::kGrave},      {U'â', 'a', Mark::kCircumflex},
    {U'ä', 'a', Mark::kDiaeresis},  {U'å', 'a', Mark::kRing},       {U'ă', 'a', Mark::kBreve},
    {U'ą', 'a', Mark::kOgonek},     {U'ç', 'c', Mark::kCedilla},    {U'ć', 'c', Mark::kAcute},
    {U'č', 'c', Mark::kCaron},      {U'é', 'e', Mark::kAcute},      {U'è', 'e', Mark::kGrave},
    {U'ê', 'e', Mark::kCircumflex}, {U'ë', 'e', Mark::kDiaeresis},  {U'ě', 'e', Mark::kCaron},
    {U'ė', 'e', Mark::kDotAbove},   {U'ę', 'e', Mark::kOgonek},     {U'ğ', 'g', Mark::kBreve},
    {U'í', 'i', Mark::kAcute},      {U'ì', 'i', Mark::kGrave},      {U'î', 'i', Mark::kCircumflex},
    {U'ï', 'i', Mark::kDiaeresis},  {U'į', 'i', Mark::kOgonek},     {U'ń', 'n', Mark::kAcute},
    {U'ñ', 'n', Mark::kTilde},      {U'ó', 'o', Mark::kAcute},      {U'ò', 'o', Mark::kGrave},
    {U'ô', 'o', Mark::kCircumflex}, {U'ö', 'o', Mark::kDiaeresis},  {U'õ', 'o', Mark::kTilde},
    {U'ř', 'r', Mark::kCaron},      {U'ś', 's', Mark::kAcute},      {U'š', 's', Mark::kCaron},
    {U'ş', 's', Mark::kCedilla},    {U'ţ', 't', Mark::kCedilla},    {U'ú', 'u', Mark::kAcute},
    {U'ù', 'u', Mark::kGrave},      {U'û', 'u', Mark::kCircumflex}, {U'ü', 'u', Mark::kDiaeresis},
    {U'ů', 'u', Mark::kRing},       {U'ū', 'u', Mark::kMacron},     {U'ų', 'u', Mark::kOgonek},
    {U'ý', 'y', Mark::kAcute},      {U'ź', 'z', Mark::kAcute},      {U'ż', 'z', Mark::kDotAbove},
    {U'ž', 'z', Mark::kCaron},      {U'Â', 'A', Mark::kCircumflex}, {U'Ä', 'A', Mark::kDiaeresis},
    {U'Å', 'A', Mark::kRing},       {U'Ă', 'A', Mark::kBreve},      {U'Ç', 'C', Mark::kCedilla},
    {U'Ć', 'C', Mark::kAcute},      {U'Č', 'C', Mark::kCaron},      {U'É', 'E', Mark::kAcute},
    {U'Ë', 'E', Mark::kDiaeresis},  {U'Ğ', 'G', Mark::kBreve},      {U'Î', 'I', Mark::kCircumflex},
    {U'İ', 'I', Mark::kDotAbove},   {U'Ö', 'O', Mark::kDiaeresis},  {U'Õ', 'O', Mark::kTilde},
    {U'Ś', 'S', Mark::kAcute},      {U'Š', 'S', Mark::kCaron},      {U'Ş', 'S', Mark::kCedilla},
    {U'Ţ', 'T', Mark::kCedilla},    {U'Ü', 'U', Mark::kDiaeresis},  {U'Ž', 'Z', Mark::kCaron},
};

// Characters drawn whole, on the 5 x 10 grid of the base set (each dot two pixels wide).
constexpr DrawnCharacter kDrawn[] = {
    {U'$',
     {".....", "..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#..", ".....", "....."}},
    {U'@',
     {".....", ".###.", "#...#", "#.###", "#.#.#", "#.###", "#....", ".###.", ".....", "....."}},
    {U'^',
     {".....", "..#..", ".#.#.", "#...#", ".....", ".....", ".....", ".....", ".....", "....."}},
    {U'_',
     {".....", ".....", ".....", ".....", ".....", ".....", ".....", ".....", "#####", "....."}},
    {U'£',
     {".....", "..##.", ".#..#", ".#...", "####.", ".#...", ".#...", "#####", ".....", "....."}},
    {U'¤',
     {".....", ".....", "#...#", ".###.", ".#.#.", ".###.", "#...#", ".....", ".....", "....."}},
    {U'§',
     {".....", ".###.", "#....", ".###.", "#...#", ".###.", "....#", ".###.", ".....", "....."}},
    {U'°',
     {".....", ".###.", ".#.#.", ".###.", ".....", ".....", ".....", ".....", ".....", "....."}},
    {U'¡',
     {".....", ".....", ".....", "..#..", ".....", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {U'¿',
     {".....", ".....", ".....", "..#..", ".....", "..#..", ".#...", "#....", "#...#", ".###."}},
    {U'½',
     {".#...", "##...", ".#...", ".#...", ".....", "..##.", "....#", "...#.", "..#..", "..###"}},
    {U'¼',
     {".#...", "##...", ".#...", ".#...", ".....", "..#.#", "..#.#", "..###", "....#", "....#"}},
    {U'¾',
     {"###..", ".##..", "..#..", "###..", ".....", "..#.#", "..#.#", "..###", "....#", "....#"}},
    {U'÷',
     {".....", ".....", "..#..", ".....", "#####", ".....", "..#..", ".....", ".....", "....."}},
    {U'ß',
     {".....", ".##..", "#..#.", "#..#.", "#.#..", "#..#.", "#...#", "#.##.", ".....", "....."}},
    {U'ı',
     {".....", ".....", ".....", ".##..", "..#..", "..#..", "..#..", ".###.", ".....", "....."}},
    {U'ť',
     {".....", ".#..#", ".#.#.", "####.", ".#...", ".#...", ".#...", "..##.", ".....", "....."}},
    {U'Đ',
     {".....", ".###.", ".#..#", ".#..#", "###.#", ".#..#", ".#..#", ".###.", ".....", "....."}},
    {U'đ',
     {".....", "....#", "..###", ".####", "#...#", "#...#", "#...#", ".####", ".....", "....."}},
    {U'Ł',
     {".....", ".#...", ".#...", ".##..", "##...", ".#...", ".#...", ".####", ".....", "....."}},
    {U'ł',
     {".....", ".##..", "..#..", "..##.", ".##..", "..#..", "..#..", ".###.", ".....", "....."}},
    {U'Ƶ',
     {".....", "#####", "....#", "...#.", ".###.", ".#...", "#....", "#####", ".....", "....."}},
    {U'←',
     {".....", ".....", "..#..", ".#...", "#####", ".#...", "..#..", ".....", ".....", "....."}},
    {U'→',
     {".....", ".....", "..#..", "...#.", "#####", "...#.", "..#..", ".....", ".....", "....."}},
    {U'↑',
     {".....", "..#..", ".###.", "#.#.#", "..#..", "..#..", "..#..", "..#..", ".....", "....."}},
    {U'—',
     {".....", ".....", ".....", ".....", "#####", ".....", ".....", ".....", ".....", "....."}},
    {U'‖',
     {".....", ".#.#.", ".#.#.", ".#.#.", ".#.#.", ".#.#.", ".#.#.", ".#.#.", ".#.#.", "....."}},
    {U'₺',
     {".....", "###..", ".#.#.", ".#.#.", ".#.#.", ".#.#.", ".#.#.", ".#.##", ".....", "....."}},
};

// The hash sign of the base set stands at 0x5F, where the French subset puts it.
constexpr std::uint8_t kBaseHash = 0x5F;

std::uint16_t PixelRow(std::string_view pixels) {
  std::uint16_t row = 0;
  for (std::size_t x = 0; x < pixels.size(); ++x)
    if (pixels[x] == '#') row |= static_cast<std::uint16_t>(1u << x);
  return row;
}

std::uint16_t DotRow(std::string_view dots) {
  std::uint16_t row = 0;
  for (std::size_t dot = 0; dot < dots.size(); ++dot)
    if (dots[dot] == '#') row |= static_cast<std::uint16_t>(3u << (1 + 2 * dot));
  return row;
}

// A tall character's body (rows 1-7) in rows 2-7: one row goes, the first that repeats the one
// below it, so straight strokes get shorter and curves keep their shape; failing that, the second
// row. The A is rounded at the top instead, as its point would run into the mark above it.
Glyph Squeezed(const Glyph& letter, std::uint8_t code) {
  if (code == 'A') {
    constexpr std::string_view kRoundA[] = {".###.", "#...#", "#...#", "#####", "#...#", "#...#"};
    Glyph body{};
    for (int y = 0; y < 6; ++y) body[y + 2] = DotRow(kRoundA[y]);
    return body;
  }
  int dropped = 2;
  for (int y = 1; y < 7; ++y) {
    if (letter[y] != 0 && letter[y] == letter[y + 1]) {
      dropped = y;
      break;
    }
  }
  Glyph body{};
  int out = 2;
  for (int y = 1; y <= 7; ++y)
    if (y != dropped) body[out++] = letter[y];
  body[8] = letter[8];
  body[9] = letter[9];
  return body;
}

// Capitals, digits and small letters with an ascender reach row 1 or 2; the dots of i and j give
// way to the mark instead.
bool IsTall(const Glyph& letter, std::uint8_t code) {
  return (code >= 'A' && code <= 'Z') ||
         ((letter[1] | letter[2]) != 0 && code != 'i' && code != 'j');
}

Glyph Compose(const Glyph& letter, std::uint8_t code, Mark mark) {
  const MarkShape shape = ShapeOf(mark);
  // A letter with a descender has no room below: its mark goes above, as a ģ carries its comma.
  if (shape.below && (letter[8] | letter[9]) == 0) {
    Glyph glyph = letter;
    glyph[8] |= PixelRow(shape.small[0]);
    glyph[9] |= PixelRow(shape.small[1]);
    return glyph;
  }
  if (IsTall(letter, code)) {
    Glyph glyph = Squeezed(letter, code);
    glyph[0] |= PixelRow(shape.capital[0]);
    glyph[1] |= PixelRow(shape.capital[1]);
    return glyph;
  }
  // A small letter keeps its body and descender; its own dot, if any, gives way to the mark.
  Glyph glyph{};
  for (int y = 3; y < kCellHeight; ++y) glyph[y] = letter[y];
  for (std::size_t y = 0; y < shape.small.size(); ++y) glyph[y] |= PixelRow(shape.small[y]);
  return glyph;
}

Glyph Compose(char base, Mark mark) {
  const auto code = static_cast<std::uint8_t>(base);
  return Compose(GlyphFor(code), code, mark);
}

}  // namespace

Glyph DotGlyph(const DotRows& rows) {
  Glyph glyph{};
  for (int y = 0; y < kCellHeight; ++y) glyph[y] = DotRow(rows[y]);
  return glyph;
}

Glyph MarkedGlyph(const Glyph& letter, std::uint8_t code, int mark) {
  if (mark < 1 || mark > teletext::kDiacriticalMarks) return letter;
  return Compose(letter, code, static_cast<Mark>(mark));
}

Glyph MarkGlyph(int mark) {
  if (mark < 1 || mark > teletext::kDiacriticalMarks) return Glyph{};
  const MarkShape shape = ShapeOf(static_cast<Mark>(mark));
  Glyph glyph{};
  // A mark below takes the cell's last two rows: its shape has no third.
  const std::size_t top = shape.below ? kCellHeight - 2 : 0;
  for (std::size_t y = 0; y < shape.small.size() && top + y < kCellHeight; ++y)
    glyph[top + y] |= PixelRow(shape.small[y]);
  return glyph;
}

Glyph CharacterGlyph(char32_t character) {
  if (character == U'#') return GlyphFor(kBaseHash);
  for (const Composed& c : kComposed)
    if (c.character == character) return Compose(c.base, c.mark);
  for (const DrawnCharacter& d : kDrawn)
    if (d.character == character) return DotGlyph(d.rows);
  return Glyph{};
}

}  // namespace view
