#include "ui/live_paging.h"

#include <iterator>

#include "decoder/subpage_counter.h"
#include "page/page_state.h"
#include "teletext/page_number.h"

namespace ui {

std::set<int> KnownSubpages(const decoder::LiveView& live, const cache::HarvestEngine* harvest) {
  std::set<int> known = live.SubpagesReceived();
  if (harvest) known.merge(harvest->Cache().Subcodes(teletext::HeaderPage(live.PageNumber())));
  return known;
}

std::optional<int> StepSubpage(std::set<int> subcodes, std::optional<int> from, int step) {
  if (from) subcodes.insert(*from);
  const std::set<int> known = decoder::CountedSubpages(subcodes);
  if (known.empty()) return std::nullopt;
  auto at = from ? known.find(*from) : known.end();
  if (at == known.end()) return step > 0 ? *known.begin() : *std::prev(known.end());
  if (step > 0) return std::next(at) == known.end() ? *known.begin() : *std::next(at);
  return at == known.begin() ? *std::prev(known.end()) : *std::prev(at);
}

int StepPage(int pageNumber, int step, const cache::HarvestEngine* harvest) {
  if (harvest && harvest->KnowsService()) {
    const std::optional<int> carried =
        harvest->Map().NeighbourPage(teletext::HeaderPage(pageNumber), step);
    if (const std::optional<int> decimal = carried ? teletext::DecimalPage(*carried) : carried)
      return *decimal;
  }
  const int span = page::kLastPage - page::kFirstPage + 1;
  return page::kFirstPage + (pageNumber - page::kFirstPage + step + span) % span;
}

}  // namespace ui
