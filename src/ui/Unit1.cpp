#include "ui/Unit1.h"

#include <QActionGroup>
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
#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "archive/export_file.h"
#include "decoder/registers.h"
#include "decoder/subpage_counter.h"
#include "page/page_files.h"
#include "teletext/teletext_streams.h"
#include "ui/live_paging.h"
#include "ui/menu_keys.h"
#include "ui/page_box.h"
#include "ui/picture_image.h"
#include "ui/picture_view.h"
#include "ui/received_pages.h"
#include "ui/zoom_fit.h"
#include "view/afficher.h"
#include "view/glyphs.h"
#include "view/page_links.h"
#include "view/smooth_tv_page.h"

namespace ui {
namespace {

constexpr int kClientWidth = 512;
constexpr int kClientHeight = 376;
constexpr int kPollInterval = 5000;
constexpr int kRefreshInterval = 10000;
// The flash rhythm of the television picture (see view::TvOptions): 640 ms shown, 320 hidden.
constexpr int kFlashShownInterval = 640;
constexpr int kFlashHiddenInterval = 320;
// Live viewing: four polls a second keep the rolling header moving at about 7 % of a 100 kHz bus.
constexpr int kLivePollInterval = 250;
// The page harvest: each step is a few bus transactions; 50 a second keep its circuits' looks
// as frequent as it asks.
constexpr int kHarvestStepInterval = 20;
constexpr int kImageLeft = 16;
constexpr int kImageTop = 112;

const QString kOpenFilter = QStringLiteral("Binaire btx (*.BTX);;Bitmap (*.BMP)");
const QString kSaveFilter = QStringLiteral("Binaire btx (*.BTX);;Bitmap (*.BMP);;Texte (*.TXT)");
const QString kDefaultSuffix = QStringLiteral("btx");
// What "Exporter…" offers, in its order.
struct ExportType {
  const char* label;
  archive::ExportFormat format;
};
constexpr std::array<ExportType, 7> kExportTypes = {{
    {"Image PNG", archive::ExportFormat::kPng},
    {"Page web HTML", archive::ExportFormat::kHtml},
    {"Texte UTF-8", archive::ExportFormat::kTxt},
    {"Paquets T42", archive::ExportFormat::kT42},
    {"Page TTI", archive::ExportFormat::kTti},
    {"Cellules JSON", archive::ExportFormat::kJson},
    {"Binaire btx", archive::ExportFormat::kBtx},
}};
const QString kTitle = QStringLiteral("Décodeur Télétexte");
const QString kRecordingFilter =
    QStringLiteral("Enregistrements télétexte (*.t42 *.ts *.m2ts *.mts *.tti *.ttix)");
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

// "1 page enregistrée", "3 pages enregistrées", "0 sautée".
QString CountOf(int count, const char* one, const char* many) {
  return QString::number(count) + u' ' + QString::fromUtf8(count > 1 ? many : one);
}

std::filesystem::path PathOf(const QString& fileName) {
  return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

// One teletext stream as the chooser lists it: "PID 0x042C — fra — 98 pages, dont la 100".
std::string StreamChoice(const teletext::TeletextStreamInfo& stream) {
  char pid[16];
  std::snprintf(pid, sizeof pid, "PID 0x%04X", static_cast<unsigned>(stream.pid));
  std::string text = pid;
  std::string languages;
  for (const teletext::TeletextLanguage& language : stream.languages) {
    if (languages.find(language.code) != std::string::npos) continue;
    languages += (languages.empty() ? "" : ", ") + language.code;
  }
  if (!languages.empty()) text += " — " + languages;
  text +=
      " — " + std::to_string(stream.pages.size()) + (stream.pages.size() > 1 ? " pages" : " page");
  text += stream.hasPage100 ? ", dont la 100" : ", sans la 100";
  return text;
}

// For a name whose extension is none of the page files'.
std::string NoFormatMessage(const char* nothingDone, const std::filesystem::path& path) {
  return std::string(nothingDone) + " : \"" + path.string() +
         "\" ne se termine ni par .btx, ni par .bmp, ni par .txt.";
}

}  // namespace

TForm1::TForm1(page::PageState& state, decoder::I2cDriver& driver, Dialogs& dialogs,
               const DisplayOptions& display, QWidget* parent)
    : QMainWindow(parent),
      state_(state),
      decoder_(driver, state),
      dialogs_(dialogs),
      display_(display),
      live_(decoder_, state),
      rangeCapture_(decoder_, state) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(kTitle);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowFlag(Qt::WindowMaximizeButtonHint, display_.fitWindow);
  QFont windowFont(QStringLiteral("System"));
  windowFont.setPixelSize(13);
  setFont(windowFont);

  BuildControls();
  BuildMenus();
  ConnectHandlers();
  if (display_.menuKeys) SetMenuKeys(*this, true);

