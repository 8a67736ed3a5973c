#include "ui/Unit1.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <utility>

#include "page/page_files.h"
#include "ui/page_box.h"
#include "ui/picture_image.h"
#include "ui/picture_view.h"
#include "view/afficher.h"
#include "view/page_links.h"

namespace ui {
namespace {

constexpr int kClientWidth = 512;
constexpr int kClientHeight = 376;
constexpr int kPollInterval = 5000;
constexpr int kRefreshInterval = 10000;

const QString kOpenFilter = QStringLiteral("Binaire btx (*.BTX);;Bitmap (*.BMP)");
const QString kSaveFilter = QStringLiteral("Binaire btx (*.BTX);;Bitmap (*.BMP);;Texte (*.TXT)");
const QString kDefaultSuffix = QStringLiteral("btx");
const QString kBusFailure = QStringLiteral("Bus I2C en échec");
const QString kBusFailureDetail = QStringLiteral(
    "Un échange avec le décodeur n'a pas abouti : rien n'en a été gardé. Le programme "
    "continue et réessaie de lui-même ; « A propos... » compte les échecs.");

template <typename Widget, typename... Args>
Widget* Make(const char* name, QWidget* parent, QRect geometry, Args&&... args) {
  auto* widget = new Widget(std::forward<Args>(args)..., parent);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(geometry);
  return widget;
}

QAction* AddEntry(QMenu* menu, const char* name, const QString& caption) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

QAction* AddMark(QMenu* menu, const char* name, const QString& caption, bool checked) {
  QAction* action = AddEntry(menu, name, caption);
  action->setCheckable(true);
  action->setChecked(checked);
  return action;
}

// A name typed without an extension gets the dialog's default one.
QString WithDefaultSuffix(const QString& fileName) {
  if (QFileInfo(fileName).fileName().contains(u'.')) return fileName;
  return fileName + u'.' + kDefaultSuffix;
}

std::filesystem::path PathOf(const QString& fileName) {
  return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

}  // namespace

TForm1::TForm1(page::PageState& state, decoder::I2cDriver& driver, Dialogs& dialogs,
               QWidget* parent)
    : QMainWindow(parent),
      state_(state),
      decoder_(driver, state),
      dialogs_(dialogs),
      rangeCapture_(decoder_, state) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Décodeur Télétexte"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  QFont windowFont(QStringLiteral("System"));
  windowFont.setPixelSize(13);
  setFont(windowFont);

  BuildControls();
  BuildMenus();
  ConnectHandlers();

  layout()->setSizeConstraint(QLayout::SetFixedSize);
  move(343, 168);
  Button1->setFocus();

  FormCreate();
}

void TForm1::BuildControls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  client->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(client);

  Image1 = new PictureView(picture_, client);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(16, 112, view::kPictureWidth, view::kPictureHeight);

  GroupBox1 = Make<QGroupBox>("GroupBox1", client, {16, 8, 169, 49}, QStringLiteral("Page"));
  SpinEdit1 = Make<PageBox>("SpinEdit1", GroupBox1, {24, 16, 57, 26});
  Button4 = Make<QPushButton>("Button4", GroupBox1, {96, 16, 57, 25}, QStringLiteral("100"));
  Button1 = Make<QPushButton>("Button1", client, {24, 64, 73, 25}, QStringLiteral("Chercher"));
  Button2 = Make<QPushButton>("Button2", client, {112, 64, 73, 25}, QStringLiteral("Capture"));

  GroupBox2 = Make<QGroupBox>("GroupBox2", client, {200, 8, 297, 89},
                              QStringLiteral("Capture automatique"));
  Label1 = Make<QLabel>("Label1", GroupBox2, {32, 24, 81, 16}, QStringLiteral("Page début :"));
  SpinEdit2 = Make<PageBox>("SpinEdit2", GroupBox2, {128, 24, 57, 26});
  Label2 = Make<QLabel>("Label2", GroupBox2, {192, 24, 28, 16}, QStringLiteral("Fin :"));
  SpinEdit3 = Make<PageBox>("SpinEdit3", GroupBox2, {224, 24, 57, 26});
  Label3 = Make<QLabel>("Label3", GroupBox2, {8, 56, 37, 16}, QStringLiteral("Vers :"));
  Edit1 = Make<QLineEdit>("Edit1", GroupBox2, {56, 56, 129, 24}, QStringLiteral("tlx_"));
  Button3 = Make<QPushButton>("Button3", GroupBox2, {208, 56, 73, 25}, QStringLiteral("Auto"));

  Label4 = Make<QLabel>("Label4", client, {16, 92, 169, 16});
  QPalette warning = Label4->palette();
  warning.setColor(QPalette::WindowText, QColor(192, 0, 0));
  Label4->setPalette(warning);

  QWidget::setTabOrder(SpinEdit1, Button4);
  QWidget::setTabOrder(Button4, Button1);
  QWidget::setTabOrder(Button1, Button2);
  QWidget::setTabOrder(Button2, SpinEdit2);
  QWidget::setTabOrder(SpinEdit2, SpinEdit3);
  QWidget::setTabOrder(SpinEdit3, Edit1);
  QWidget::setTabOrder(Edit1, Button3);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(kPollInterval);
  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setInterval(kRefreshInterval);
}

