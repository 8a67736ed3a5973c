#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <map>
#include <string>

#include "cache/harvest_engine.h"
#include "teletext/national_region.h"

namespace broadcast {
class PageDecoder;
}

class QLabel;
class QTableWidget;
class QTimer;

namespace ui {

// What a map of the service knows of one page number, its subpages taken together.
struct ListedPage {
  int subpages = 0;
  cache::Time age{};  // since it was last seen
  int nationalOption = 0;
  std::string title;  // UTF-8, of the subpage seen last; empty when not known
};
// A map of the service as it is now: every page (0x100-0x8FF), and how sure the map is, for the
// user.
struct MapListing {
  std::map<int, ListedPage> pages;
  QString certainty;
};
using PageListing = std::function<MapListing()>;

// The map the page harvest has built, its ages and how sure it is on the window's clock.
PageListing HarvestListing(const cache::HarvestEngine& engine, std::function<cache::Time()> now);
// The map of the full page decoder, which outlives the listing: its ages are told from the
// latest transmission it has received. It reads every packet received, so it misses no page.
PageListing BroadcastListing(const broadcast::PageDecoder& decoder);

// "Pages reçues": a map of the service, one line per page (its subpages seen, when last seen, its
// national set) and a line under them saying how sure the map is, refreshed every second while
// open. A double-click asks the window to show that page.
class ReceivedPages : public QDialog {
  Q_OBJECT

 public:
  ReceivedPages(PageListing listing, teletext::Region region, QWidget* parent = nullptr);

  // Called with the page (its hexadecimal-digit number, 0x100-0x8FF) of the line double-clicked.
  std::function<void(int page)> onShowPage;

  // Rebuilds the list from the map as it is now.
  void Refresh();
  QTableWidget* Table() const { return table_; }
  QLabel* Certainty() const { return certainty_; }

 private:
  PageListing listing_;
  teletext::Region region_;
  QTableWidget* table_;
  QLabel* certainty_;
  QTimer* refresh_;
};

}  // namespace ui