  zoomFit_ = new ZoomFit(*this, *client_, *Image1);
  zoomFit_->setObjectName(QStringLiteral("ZoomFit"));
  zoomFit_->onZoomFollowed = [this](int zoom) {
    SetZoom(zoom);
    DisplayChanged();
  };
  zoomFit_->onShown = [this] { FitZoomToScreen(); };
  ApplyZoom();
  move(343, 168);
  Button1->setFocus();

  FormCreate();
}

void TForm1::BuildControls() {
  auto* client = new QWidget(this);
  client_ = client;
  client->setObjectName(QStringLiteral("ClientArea"));
  client->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(client);

  Image1 = new PictureView(picture_, client);
  Image1->SetZoomedPicture(&smoothPicture_);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(kImageLeft, kImageTop, view::kPictureWidth, view::kPictureHeight);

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
  FlashTimer = new QTimer(this);
  FlashTimer->setObjectName(QStringLiteral("FlashTimer"));
  FlashTimer->setSingleShot(true);
  LiveTimer = new QTimer(this);
  LiveTimer->setObjectName(QStringLiteral("LiveTimer"));
  LiveTimer->setInterval(kLivePollInterval);
  HarvestTimer = new QTimer(this);
  HarvestTimer->setObjectName(QStringLiteral("HarvestTimer"));
  HarvestTimer->setInterval(kHarvestStepInterval);
  harvestClock = [] { return std::chrono::steady_clock::now().time_since_epoch(); };
}

void TForm1::BuildMenus() {
  QMenuBar* bar = menuBar();
  Fichier1 = bar->addMenu(QStringLiteral("Fichier"));
  Fichier1->setObjectName(QStringLiteral("Fichier1"));
  Ouvrirbtx1 = AddEntry(Fichier1, "Ouvrirbtx1", QStringLiteral("Ouvrir"));
  Sauverbtx1 = AddEntry(Fichier1, "Sauverbtx1", QStringLiteral("Sauver"));
  Exporter1 = AddEntry(Fichier1, "Exporter1", QStringLiteral("Exporter…"));
  Ouvrirunenregistrement1 =
      AddEntry(Fichier1, "Ouvrirunenregistrement1", QStringLiteral("Ouvrir un enregistrement…"));
  Ouvrirundossier1 =
      AddEntry(Fichier1, "Ouvrirundossier1", QStringLiteral("Ouvrir un dossier de pages TTI…"));
  Servicededmonstration1 =
      AddEntry(Fichier1, "Servicededmonstration1", QStringLiteral("Service de démonstration"));
  for (QAction* entry : {Ouvrirunenregistrement1, Ouvrirundossier1, Servicededmonstration1})
    entry->setVisible(false);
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
  Mmorisertoutleservice1 = AddMark(Spcial1, "Mmorisertoutleservice1",
                                   QStringLiteral("Mémoriser tout le service"), display_.harvest);
  Pagesreues1 = AddEntry(Spcial1, "Pagesreues1", QStringLiteral("Pages reçues…"));

  BuildDisplayMenu();

  N1 = bar->addMenu(QStringLiteral("?"));
  N1->setObjectName(QStringLiteral("N1"));
  Apropos1 = AddEntry(N1, "Apropos1", QStringLiteral("A propos..."));
}

void TForm1::BuildDisplayMenu() {
  Affichage1 = menuBar()->addMenu(QStringLiteral("Affichage"));
  Affichage1->setObjectName(QStringLiteral("Affichage1"));
  Pagesendirect1 =
      AddMark(Affichage1, "Pagesendirect1", QStringLiteral("Pages en direct"), display_.live);
  Rendutlvision1 = AddMark(Affichage1, "Rendutlvision1", QStringLiteral("Rendu télévision"),
                           display_.television);
  Rvler1 = AddMark(Affichage1, "Rvler1", QStringLiteral("Révéler"), display_.reveal);

  Rgion1 = Affichage1->addMenu(QStringLiteral("Région"));
  Rgion1->setObjectName(QStringLiteral("Rgion1"));
  auto* regions = new QActionGroup(Rgion1);
  for (std::size_t i = 0; i < teletext::kRegions.size(); ++i) {
    const teletext::Region region = teletext::kRegions[i];
    const std::string name = "Rgion" + std::to_string(i);
    QAction* entry =
        AddMark(Rgion1, name.c_str(),
                QString::fromUtf8(teletext::RegionName(region).data(),
                                  static_cast<qsizetype>(teletext::RegionName(region).size())),
                region == display_.region);
    regions->addAction(entry);
    connect(entry, &QAction::triggered, this, [this, region] { RegionClick(region); });
  }

  Zoom1 = Affichage1->addMenu(QStringLiteral("Zoom"));
  Zoom1->setObjectName(QStringLiteral("Zoom1"));
  auto* zooms = new QActionGroup(Zoom1);
  for (int zoom = 1; zoom <= kLargestZoom; ++zoom) {
    const std::string name = "Zoomx" + std::to_string(zoom);
    QAction* entry =
        AddMark(Zoom1, name.c_str(), QStringLiteral("×%1").arg(zoom), zoom == display_.zoom);
    entry->setData(zoom);
    zooms->addAction(entry);
    connect(entry, &QAction::triggered, this, [this, zoom] { ZoomClick(zoom); });
  }
  // Only the zooms whose window fits the screen it is on are offered.
  connect(Zoom1, &QMenu::aboutToShow, this, [this] {
    for (QAction* entry : Zoom1->actions())
      if (const int zoom = entry->data().toInt(); zoom > 1) entry->setEnabled(zoomFit_->Fits(zoom));
  });
  Zoom1->addSeparator();
  Ajusterlafentre1 = AddMark(Zoom1, "Ajusterlafentre1", QStringLiteral("Ajuster à la fenêtre"),
                             display_.fitWindow);
  Lissagedescaractres1 = AddMark(Affichage1, "Lissagedescaractres1",
                                 QStringLiteral("Lissage des caractères"), display_.smoothing);
  connect(Lissagedescaractres1, &QAction::triggered, this, [this] { Lissagedescaractres1Click(); });
  Raccourcisclavier1 = AddMark(Affichage1, "Raccourcisclavier1",
                               QStringLiteral("Raccourcis clavier"), display_.menuKeys);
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
  connect(Exporter1, &QAction::triggered, this, [this] { Exporter1Click(); });
  connect(d1, &QAction::triggered, this, [this] { d1Click(); });
  connect(Texte1, &QAction::triggered, this, [this] { Texte1Click(); });
  connect(Fond1, &QAction::triggered, this, [this] { Fond1Click(); });
  connect(ImageST1, &QAction::triggered, this, [this] { ImageST1Click(); });
  connect(Envoipage1, &QAction::triggered, this, [this] { Envoipage1Click(); });
  connect(Stopdcodeur1, &QAction::triggered, this, [this] { Stopdcodeur1Click(); });
  connect(MAJauto1, &QAction::triggered, this, [this] { MAJauto1Click(); });
  connect(Apropos1, &QAction::triggered, this, [this] { Apropos1Click(); });
  connect(Rendutlvision1, &QAction::triggered, this, [this] { Rendutlvision1Click(); });
  connect(Rvler1, &QAction::triggered, this, [this] { Rvler1Click(); });
  connect(Pagesendirect1, &QAction::triggered, this, [this] { Pagesendirect1Click(); });
  connect(Ajusterlafentre1, &QAction::triggered, this, [this] { Ajusterlafentre1Click(); });
  connect(Raccourcisclavier1, &QAction::triggered, this, [this] { Raccourcisclavier1Click(); });
  connect(Ouvrirunenregistrement1, &QAction::triggered, this,
          [this] { Ouvrirunenregistrement1Click(); });
  connect(Ouvrirundossier1, &QAction::triggered, this, [this] { Ouvrirundossier1Click(); });
  connect(Servicededmonstration1, &QAction::triggered, this,
          [this] { Servicededmonstration1Click(); });
  connect(FlashTimer, &QTimer::timeout, this, [this] { FlashTimerTimer(); });
  connect(LiveTimer, &QTimer::timeout, this, [this] { LiveTimerTimer(); });
  connect(HarvestTimer, &QTimer::timeout, this, [this] { HarvestTimerTimer(); });
  connect(Mmorisertoutleservice1, &QAction::triggered, this,
          [this] { Mmorisertoutleservice1Click(); });
  connect(Pagesreues1, &QAction::triggered, this, [this] { Pagesreues1Click(); });
  Image1->onKeyPress = [this](int key, Qt::KeyboardModifiers modifiers) {
    return Image1KeyPress(key, modifiers);
  };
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
  decoderFound_ = true;
  decoder_.InitialiseDecoder();
  NoteBus(decoder_.LastCommandFailed());
  Button1Click();
  Button2Click();
  if (display_.live) StartLiveViewing();
  if (display_.harvest) HarvestTimer->start();
}

void TForm1::Button1Click() {
  RequestShownPage();
}

void TForm1::Button2Click() {
  const bool captured = decoder_.CapturePage();
  NoteBus(!captured);
  if (!captured) return;
  page::CopyToDisplay(state_);
  // Only the television picture needs the page's national set: the classic one's traffic stays
  // the capture alone.
  if (display_.television) {
    nationalOption_ = decoder_.ReadNationalOption();
    NoteBus(decoder_.LastCommandFailed());
  }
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
  // The capture works on the page the page box shows: nothing else may change it meanwhile.
  SetPageChoiceEnabled(false);
  ShowCaptureProgress();
}

void TForm1::Timer1Timer() {
  // Ticks that come while this poll's error box waits for the user are let go: otherwise an
  // unattended capture into a missing folder would open box after box, one inside the other,
  // until the program runs out of stack.
  if (pollErrorShown_) return;
  const decoder::PollOutcome outcome = rangeCapture_.Poll(SpinEdit1->Value());
  if (outcome.nextPage) SpinEdit1->SetValue(*outcome.nextPage);
  if (Timer1->isActive()) ShowCaptureProgress();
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

void TForm1::Rendutlvision1Click() {
  display_.television = Rendutlvision1->isChecked();
  if (pictureShowsPage_) ShowPicture();
  DisplayChanged();
}

void TForm1::Rvler1Click() {
  display_.reveal = Rvler1->isChecked();
  if (pictureShowsPage_ && display_.television) ShowPicture();
  DisplayChanged();
}

void TForm1::RegionClick(teletext::Region region) {
  display_.region = region;
  if (pictureShowsPage_ && display_.television) ShowPicture();
  DisplayChanged();
}

void TForm1::ZoomClick(int zoom) {
  display_.zoom = zoom;
  ApplyZoom();
  DrawSmoothPicture();
  DisplayChanged();
}

void TForm1::Lissagedescaractres1Click() {
  display_.smoothing = Lissagedescaractres1->isChecked();
  DrawSmoothPicture();
  Image1->update();
  DisplayChanged();
}

void TForm1::Ajusterlafentre1Click() {
  display_.fitWindow = Ajusterlafentre1->isChecked();
  // Changing a window's flags hides it.
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowMaximizeButtonHint, display_.fitWindow);
  if (shown) show();
  ApplyZoom();
  DisplayChanged();
}

void TForm1::Raccourcisclavier1Click() {
  display_.menuKeys = Raccourcisclavier1->isChecked();
  SetMenuKeys(*this, display_.menuKeys);
  DisplayChanged();
}

void TForm1::SetZoom(int zoom) {
  display_.zoom = zoom;
  for (QAction* entry : Zoom1->actions())
    if (entry->data().toInt() == zoom) entry->setChecked(true);
}

void TForm1::FitZoomToScreen() {
  if (zoomFit_->Fits(display_.zoom)) return;
  const int asked = display_.zoom;
  SetZoom(zoomFit_->LargestFitting());
  ApplyZoom();
  // Said once the window is on the screen, so that the box stands over it.
  QTimer::singleShot(0, this, [this, asked, shown = display_.zoom] {
    dialogs_.Information(this, QStringLiteral("Zoom"),
                         QStringLiteral("Le zoom ×%1 ne tient pas sur cet écran : la page est "
                                        "montrée en ×%2.")
                             .arg(asked)
                             .arg(shown));
  });
}

void TForm1::SetSourceTuner(SourceTuner* tuner) {
  tuner_ = tuner;
  for (QAction* entry : {Ouvrirunenregistrement1, Ouvrirundossier1, Servicededmonstration1})
    entry->setVisible(tuner != nullptr);
}

void TForm1::Ouvrirunenregistrement1Click() {
  if (!tuner_) return;
  const std::optional<QString> chosen = dialogs_.OpenFileName(this, {kRecordingFilter, QString()});
  if (!chosen) return;
  std::filesystem::path recording = PathOf(*chosen);
  // A transport stream with several teletext streams: the user picks one, the stream carrying
  // page 100 (else the most pages) offered first.
  const teletext::TeletextStreamList list = teletext::ListTeletextStreams(recording);
  if (list.error.empty() && list.streams.size() > 1) {
    QStringList choices;
    for (const teletext::TeletextStreamInfo& stream : list.streams)
      choices << QString::fromStdString(StreamChoice(stream));
    const std::optional<int> picked = dialogs_.Choose(
        this, QStringLiteral("Flux télétexte"),
        QStringLiteral("Cet enregistrement porte plusieurs flux télétexte :"), choices,
        static_cast<int>(teletext::DefaultStream(list.streams).value_or(0)));
    if (!picked) return;
    recording += std::string(":").append(
        std::to_string(list.streams[static_cast<std::size_t>(*picked)].pid));
  }
  const std::string error = tuner_->TuneRecording(recording);
  if (!error.empty()) return ShowFileError(error);
  SourceChanged();
  Image1->update();
}

void TForm1::Ouvrirundossier1Click() {
  if (!tuner_) return;
  const std::optional<QString> chosen =
      dialogs_.FolderName(this, QStringLiteral("Dossier de pages TTI"));
  if (!chosen) return;
  const std::string error = tuner_->TuneRecording(PathOf(*chosen));
  if (!error.empty()) return ShowFileError(error);
  SourceChanged();
}

void TForm1::Servicededmonstration1Click() {
  if (!tuner_) return;
  tuner_->TuneDemoService();
  SourceChanged();
}

void TForm1::SourceChanged() {
  // The pages kept so far are another service's: none of them may be shown for this one.
  if (harvest_) harvest_->StartNewService();
  if (receivedPages_) receivedPages_->Refresh();
  cachedPageArrived_.reset();
  memoryPage_.reset();
  UpdateTitle();
}

void TForm1::Mmorisertoutleservice1Click() {
  display_.harvest = Mmorisertoutleservice1->isChecked();
  if (display_.harvest && decoderFound_) {
    HarvestTimer->start();
  } else {
    HarvestTimer->stop();
    if (harvest_ && harvest_->State() == cache::EngineState::kRunning) harvest_->Pause();
  }
  DisplayChanged();
}

void TForm1::HarvestTimerTimer() {
  // A board retuned by hand to another broadcast starts a new map too.
  if (!harvest_)
    harvest_ = std::make_unique<cache::HarvestEngine>(
        decoder_.driver(), harvestClock, cache::HarvestSettings{.newServiceOnNewName = true});
  // A range capture or a stopped decoder has the chip to itself meanwhile.
  if (Timer1->isActive() || Stopdcodeur1->isChecked()) {
    if (harvest_->State() == cache::EngineState::kRunning) harvest_->Pause();
    return;
  }
  if (harvest_->State() == cache::EngineState::kPaused) harvest_->Resume();
  harvest_->Step();
}

void TForm1::Pagesreues1Click() {
  if (!harvest_) {
    return dialogs_.Information(
        this, QStringLiteral("Pages reçues"),
        QStringLiteral("Aucune page mémorisée : cochez « Mémoriser tout le service » dans "
                       "« Spécial » ; les pages du service s'ajoutent à mesure qu'elles passent."));
  }
  if (receivedPages_) {
    receivedPages_->raise();
    return;
  }
  auto* list = new ReceivedPages(*harvest_, harvestClock, display_.region, this);
  list->setAttribute(Qt::WA_DeleteOnClose);
  list->onShowPage = [this](int page) {
    // In live viewing the page is asked for too, so that the current version follows.
    bool decimal = false;
    const int number = PageName(page).toInt(&decimal);
    if (LiveTimer->isActive() && decimal) {
      history_.Visit(number);
      return WatchPage(number);
    }
    ShowCachedPage(page);
  };
  receivedPages_ = list;
  list->show();
}

bool TForm1::ShowCachedPage(int page, std::optional<int> subcode) {
  if (!harvest_) return false;
  const cache::CachedPage* cached =
      subcode ? harvest_->Cache().Find({page, *subcode}) : harvest_->Cache().Latest(page);
  if (!cached) return false;
  std::copy(cached->image.rows.begin(), cached->image.rows.end(), state_.PageBuffer.begin());
  page::CopyToDisplay(state_);
  const std::uint8_t control = cached->image.status[decoder::kStatusControlColumn];
  nationalOption_ = control & decoder::kStatusHammingError
                        ? std::nullopt
                        : std::optional<int>(control >> 1 & 0x07);
  cachedPageArrived_ = cached->arrived;
  cachedSubcode_ = decoder::SubcodeOf(cached->image.status);
  bool decimal = false;
  const int number = PageName(page).toInt(&decimal);
  if (decimal && number != SpinEdit1->Value()) SpinEdit1->SetValue(number);
  if (!decimal) {
    // The decoder is asked for decimal pages only: the window names the page itself, and live
    // viewing stops drawing the page it watches over it.
    SpinEdit1->ShowPageName(PageName(page));
    memoryPage_ = page;
    live_.SetHeld(true);
  }
  ShowPicture();
  UpdateTitle();
  return true;
}

void TForm1::Pagesendirect1Click() {
  display_.live = Pagesendirect1->isChecked();
  if (display_.live) {
    StartLiveViewing();
  } else {
    StopLiveViewing();
  }
  DisplayChanged();
}

void TForm1::StartLiveViewing() {
  if (!decoderFound_) return;
  Image1->setFocusPolicy(Qt::StrongFocus);
  Image1->setFocus();
  LiveTimer->start();
  history_.Visit(SpinEdit1->Value());
  WatchPage(SpinEdit1->Value());
}

void TForm1::StopLiveViewing() {
  LiveTimer->stop();
  Image1->setFocusPolicy(Qt::NoFocus);
  setWindowTitle(kTitle);
}

void TForm1::WatchPage(int pageNumber, std::optional<int> subcode) {
  captureNote_.clear();
  memoryPage_.reset();
  SpinEdit1->SetValue(pageNumber);
  NoteBus(!live_.Watch(pageNumber, subcode));
  // While the chip looks for the page, or the subpage, its latest version from the harvest is
  // shown at once.
  cachedPageArrived_.reset();
  ShowCachedPage(HarvestPage(pageNumber), subcode);
  UpdateTitle();
}

void TForm1::LiveTimerTimer() {
  // A range capture drives the decoder meanwhile: its requests are not the page watched.
  if (Timer1->isActive()) return;
  const decoder::LivePoll poll = live_.Poll();
  NoteBus(poll.busFailed);
  if (poll.change == decoder::LiveChange::kPage) {
    nationalOption_ = live_.NationalOption();
    cachedPageArrived_.reset();
  }
  if (poll.change != decoder::LiveChange::kNothing) {
    memoryPage_.reset();
    ShowPicture();
  }
  UpdateTitle();
}

bool TForm1::Image1KeyPress(int key, Qt::KeyboardModifiers modifiers) {
  if (!LiveTimer->isActive() || Timer1->isActive()) return false;
  const RemoteCommand command = remoteKeys_.Press(key, modifiers);
  const int page = live_.PageNumber();
  switch (command.action) {
    case RemoteAction::kNone:
      return !remoteKeys_.Typed().isEmpty();
    case RemoteAction::kPage:
      history_.Visit(command.page);
      WatchPage(command.page);
      return true;
    case RemoteAction::kNextPage:
    case RemoteAction::kPreviousPage: {
      const int next =
          StepPage(page, command.action == RemoteAction::kNextPage ? 1 : -1, harvest_.get());
      history_.Visit(next);
      WatchPage(next);
      return true;
    }
    case RemoteAction::kNextSubpage:
      ChooseSubpage(1);
      return true;
    case RemoteAction::kPreviousSubpage:
      ChooseSubpage(-1);
      return true;
    case RemoteAction::kHold:
      live_.SetHeld(!live_.Held());
      UpdateTitle();
      return true;
    case RemoteAction::kBack:
    case RemoteAction::kForward: {
      const std::optional<int> visited =
          command.action == RemoteAction::kBack ? history_.Back() : history_.Forward();
      if (visited) WatchPage(*visited);
      return true;
    }
    case RemoteAction::kReveal:
      Rvler1->trigger();
      return true;
  }
  return false;
}

void TForm1::ChooseSubpage(int step) {
  // From the subpage on screen: the chip's, else the one asked for, else the cache's.
  std::optional<int> shown = live_.Arrived() ? live_.Subcode() : live_.ChosenSubcode();
  if (!shown && !live_.Arrived() && cachedPageArrived_) shown = cachedSubcode_;
  const std::optional<int> next = StepSubpage(KnownSubpages(live_, harvest_.get()), shown, step);
  if (next) WatchPage(live_.PageNumber(), *next);
}

void TForm1::UpdateTitle() {
  // What the range capture did stays said until the next page is asked for.
  if (!captureNote_.isEmpty()) return setWindowTitle(kTitle + QStringLiteral(" — ") + captureNote_);
  if (!LiveTimer->isActive()) return setWindowTitle(kTitle);
  if (memoryPage_)
    return setWindowTitle(kTitle + QStringLiteral(" — ") + PageName(*memoryPage_) + MemoryAge());
  const QString page = QString::number(live_.PageNumber());
  const auto counter = [this](int subcode) {
    const std::string text = decoder::SubpageCounter(subcode, KnownSubpages(live_, harvest_.get()));
    return text.empty() ? QString() : u' ' + QString::fromStdString(text);
  };
  if (!live_.Arrived()) {
    const QString shownCounter = cachedPageArrived_ ? counter(cachedSubcode_) : QString();
    return setWindowTitle(kTitle + QStringLiteral(" — recherche ") + page + shownCounter +
                          MemoryAge());
  }
  QString shown = page;
  if (const std::optional<int> subcode = live_.Subcode()) shown += counter(*subcode);
  if (live_.Held()) shown += QStringLiteral(" (figée)");
  setWindowTitle(kTitle + QStringLiteral(" — ") + shown);
}

QString TForm1::MemoryAge() const {
  if (!cachedPageArrived_) return {};
  const auto age =
      std::chrono::duration_cast<std::chrono::seconds>(harvestClock() - *cachedPageArrived_);
  return QStringLiteral(" (mémoire, il y a %1 s)").arg(age.count());
}

void TForm1::FlashTimerTimer() {
  flashShown_ = !flashShown_;
  view::TvOptions options = TelevisionOptions();
  view::DrawTvCells(std::span(state_.DisplayBuffer).first<page::kPageBytes>(), picture_, options,
                    flash_.cells);
  if (!smoothPicture_.IsNull())
    view::DrawSmoothTvCells(std::span(state_.DisplayBuffer).first<page::kPageBytes>(),
                            smoothPicture_, options, display_.zoom, flash_.cells);
  for (std::size_t at = 0; at < flash_.cells.size(); ++at) {
    if (!flash_.cells.test(at)) continue;
    const int row = static_cast<int>(at) / page::kColumns;
    const int column = static_cast<int>(at) % page::kColumns;
    Image1->UpdatePictureRect(view::kCellWidth * column, view::kCellHeight * (row + 1),
                              view::kCellWidth, view::kCellHeight);
  }
  FlashTimer->start(flashShown_ ? kFlashShownInterval : kFlashHiddenInterval);
}

void TForm1::Image1MouseDown(int x, int y) {
  if (Timer1->isActive()) return;  // the range capture owns the page
  const std::optional<int> linked = view::PageLinkAt(state_, x, y);
  if (!linked) return;
  SpinEdit1->SetValue(*linked);
  RequestShownPage();
}

void TForm1::Ouvrirbtx1Click() {
  const std::optional<QString> chosen = dialogs_.OpenFileName(this, {kOpenFilter, kDefaultSuffix});
  if (!chosen) return;
  const std::filesystem::path path = PathOf(WithDefaultSuffix(*chosen));
  const std::vector<page::PageFileKind> kinds = page::KindsOf(path);
  if (kinds.empty()) return ShowFileError(NoFormatMessage("Rien n'a été ouvert", path));
  for (const page::PageFileKind kind : kinds) {
    const page::FileResult read = OpenFile(kind, path);
    if (!read.ok) return ShowFileError(read.error);
    if (!read.notice.empty()) dialogs_.Warning(this, QString::fromStdString(read.notice));
  }
}

void TForm1::Sauverbtx1Click() {
  const std::optional<QString> chosen = dialogs_.SaveFileName(this, {kSaveFilter, kDefaultSuffix});
  if (!chosen) return;
  const std::filesystem::path path = PathOf(WithDefaultSuffix(*chosen));
  const std::vector<page::PageFileKind> kinds = page::KindsOf(path);
  if (kinds.empty()) return ShowFileError(NoFormatMessage("Rien n'a été enregistré", path));
  for (const page::PageFileKind kind : kinds) {
    const page::FileResult written = SaveFile(kind, path);
    if (!written.ok) return ShowFileError(written.error);
  }
}

void TForm1::Exporter1Click() {
  QStringList types;
  QStringList suffixes;
  for (const ExportType& type : kExportTypes) {
    const QString suffix = QString::fromLatin1(archive::ExtensionOf(type.format));
    types << QString::fromUtf8(type.label) + QStringLiteral(" (*.") + suffix + u')';
    suffixes << suffix;
  }
  const std::optional<ExportChoice> chosen = dialogs_.ExportFileName(this, types, suffixes);
  if (!chosen || chosen->type < 0 || chosen->type >= types.size()) return;
  const ExportType& type = kExportTypes[static_cast<std::size_t>(chosen->type)];
  QString name = chosen->fileName;
  if (!QFileInfo(name).fileName().contains(u'.')) name += u'.' + suffixes[chosen->type];
  archive::ExportOptions options;
  options.scale = display_.zoom;
  options.reveal = display_.reveal;
  options.smoothing = display_.smoothing;
  options.mosaics = archive::MosaicText::kSextants;
  const archive::ArchivedPage shown = ShownArchivedPage();
  const page::FileResult written =
      archive::WriteExport(type.format, std::span(&shown, 1), options, PathOf(name));
  if (!written.ok) ShowFileError(written.error);
}

archive::ArchivedPage TForm1::ShownArchivedPage() const {
  archive::ArchivedPage page;
  // The page box's digits are the header's: "123" is 0x123, and a hexadecimal page shown from
  // the cache ("1F0") is named by the box alone, its Value() reading 100.
  bool digits = false;
  const int named = SpinEdit1->text().toInt(&digits, 16);
  page.page = digits && named >= 0x100 && named <= 0x8FF ? named : HarvestPage(SpinEdit1->Value());
  std::copy_n(state_.PageBuffer.begin(), page::kPageBytes, page.rows.begin());
  // The window keeps no subcode or control bits of the page; a page of unknown national option
  // is written as the French one the window shows it with.
  constexpr int kSerial = 1 << 11, kFrenchOption = 1;
  page.nationalOption = nationalOption_.value_or(kFrenchOption);
  page.controlBits = static_cast<std::uint16_t>(kSerial | page.nationalOption << 12);
  page.subset = TelevisionOptions().subset;
  page.received = std::chrono::system_clock::now();
  return page;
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
                       QStringLiteral("teletexte " TELETEXTE_VERSION " — Décodeur Télétexte\n\n") +
                           QString::fromStdString(decoder_.driver().I2C_Info()) +
                           HarvestCounters());
}

