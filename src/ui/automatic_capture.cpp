#include "ui/automatic_capture.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <utility>

#include "ui/bus_status.h"
#include "ui/dialogs.h"
#include "ui/page_box.h"

namespace ui {
namespace {

constexpr int kPollInterval = 5000;

// "1 page enregistrée", "3 pages enregistrées", "0 sautée".
QString CountOf(int count, const char* one, const char* many) {
  return QString::number(count) + u' ' + QString::fromUtf8(count > 1 ? many : one);
}

}  // namespace

AutomaticCapture::AutomaticCapture(decoder::Decoder& decoder, const page::PageState& state,
                                   const Controls& controls, BusStatus& bus, Dialogs& dialogs,
                                   QWidget& window, std::function<void(const QString&)> sayNote)
    : capture_(decoder, state),
      controls_(controls),
      bus_(bus),
      dialogs_(dialogs),
      window_(window),
      sayNote_(std::move(sayNote)),
      timer_(new QTimer(&window)) {
  timer_->setObjectName(QStringLiteral("Timer1"));
  timer_->setInterval(kPollInterval);
}

bool AutomaticCapture::OwnsChip() const {
  return timer_->isActive();
}

void AutomaticCapture::Start() {
  controls_.pageBox.SetValue(controls_.firstPage.Value());
  // A start page whose request failed is asked again by the first poll.
  bus_.Note(!capture_.Start(controls_.pageBox.Value(), controls_.lastPage.Value(),
                            QFile::encodeName(controls_.fileStart.text()).toStdString()));
  controls_.startStop.setText(QStringLiteral("Stop"));
  timer_->start();
  // The capture works on the page the page box shows: nothing else may change it meanwhile.
  SetPageChoiceEnabled(false);
  ShowProgress();
}

void AutomaticCapture::Stop() {
  timer_->stop();
  controls_.startStop.setText(QStringLiteral("Auto"));
  SetPageChoiceEnabled(true);
  sayNote_(QStringLiteral("capture terminée : %1, %2")
               .arg(CountOf(capture_.Saved(), "page enregistrée", "pages enregistrées"),
                    CountOf(capture_.Skipped(), "sautée", "sautées")));
}

void AutomaticCapture::Poll() {
  // Ticks that come while this poll's error box waits for the user are let go: otherwise an
  // unattended capture into a missing folder would open box after box, one inside the other,
  // until the program runs out of stack.
  if (pollErrorShown_) return;
  const decoder::PollOutcome outcome = capture_.Poll(controls_.pageBox.Value());
  if (outcome.nextPage) controls_.pageBox.SetValue(*outcome.nextPage);
  if (OwnsChip()) ShowProgress();
  bus_.Note(outcome.busFailed);
  switch (outcome.action) {
    case decoder::PollAction::kNone:
      break;
    case decoder::PollAction::kShowError:
      pollErrorShown_ = true;
      ShowFileError(dialogs_, window_, outcome.error);
      pollErrorShown_ = false;
      break;
    case decoder::PollAction::kStopped:
      Stop();
      break;
  }
}

void AutomaticCapture::SetPageChoiceEnabled(bool enabled) {
  for (QWidget* control : controls_.pageChoice) control->setEnabled(enabled);
}

void AutomaticCapture::ShowProgress() {
  sayNote_(
      QStringLiteral("capture %1 → %2").arg(controls_.pageBox.Value()).arg(capture_.EndPage()));
}

}  // namespace ui