void TForm1::BuildMenus() {
  QMenuBar* bar = menuBar();
  Fichier1 = bar->addMenu(QStringLiteral("Fichier"));
  Fichier1->setObjectName(QStringLiteral("Fichier1"));
  Ouvrirbtx1 = AddEntry(Fichier1, "Ouvrirbtx1", QStringLiteral("Ouvrir"));
  Sauverbtx1 = AddEntry(Fichier1, "Sauverbtx1", QStringLiteral("Sauver"));
  d1 = AddEntry(Fichier1, "d1", QStringLiteral("Quitter"));

  Tl1 = bar->addMenu(QStringLiteral("Télé"));
  Tl1->setObjectName(QStringLiteral("Tl1"));
  Texte1 = AddMark(Tl1, "Texte1", QStringLiteral("Texte"), true);
  Fond1 = AddMark(Tl1, "Fond1", QStringLiteral("Fond"), false);
  ImageST1 = AddMark(Tl1, "ImageST1", QStringLiteral("Image (S.T.)"), false);

  Spcial1 = bar->addMenu(QStringLiteral("Spécial"));
  Spcial1->setObjectName(QStringLiteral("Spcial1"));
  Envoipage1 = AddEntry(Spcial1, "Envoipage1", QStringLiteral("Envoi page"));
  Envoipage1->setEnabled(false);
  Stopdcodeur1 = AddMark(Spcial1, "Stopdcodeur1", QStringLiteral("Stop décodeur"), false);
  Stopdcodeur1->setEnabled(false);
  MAJauto1 = AddMark(Spcial1, "MAJauto1", QStringLiteral("MAJ auto"), false);

  N1 = bar->addMenu(QStringLiteral("?"));
  N1->setObjectName(QStringLiteral("N1"));
  Apropos1 = AddEntry(N1, "Apropos1", QStringLiteral("A propos..."));
}

void TForm1::ConnectHandlers() {
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(Timer2, &QTimer::timeout, this, [this] { Button2Click(); });
  Image1->onMousePress = [this](int x, int y) { Image1MouseDown(x, y); };
  connect(Ouvrirbtx1, &QAction::triggered, this, [this] { Ouvrirbtx1Click(); });
  connect(Sauverbtx1, &QAction::triggered, this, [this] { Sauverbtx1Click(); });
  connect(d1, &QAction::triggered, this, [this] { d1Click(); });
  connect(Texte1, &QAction::triggered, this, [this] { Texte1Click(); });
  connect(Fond1, &QAction::triggered, this, [this] { Fond1Click(); });
  connect(ImageST1, &QAction::triggered, this, [this] { ImageST1Click(); });
  connect(Envoipage1, &QAction::triggered, this, [this] { Envoipage1Click(); });
  connect(Stopdcodeur1, &QAction::triggered, this, [this] { Stopdcodeur1Click(); });
  connect(MAJauto1, &QAction::triggered, this, [this] { MAJauto1Click(); });
  connect(Apropos1, &QAction::triggered, this, [this] { Apropos1Click(); });
}

void TForm1::FormCreate() {
  if (!decoder_.ProbeDecoder()) {
    // The warning says it; commands that go unanswered afterwards add nothing.
    busFailureSaid_ = true;
    for (QPushButton* button : {Button1, Button2, Button3, Button4}) button->setEnabled(false);
    dialogs_.Warning(this, QStringLiteral("Circuit télétexte non trouvé !"));
    picture_ = view::Picture(view::kPictureWidth, view::kPictureHeight);
    picture_.FillRect(0, 0, view::kPictureWidth, view::kDrawingHeight, view::Rgb(0, 0, 0));
    Image1->update();
    return;
  }
  decoder_.InitialiseDecoder();
  NoteBus(decoder_.LastCommandFailed());
  Button1Click();
  Button2Click();
}

void TForm1::Button1Click() {
  RequestShownPage();
}

void TForm1::Button2Click() {
  const bool captured = decoder_.CapturePage();
  NoteBus(!captured);
  if (!captured) return;
  page::CopyToDisplay(state_);
  ShowPicture();
}

void TForm1::Button4Click() {
  SpinEdit1->SetValue(page::kFirstPage);
  Button1Click();
}

void TForm1::Button3Click() {
  if (Timer1->isActive()) return StopAutomaticCapture();
  SpinEdit1->SetValue(SpinEdit2->Value());
  // A start page whose request failed is asked again by the first poll.
  NoteBus(!rangeCapture_.Start(SpinEdit1->Value(), SpinEdit3->Value(),
                               QFile::encodeName(Edit1->text()).toStdString()));
  Button3->setText(QStringLiteral("Stop"));
  Timer1->start();
}

