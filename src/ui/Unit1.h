#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "archive/archived_page.h"
#include "cache/harvest_engine.h"
#include "decoder/decoder.h"
#include "decoder/i2c_driver.h"
#include "decoder/live_view.h"
#include "decoder/range_capture.h"
#include "page/page_files.h"
#include "page/page_history.h"
#include "page/page_state.h"
#include "teletext/national_region.h"
#include "teletext/national_sets.h"
#include "ui/dialogs.h"
#include "ui/display_options.h"
#include "ui/remote_keys.h"
#include "ui/source_tuner.h"
#include "view/picture.h"
#include "view/tv_renderer.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;

namespace ui {

class PageBox;
class PictureView;
class ZoomFit;
class ReceivedPages;

// The program's one window. Its controls and handlers carry the names of the window
// definition; each control's objectName is its name. The handlers run on the event thread, one
// at a time, and call one another directly as the user's commands do.
class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window and runs the start-up (FormCreate). The page state, the driver and the
  // dialogs belong to the caller and outlive the window.
  TForm1(page::PageState& state, decoder::I2cDriver& driver, Dialogs& dialogs,
         const DisplayOptions& display = {}, QWidget* parent = nullptr);

  // Handlers, by event. Menu entries with a check mark have inverted it before their handler
  // runs.
  void FormCreate();
  void Button1Click();  // "Chercher"
  void Button2Click();  // "Capture", and Timer2's tick
  void Button3Click();  // "Auto" / "Stop"
  void Button4Click();  // "100"
  void Timer1Timer();   // automatic capture poll
  void Image1MouseDown(int x, int y);
  void Ouvrirbtx1Click();
  void Sauverbtx1Click();
  void Exporter1Click();  // "Exporter…": the page in one of the archive formats
  void d1Click();
  void Texte1Click();
  void Fond1Click();
  void ImageST1Click();
  void Envoipage1Click();
  void Stopdcodeur1Click();
  void MAJauto1Click();
  void Apropos1Click();
  // "Affichage"
  void Rendutlvision1Click();
  void Rvler1Click();
  void RegionClick(teletext::Region region);
  void ZoomClick(int zoom);
  void Lissagedescaractres1Click();
  void Ajusterlafentre1Click();    // "Ajuster à la fenêtre"
  void Raccourcisclavier1Click();  // "Raccourcis clavier"
  void Pagesendirect1Click();
  void Ouvrirunenregistrement1Click();
  void Ouvrirundossier1Click();
  void Mmorisertoutleservice1Click();
  void Pagesreues1Click();
  void HarvestTimerTimer();  // a step of the page harvest
  void Servicededmonstration1Click();

  // Offers "Ouvrir un enregistrement…", "Ouvrir un dossier de pages TTI…" and "Service de
  // démonstration", which tune the emulated
  // decoder through `tuner` (owned by the caller, outliving the window).
  void SetSourceTuner(SourceTuner* tuner);
  void FlashTimerTimer();
  void LiveTimerTimer();  // a live-viewing poll
  // A key pressed on the picture in live viewing; true when it was used.
  bool Image1KeyPress(int key, Qt::KeyboardModifiers modifiers);

  // The page image's picture, one picture pixel per pixel at every zoom (shown enlarged, its
  // text rounded where "Lissage des caractères" applies).
  const view::Picture& ShownPicture() const { return picture_; }
  const DisplayOptions& Display() const { return display_; }
  // The page harvest's time; the steady clock unless a test moves its own.
  std::function<cache::Time()> harvestClock;
  // The page harvest, once "Mémoriser tout le service" has been on; null before.
  const cache::HarvestEngine* Harvest() const { return harvest_.get(); }
  // Shows the latest version of a page (0x100-0x8FF) from the harvest's cache, of the subpage
  // given or else of the one that came last; false when it has none.
  bool ShowCachedPage(int page, std::optional<int> subcode = std::nullopt);
  // Called with the options after each "Affichage" choice, so that they can be kept.
  std::function<void(const DisplayOptions&)> onDisplayChanged;

  PictureView* Image1;
  QGroupBox* GroupBox1;
  PageBox* SpinEdit1;
  QPushButton* Button4;
  QPushButton* Button1;
  QPushButton* Button2;
  QGroupBox* GroupBox2;
  QLabel* Label1;
  PageBox* SpinEdit2;
  QLabel* Label2;
  PageBox* SpinEdit3;
  QLabel* Label3;
  QLineEdit* Edit1;
  QPushButton* Button3;
  // Under the buttons: says once that an exchange with the decoder failed, and clears when one
  // goes through again. Empty while the bus works.
  QLabel* Label4;

