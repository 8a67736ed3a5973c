#include "teletext/g3_set.h"

#include <string_view>

namespace teletext {
namespace {

// 0x20-0x7F. The smooth mosaics are in the Symbols for Legacy Computing block, which took them
// from this set; the whole triangles are geometric shapes, the strokes box drawing characters of
// the same weights. Where Unicode has no character of the set's shape, the nearest:
//   0x2E, 0x3E  bars a fifth of the width in from an edge: the one-eighth blocks 2 and 7
//   0x2F  alternate dots of the matrix lit: the medium shade
//   0x4D  a small filled disc: the bullet
//   0x6E, 0x6F, 0x7E, 0x7F  unassigned: spaces
constexpr std::u32string_view kG3 =
    U"\U0001FB3C\U0001FB3D\U0001FB3E\U0001FB3F\U0001FB40\u25E3\U0001FB41\U0001FB42"
    U"\U0001FB43\U0001FB44\U0001FB45\U0001FB46\U0001FB68\U0001FB69\U0001FB70\u2592"
    U"\U0001FB47\U0001FB48\U0001FB49\U0001FB4A\U0001FB4B\u25E2\U0001FB4C\U0001FB4D"
    U"\U0001FB4E\U0001FB4F\U0001FB50\U0001FB51\U0001FB6A\U0001FB6B\U0001FB75\u2588"
    U"\u2537\u252F\u251D\u2525\U0001FBA4\U0001FBA5\U0001FBA6\U0001FBA7"
    U"\U0001FBA0\U0001FBA1\U0001FBA2\U0001FBA3\u253F\u2022\u25CF\u25CB"
    U"\u2502\u2500\u250C\u2510\u2514\u2518\u251C\u2524"
    U"\u252C\u2534\u253C\u2B62\u2B60\u2B61\u2B63\u00A0"
    U"\U0001FB52\U0001FB53\U0001FB54\U0001FB55\U0001FB56\u25E5\U0001FB57\U0001FB58"
    U"\U0001FB59\U0001FB5A\U0001FB5B\U0001FB5C\U0001FB6C\U0001FB6D  "
    U"\U0001FB5D\U0001FB5E\U0001FB5F\U0001FB60\U0001FB61\u25E4\U0001FB62\U0001FB63"
    U"\U0001FB64\U0001FB65\U0001FB66\U0001FB67\U0001FB6E\U0001FB6F  ";
static_assert(kG3.size() == 96);

}  // namespace

char32_t G3Character(std::uint8_t code) {
  if (code < 0x20 || code > 0x7F) return U' ';
  return kG3[code - 0x20u];
}

}  // namespace teletext
