#include "ui/received_pages.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <map>

#include "teletext/national_sets.h"
#include "teletext/page_number.h"

namespace ui {
namespace {

constexpr int kRefreshInterval = 1000;

QString Ago(cache::Time elapsed) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
  if (seconds < 60) return QStringLiteral("il y a %1 s").arg(seconds);
  return QStringLiteral("il y a %1 min").arg(seconds / 60);
}

// The national set's name for the user.
QString SubsetLabel(teletext::NationalSubset subset) {
  using S = teletext::NationalSubset;
  switch (subset) {
    case S::kEnglish:
      return QStringLiteral("anglais");
    case S::kGerman:
      return QStringLiteral("allemand");
    case S::kSwedishFinnishHungarian:
      return QStringLiteral("suédois, finnois, hongrois");
    case S::kItalian:
      return QStringLiteral("italien");
    case S::kFrench:
      return QStringLiteral("français");
    case S::kPortugueseSpanish:
      return QStringLiteral("portugais, espagnol");
    case S::kCzechSlovak:
      return QStringLiteral("tchèque, slovaque");
    case S::kPolish:
      return QStringLiteral("polonais");
    case S::kTurkish:
      return QStringLiteral("turc");
    case S::kSerbianCroatianSlovenian:
      return QStringLiteral("serbe, croate, slovène");
    case S::kRomanian:
      return QStringLiteral("roumain");
    case S::kEstonian:
      return QStringLiteral("estonien");
    case S::kLettishLithuanian:
      return QStringLiteral("letton, lituanien");
  }
  return {};
}

// What the map knows of one page number, its subpages taken together.
struct PageLine {
  int subpages = 0;
  cache::Time lastSeen{};
  int nationalOption = 0;
};

}  // namespace

ReceivedPages::ReceivedPages(const cache::HarvestEngine& engine, Now now, teletext::Region region,
                             QWidget* parent)
    : QDialog(parent), engine_(engine), now_(std::move(now)), region_(region) {
  setObjectName(QStringLiteral("ReceivedPages"));
  setWindowTitle(QStringLiteral("Pages reçues"));
  table_ = new QTableWidget(0, 4, this);
  table_->setObjectName(QStringLiteral("PageList"));
  table_->setHorizontalHeaderLabels({QStringLiteral("Page"), QStringLiteral("Sous-pages"),
                                     QStringLiteral("Vue"), QStringLiteral("Jeu de caractères")});
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->horizontalHeader()->setStretchLastSection(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  resize(460, 420);
  connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    if (onShowPage) onShowPage(table_->item(row, 0)->data(Qt::UserRole).toInt());
  });
  refresh_ = new QTimer(this);
  refresh_->setInterval(kRefreshInterval);
  connect(refresh_, &QTimer::timeout, this, [this] { Refresh(); });
  refresh_->start();
  Refresh();
}

void ReceivedPages::Refresh() {
  std::map<int, PageLine> lines;
  for (const auto& [key, entry] : engine_.Map().Entries()) {
    PageLine& line = lines[key.page];
    ++line.subpages;
    if (entry.lastSeen >= line.lastSeen) {
      line.lastSeen = entry.lastSeen;
      line.nationalOption = entry.nationalOption;
    }
  }
  const cache::Time now = now_();
  table_->setRowCount(static_cast<int>(lines.size()));
  int row = 0;
  for (const auto& [page, line] : lines) {
    auto* number = new QTableWidgetItem(QString::fromStdString(teletext::PageName(page)));
    number->setData(Qt::UserRole, page);
    table_->setItem(row, 0, number);
    table_->setItem(row, 1, new QTableWidgetItem(QString::number(line.subpages)));
    table_->setItem(row, 2, new QTableWidgetItem(Ago(now - line.lastSeen)));
    table_->setItem(
        row, 3,
        new QTableWidgetItem(SubsetLabel(teletext::SubsetFor(line.nationalOption, region_))));
    ++row;
  }
}

}  // namespace ui