QString TForm1::HarvestCounters() const {
  if (!harvest_) return {};
  std::set<int> pages;
  int versions = 0;
  for (const auto& [key, cached] : harvest_->Cache().Pages()) {
    pages.insert(key.page);
    versions += cached.version;
  }
  return QStringLiteral(
             "\n\nMémoire du service : %1 pages, %2 sous-pages, %3 versions, %4 octets "
             "lus et écrits sur le bus ; %5 pages et sous-pages vues.")
             .arg(pages.size())
             .arg(harvest_->Cache().Pages().size())
             .arg(versions)
             .arg(harvest_->BusBytes())
             .arg(harvest_->Map().Entries().size()) +
         (harvest_->State() == cache::EngineState::kStopped
              ? QStringLiteral("\n") + QString::fromStdString(harvest_->StopReason())
              : QString());
}

void TForm1::SendTeleOptions() {
  decoder_.OptionTele(Texte1->isChecked(), Fond1->isChecked(), ImageST1->isChecked());
  NoteBus(decoder_.LastCommandFailed());
}

void TForm1::RequestShownPage() {
  if (display_.live && decoderFound_) {
    history_.Visit(SpinEdit1->Value());
    return WatchPage(SpinEdit1->Value());
  }
  decoder_.RequestPage(SpinEdit1->Value());
  NoteBus(decoder_.LastCommandFailed());
  if (!captureNote_.isEmpty()) {
    captureNote_.clear();
    UpdateTitle();
  }
}

