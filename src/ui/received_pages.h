#pragma once

#include <QDialog>
#include <functional>
#include <map>

#include "cache/harvest_engine.h"
#include "teletext/national_region.h"

namespace broadcast {
class PageDecoder;
}

class QTableWidget;
class QTimer;

namespace ui {

// What a map of the service knows of one page number, its subpages taken together.
struct ListedPage {
  int subpages = 0;
  cache::Time age{};  // since it was last seen
  int nationalOption = 0;
};
// Every page of a map (0x100-0x8FF), as it is now.
using PageListing = std::function<std::map<int, ListedPage>()>;

// The map the page harvest has built, its ages on the window's clock.
PageListing HarvestListing(const cache::HarvestEngine& engine, std::function<cache::Time()> now);
// The map of the full page decoder, which outlives the listing: its ages are told from the
// latest transmission it has received.
PageListing BroadcastListing(const broadcast::PageDecoder& decoder);

// "Pages reçues": a map of the service, one line per page (its subpages seen, when last seen, its
// national set), refreshed every second while open. A double-click asks the window to show that
// page.
class ReceivedPages : public QDialog {
  Q_OBJECT

 public:
  ReceivedPages(PageListing listing, teletext::Region region, QWidget* parent = nullptr);

  // Called with the page (its hexadecimal-digit number, 0x100-0x8FF) of the line double-clicked.
  std::function<void(int page)> onShowPage;

  // Rebuilds the list from the map as it is now.
  void Refresh();
  QTableWidget* Table() const { return table_; }

 private:
  PageListing listing_;
  teletext::Region region_;
  QTableWidget* table_;
  QTimer* refresh_;
};

}  // namespace ui
