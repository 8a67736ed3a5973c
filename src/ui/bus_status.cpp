#include "ui/bus_status.h"

#include <QLabel>
#include <QString>

namespace ui {
namespace {

const QString kBusFailure = QStringLiteral("Bus I2C en échec");
const QString kBusFailureDetail = QStringLiteral(
    "Un échange avec le décodeur n'a pas abouti : rien n'en a été gardé. Le programme "
    "continue et réessaie de lui-même ; « A propos... » compte les échecs.");

}  // namespace

void BusStatus::Note(bool failed) {
  if (failed == said_) return;
  said_ = failed;
  line_.setText(failed ? kBusFailure : QString());
  line_.setToolTip(failed ? kBusFailureDetail : QString());
}

}  // namespace ui
