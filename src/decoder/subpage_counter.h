#pragma once

#include <set>
#include <string>

namespace decoder {

// The subpages of a page as a television counts them: those known (received, or kept by the page
// harvest) and, since a carousel numbers its subpages from 1 (subcodes 0001-0079, decimal digits
// in the header's hexadecimal ones: 0x0012 is the twelfth), every number up to the highest known.
// Subcodes S4 S3 S2 S1 in the header's form.
std::set<int> CountedSubpages(const std::set<int>& known);

// The counter a television shows beside the page number, "2/3": this subpage's number of the
// counted subpages of those known, the shown one among them, so never "5/1". A subcode that
// numbers nothing (a time code, 3F7F) goes by its rank. Empty for a page without subpages: a
// lone subcode that numbers nothing.
std::string SubpageCounter(int shown, std::set<int> known);

}  // namespace decoder
