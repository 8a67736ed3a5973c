#pragma once

#include <QDialog>
#include <functional>

#include "cache/harvest_engine.h"
#include "teletext/national_region.h"

class QTableWidget;
class QTimer;

namespace ui {

// "Pages reçues": the service map the page harvest has built, one line per page (its subpages
// seen, when last seen, its national set), refreshed every second while open. A double-click
// asks the window to show that page from the cache.
class ReceivedPages : public QDialog {
  Q_OBJECT

 public:
  using Now = std::function<cache::Time()>;

  ReceivedPages(const cache::HarvestEngine& engine, Now now, teletext::Region region,
                QWidget* parent = nullptr);

  // Called with the page (its hexadecimal-digit number, 0x100-0x8FF) of the line double-clicked.
  std::function<void(int page)> onShowPage;

  // Rebuilds the list from the map as it is now.
  void Refresh();
  QTableWidget* Table() const { return table_; }

 private:
  const cache::HarvestEngine& engine_;
  Now now_;
  teletext::Region region_;
  QTableWidget* table_;
  QTimer* refresh_;
};

}  // namespace ui