void TForm1::ShowPicture() {
  // Afficher runs in both modes: it marks DisplayBuffer's mosaic cells, which page links and
  // saved pages read. The television picture then covers all of it.
  view::Afficher(state_, picture_);
  pictureShowsPage_ = true;
  if (display_.television) {
    DrawTelevisionPicture();
  } else {
    StopFlash();
  }
  DrawSmoothPicture();
  Image1->update();
}

void TForm1::DrawTelevisionPicture() {
  // A page redrawn while its cells flash keeps the rhythm going.
  if (!FlashTimer->isActive()) flashShown_ = true;
  flash_ = view::DrawTvPage(std::span(state_.DisplayBuffer).first<page::kPageBytes>(), picture_,
                            TelevisionOptions());
  if (!flash_.any) {
    StopFlash();
  } else if (!FlashTimer->isActive()) {
    FlashTimer->start(kFlashShownInterval);
  }
}

void TForm1::DrawSmoothPicture() {
  if (!pictureShowsPage_ || !display_.television || !display_.smoothing || display_.zoom < 2) {
    smoothPicture_ = {};
    return;
  }
  view::DrawSmoothTvPage(std::span(state_.DisplayBuffer).first<page::kPageBytes>(), smoothPicture_,
                         TelevisionOptions(), display_.zoom);
}

