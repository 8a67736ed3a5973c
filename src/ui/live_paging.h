#pragma once

#include <optional>
#include <set>

#include "cache/harvest_engine.h"
#include "decoder/live_view.h"

namespace ui {

// Paging in live viewing with what the program knows of the service besides the broadcast: the
// subpages and pages the page harvest has met, when it runs (`harvest` null otherwise).

// The subpages known of the page watched: those received whole, and those the harvest keeps.
std::set<int> KnownSubpages(const decoder::LiveView& live, const cache::HarvestEngine* harvest);

// The subpage after `from` (step 1) or before it (step -1) as the title counts them (with `from`
// among them), round from the last to the first; the first or the last without `from`. Nothing
// when none is known.
std::optional<int> StepSubpage(std::set<int> subcodes, std::optional<int> from, int step);

// The page after (step 1) or before (step -1) this one: once the harvest's map knows the service,
// the next page it carries; otherwise the next number. Both go round from 899 to 100.
int StepPage(int pageNumber, int step, const cache::HarvestEngine* harvest);

}  // namespace ui