void TForm1::Timer1Timer() {
  // Ticks that come while this poll's error box waits for the user are let go: otherwise an
  // unattended capture into a missing folder would open box after box, one inside the other,
  // until the program runs out of stack.
  if (pollErrorShown_) return;
  const decoder::PollOutcome outcome = rangeCapture_.Poll(SpinEdit1->Value());
  if (outcome.nextPage) SpinEdit1->SetValue(*outcome.nextPage);
  NoteBus(outcome.busFailed);
  switch (outcome.action) {
    case decoder::PollAction::kNone:
      break;
    case decoder::PollAction::kShowError:
      pollErrorShown_ = true;
      ShowFileError(outcome.error);
      pollErrorShown_ = false;
      break;
    case decoder::PollAction::kStopped:
      StopAutomaticCapture();
      break;
  }
}

void TForm1::Image1MouseDown(int x, int y) {
  const std::optional<int> linked = view::PageLinkAt(state_, x, y);
  if (!linked) return;
  SpinEdit1->SetValue(*linked);
  RequestShownPage();
}

void TForm1::Ouvrirbtx1Click() {
  const std::optional<QString> chosen = dialogs_.OpenFileName(this, {kOpenFilter, kDefaultSuffix});
  if (!chosen) return;
  const std::filesystem::path path = PathOf(WithDefaultSuffix(*chosen));
  for (const page::PageFileKind kind : page::KindsOf(path)) {
    const page::FileResult read = OpenFile(kind, path);
    if (!read.ok) return ShowFileError(read.error);
  }
}

void TForm1::Sauverbtx1Click() {
  const std::optional<QString> chosen = dialogs_.SaveFileName(this, {kSaveFilter, kDefaultSuffix});
  if (!chosen) return;
  const std::filesystem::path path = PathOf(WithDefaultSuffix(*chosen));
  for (const page::PageFileKind kind : page::KindsOf(path)) {
    const page::FileResult written = SaveFile(kind, path);
    if (!written.ok) return ShowFileError(written.error);
  }
}

void TForm1::d1Click() {
  close();
}

void TForm1::Texte1Click() {
  SendTeleOptions();
}
void TForm1::Fond1Click() {
  SendTeleOptions();
}
void TForm1::ImageST1Click() {
  SendTeleOptions();
}

void TForm1::Envoipage1Click() {
  decoder_.SendPage();
  NoteBus(decoder_.LastCommandFailed());
}

void TForm1::Stopdcodeur1Click() {
  decoder_.SetDecoderStopped(Stopdcodeur1->isChecked());
  NoteBus(decoder_.LastCommandFailed());
}

void TForm1::MAJauto1Click() {
  if (MAJauto1->isChecked()) {
    Timer2->start();
  } else {
    Timer2->stop();
  }
}

void TForm1::Apropos1Click() {
  dialogs_.Information(this, QStringLiteral("A propos..."),
                       QString::fromStdString(decoder_.driver().I2C_Info()));
}

void TForm1::SendTeleOptions() {
  decoder_.OptionTele(Texte1->isChecked(), Fond1->isChecked(), ImageST1->isChecked());
  NoteBus(decoder_.LastCommandFailed());
}

void TForm1::RequestShownPage() {
  decoder_.RequestPage(SpinEdit1->Value());
  NoteBus(decoder_.LastCommandFailed());
}

void TForm1::ShowPicture() {
  view::Afficher(state_, picture_);
  Image1->update();
}

page::FileResult TForm1::OpenFile(page::PageFileKind kind, const std::filesystem::path& path) {
  switch (kind) {
    case page::PageFileKind::kBmp: {
      const page::FileResult loaded = LoadBitmapFile(path, picture_);
      if (loaded.ok) Image1->update();
      return loaded;
    }
    case page::PageFileKind::kBtx: {
      const page::FileResult read = page::ReadPageFile(state_, path);
      if (!read.ok) return read;
      page::CopyToDisplay(state_);
      ShowPicture();
      return read;
    }
    case page::PageFileKind::kTxt:
      break;  // the text export cannot be read back
  }
  return {};
}

page::FileResult TForm1::SaveFile(page::PageFileKind kind, const std::filesystem::path& path) {
  switch (kind) {
    case page::PageFileKind::kBmp:
      return SaveBitmapFile(picture_, path);
    case page::PageFileKind::kBtx:
      return page::WritePageFile(state_, path);
    case page::PageFileKind::kTxt:
      return page::WriteTextExport(state_, path);
  }
  return {};
}

void TForm1::ShowFileError(const std::string& text) {
  dialogs_.Error(this, QString::fromStdString(text));
}

void TForm1::NoteBus(bool failed) {
  // Said once, not at every tick of a refresh or a capture that keeps failing: again only after
  // an exchange has gone through in between.
  if (failed == busFailureSaid_) return;
  busFailureSaid_ = failed;
  Label4->setText(failed ? kBusFailure : QString());
  Label4->setToolTip(failed ? kBusFailureDetail : QString());
}

void TForm1::StopAutomaticCapture() {
  Timer1->stop();
  Button3->setText(QStringLiteral("Auto"));
}

}  // namespace ui