view::TvOptions TForm1::TelevisionOptions() const {
  return {.flashShown = flashShown_,
          .reveal = display_.reveal,
          .subset = nationalOption_ ? teletext::SubsetFor(*nationalOption_, display_.region)
                                    : teletext::NationalSubset::kFrench};
}

void TForm1::StopFlash() {
  FlashTimer->stop();
  flash_ = {};
  flashShown_ = true;
}

void TForm1::ApplyZoom() {
  zoomFit_->Apply(display_.zoom, display_.fitWindow);
}

void TForm1::DisplayChanged() {
  if (onDisplayChanged) onDisplayChanged(display_);
}

page::FileResult TForm1::OpenFile(page::PageFileKind kind, const std::filesystem::path& path) {
  switch (kind) {
    case page::PageFileKind::kBmp: {
      const page::FileResult loaded = LoadBitmapFile(path, picture_);
      if (!loaded.ok) return loaded;
      pictureShowsPage_ = false;
      StopFlash();
      DrawSmoothPicture();
      Image1->update();
      return loaded;
    }
    case page::PageFileKind::kBtx: {
      const page::FileResult read = page::ReadPageFile(state_, path);
      if (!read.ok) return read;
      nationalOption_.reset();  // a page file does not say
      page::CopyToDisplay(state_);
      ShowPicture();
      return read;
    }
    case page::PageFileKind::kTxt:
      // The text export keeps neither colours nor mosaics: it cannot be read back.
      return {false,
              "Le fichier \"" + path.string() +
                  "\" est un export texte, qui ne peut pas être relu : ouvrez la page en .btx.",
              {}};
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
  SetPageChoiceEnabled(true);
  captureNote_ = QStringLiteral("capture terminée : %1, %2")
                     .arg(CountOf(rangeCapture_.Saved(), "page enregistrée", "pages enregistrées"),
                          CountOf(rangeCapture_.Skipped(), "sautée", "sautées"));
  UpdateTitle();
}

void TForm1::SetPageChoiceEnabled(bool enabled) {
  for (QWidget* control : {static_cast<QWidget*>(SpinEdit1), static_cast<QWidget*>(Button1),
                           static_cast<QWidget*>(Button4)})
    control->setEnabled(enabled);
}

void TForm1::ShowCaptureProgress() {
  captureNote_ =
      QStringLiteral("capture %1 → %2").arg(SpinEdit1->Value()).arg(rangeCapture_.EndPage());
  UpdateTitle();
}

}  // namespace ui
