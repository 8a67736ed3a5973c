#include "cache/page_cache.h"

namespace cache {

bool PageCache::Store(const PageKey& key, const ChapterImage& image, Time arrived,
                      bool rowsFromEarlier) {
  auto [it, added] = pages_.try_emplace(key);
  CachedPage& page = it->second;
  page.lastReceived = arrived;
  page.rowsFromEarlier = rowsFromEarlier;
  bool changed = true;
  if (added) {
    merges_.insert_or_assign(key, ReceptionMerge(image));
    page.arrived = arrived;
  } else {
    ++page.receptions;
    changed = merges_.at(key).Add(image) == ReceptionMerge::Outcome::kNewVersion;
    if (changed) {
      page.arrived = arrived;
      ++page.version;
    }
  }
  const ReceptionMerge& merge = merges_.at(key);
  page.image = merge.Merged();
  correctedBytes_ += merge.CorrectedInLatest();
  return changed;
}

const CachedPage* PageCache::Find(const PageKey& key) const {
  const auto it = pages_.find(key);
  return it == pages_.end() ? nullptr : &it->second;
}

const CachedPage* PageCache::Latest(int page) const {
  const CachedPage* latest = nullptr;
  for (auto it = pages_.lower_bound({page, 0}); it != pages_.end() && it->first.page == page; ++it)
    if (!latest || it->second.arrived > latest->arrived) latest = &it->second;
  return latest;
}

const ChapterImage* PageCache::LatestReception(const PageKey& key) const {
  const auto it = merges_.find(key);
  return it == merges_.end() ? nullptr : &it->second.Latest();
}

std::set<int> PageCache::Subcodes(int page) const {
  std::set<int> subcodes;
  for (auto it = pages_.lower_bound({page, 0}); it != pages_.end() && it->first.page == page; ++it)
    subcodes.insert(it->first.subcode);
  return subcodes;
}

}  // namespace cache