  QMenu* Fichier1;
  QAction* Ouvrirbtx1;
  QAction* Sauverbtx1;
  QAction* Exporter1;
  QAction* Ouvrirunenregistrement1;  // with the emulated decoder only
  QAction* Ouvrirundossier1;         // with the emulated decoder only
  QAction* Servicededmonstration1;   // with the emulated decoder only
  QAction* d1;
  QMenu* Tl1;
  QAction* Texte1;
  QAction* Fond1;
  QAction* ImageST1;
  QMenu* Spcial1;
  QAction* Envoipage1;
  QAction* Stopdcodeur1;
  QAction* MAJauto1;
  QAction* Mmorisertoutleservice1;
  QAction* Pagesreues1;
  QMenu* Affichage1;
  QAction* Pagesendirect1;
  QAction* Rendutlvision1;
  QAction* Rvler1;
  QMenu* Rgion1;  // an entry per region, named Rgion0, Rgion1... in the menu's order
  QMenu* Zoom1;   // entries Zoomx1 to Zoomx4, then Ajusterlafentre1
  QAction* Ajusterlafentre1;
  QAction* Lissagedescaractres1;
  QAction* Raccourcisclavier1;
  QMenu* N1;
  QAction* Apropos1;

  QTimer* Timer1;
  QTimer* Timer2;
  // Runs only while the television picture shows flashing cells.
  QTimer* FlashTimer;
  // Runs only in live viewing.
  QTimer* LiveTimer;
  // Runs only while "Mémoriser tout le service" is on.
  QTimer* HarvestTimer;

 private:
  void BuildControls();
  void BuildMenus();
  void BuildDisplayMenu();
  void ConnectHandlers();
  void SendTeleOptions();
  void RequestShownPage();
  void ShowPicture();
  void DrawTelevisionPicture();
  // Draws smoothPicture_ where the rounding applies (television picture, zoom 2 or more, the
  // option on), else makes it null.
  void DrawSmoothPicture();
  view::TvOptions TelevisionOptions() const;
  void StopFlash();
  void ApplyZoom();
  // The zoom shown, chosen or followed, checked in the menu.
  void SetZoom(int zoom);
  // Shrinks a zoom too large for the screen the window is on, saying so.
  void FitZoomToScreen();
  void DisplayChanged();
  void StartLiveViewing();
  void StopLiveViewing();
  // Live viewing: asks for the page (any subpage, or the one given) and shows the page box.
  void WatchPage(int pageNumber, std::optional<int> subcode = std::nullopt);
  void ChooseSubpage(int step);
  void UpdateTitle();
  // " (mémoire, il y a 12 s)" while the page shown comes from the cache; empty otherwise.
  QString MemoryAge() const;
  // The emulated decoder has been given another source: the page harvest starts afresh.
  void SourceChanged();
  // One file kind of an "Ouvrir" or "Sauver" command.
  page::FileResult OpenFile(page::PageFileKind kind, const std::filesystem::path& path);
  page::FileResult SaveFile(page::PageFileKind kind, const std::filesystem::path& path);
  void ShowFileError(const std::string& text);
  // The page in PageBuffer as an archive keeps it, with what the window knows of it.
  archive::ArchivedPage ShownArchivedPage() const;
  // What "A propos..." adds on the page harvest; empty without one.
  QString HarvestCounters() const;
  void StopAutomaticCapture();
  // The page box, "Chercher" and "100": locked while a range capture runs.
  void SetPageChoiceEnabled(bool enabled);
  void ShowCaptureProgress();
  // After each decoder command: whether one of its exchanges failed.
  void NoteBus(bool failed);

  page::PageState& state_;
  decoder::Decoder decoder_;
  Dialogs& dialogs_;
  view::Picture picture_;
  // The television picture drawn at the zoom with its text rounded ("Lissage des caractères"),
  // shown in place of picture_ enlarged; null when the option does not apply.
  view::Picture smoothPicture_;
  QWidget* client_ = nullptr;
  ZoomFit* zoomFit_ = nullptr;

  DisplayOptions display_;
  // The picture is DisplayBuffer's page, not a bitmap opened from a file.
  bool pictureShowsPage_ = false;
  // C12-C14 of the page in DisplayBuffer, read from the decoder with it; unknown for a page
  // opened from a file.
  std::optional<int> nationalOption_;
  view::TvFlash flash_;
  bool flashShown_ = true;

  // Said in the title: the range capture's progress, then what it did.
  QString captureNote_;
  bool decoderFound_ = false;
  SourceTuner* tuner_ = nullptr;
  std::unique_ptr<cache::HarvestEngine> harvest_;
  QPointer<ReceivedPages> receivedPages_;
  // When the page shown from the cache arrived; nothing once the page comes from the chip.
  std::optional<cache::Time> cachedPageArrived_;
  int cachedSubcode_ = 0;  // of the page shown from the cache
  // A page shown from the cache that the decoder cannot be asked for (hexadecimal, 0x1F0):
  // live viewing holds still on it until another page is asked for.
  std::optional<int> memoryPage_;
  decoder::LiveView live_;
  page::PageHistory history_;
  RemoteKeys remoteKeys_;

  decoder::RangeCapture rangeCapture_;
  // A poll's error box is open; its own event loop keeps delivering Timer1's ticks.
  bool pollErrorShown_ = false;
  // A failed exchange has been said and none has gone through since.
  bool busFailureSaid_ = false;
};

}  // namespace ui
