#include "cache/page_cache.h"

#include <algorithm>

namespace cache {
namespace {

constexpr int kRowBytes = 40;

bool SameText(const ChapterImage& a, const ChapterImage& b) {
  return std::equal(a.rows.begin() + kRowBytes, a.rows.end(), b.rows.begin() + kRowBytes);
}

}  // namespace

bool PageCache::Store(const PageKey& key, const ChapterImage& image, Time arrived) {
  auto [it, added] = pages_.try_emplace(key);
  CachedPage& page = it->second;
  page.lastReceived = arrived;
  if (added) {
    page.image = image;
    page.arrived = arrived;
    return true;
  }
  ++page.receptions;
  if (SameText(page.image, image)) return false;
  page.image = image;
  page.arrived = arrived;
  ++page.version;
  return true;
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

std::set<int> PageCache::Subcodes(int page) const {
  std::set<int> subcodes;
  for (auto it = pages_.lower_bound({page, 0}); it != pages_.end() && it->first.page == page; ++it)
    subcodes.insert(it->first.subcode);
  return subcodes;
}

}  // namespace cache
