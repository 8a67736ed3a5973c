#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "bus/no_device_driver.h"
#include "support/fake_driver.h"
#include "ui/page_box.h"
#include "ui/picture_view.h"
#include "ui/remote_keys.h"
#include "view/picture.h"
#include "window_fixture.h"

namespace {

using uitest::Find;
using uitest::Fire;
using uitest::Trigger;
using Lines = std::vector<std::string>;

constexpr std::uint32_t kBlack = view::Rgb(0, 0, 0);
constexpr std::uint32_t kYellow = view::Rgb(255, 255, 0);

Lines Tail(const Lines& lines, std::size_t from) {
  return Lines(lines.begin() + from, lines.end());
}

Lines Concat(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

bool CellHasColour(const view::Picture& picture, int row, int column, std::uint32_t colour) {
  for (int y = 10 + 10 * row; y < 20 + 10 * row; ++y) {
    for (int x = 12 * column; x < 12 * column + 12; ++x) {
      if (picture.Pixel(x, y) == colour) return true;
    }
  }
  return false;
}

struct DecoderWindow : testing::Test {
  support::FakeDriver driver;
  uitest::Window window;
  void SetUp() override {
    driver.readData = uitest::PageBytes(100, false, 0x20);
    window.Start(driver);
  }
  ui::TForm1& form() { return *window.form; }
};

TEST(StartWithoutDecoder, WarnsGreysTheButtonsBlackensThePictureAndRequestsNothing) {
  support::FakeDriver driver;
  driver.addressResults[0x22] = 1;
  uitest::Window window;
  window.Start(driver);
  ui::TForm1& form = *window.form;

  EXPECT_EQ(window.dialogs.warnings, std::vector<QString>{"Circuit télétexte non trouvé !"});
  for (const char* name : {"Button1", "Button2", "Button3", "Button4"}) {
    EXPECT_FALSE(Find<QPushButton>(form, name)->isEnabled()) << name;
  }
  for (const char* name :
       {"Ouvrirbtx1", "Sauverbtx1", "d1", "Texte1", "Fond1", "ImageST1", "MAJauto1", "Apropos1"}) {
    EXPECT_TRUE(Find<QAction>(form, name)->isEnabled()) << name;
  }
  const view::Picture& picture = form.ShownPicture();
  ASSERT_EQ(picture.Width(), 480);
  ASSERT_EQ(picture.Height(), 250);
  EXPECT_TRUE(std::all_of(picture.Data(), picture.Data() + 480 * 250,
                          [](std::uint32_t pixel) { return pixel == kBlack; }));
  EXPECT_EQ(driver.transcript,
            (Lines{"I2C_Init", "I2C_Start -> 0", "I2C_Address 0x22 -> 1", "I2C_Stop"}));
}

TEST(StartWithoutDecoder, ANoDeviceBusGivesTheWarningAndDescribesItself) {
  bus::NoDeviceDriver driver;
  uitest::Window window;
  window.Start(driver);
  EXPECT_EQ(window.dialogs.warnings.size(), 1u);
  Trigger(*window.form, "Apropos1");
  ASSERT_EQ(window.dialogs.informations.size(), 1u);
  EXPECT_TRUE(window.dialogs.informations[0].contains("aucun décodeur"));
}

TEST_F(DecoderWindow, StartInitialisesRequestsTheBoxPageAndCapturesAtOnce) {
  EXPECT_TRUE(window.dialogs.warnings.empty());
  const Lines expected = Concat({
      {"I2C_Init", "I2C_Start -> 0", "I2C_Address 0x22 -> 0", "I2C_Send 3: 00 00 00",
       "I2C_Address 0x22 -> 0", "I2C_Send 5: 04 00 0f 0f 07", "I2C_Stop"},
      uitest::RequestLines(100),
      {"I2C_Start -> 0", "I2C_Address 0x22 -> 0", "I2C_Send 3: 09 00 00", "I2C_Address 0x23 -> 0"},
  });
  ASSERT_GE(driver.transcript.size(), expected.size() + 2);
  EXPECT_EQ(Lines(driver.transcript.begin(), driver.transcript.begin() + expected.size()),
            expected);
  EXPECT_EQ(driver.transcript.back(), "I2C_Stop");
  EXPECT_EQ(driver.transcript.size(), expected.size() + 2);

  // Row 0 shows the header the request wrote: 100 in yellow in columns 2 to 4.
  for (int column : {2, 3, 4}) {
    EXPECT_TRUE(CellHasColour(form().ShownPicture(), 0, column, kYellow)) << column;
  }
  EXPECT_EQ(window.state.DisplayBuffer[2], 0x31);
}

struct ControlCase {
  const char* name;
  const char* parent;
  QRect geometry;
  const char* textProperty;
  const char* text;
};

TEST_F(DecoderWindow, ControlsAreAsDefined) {
  const ControlCase cases[] = {
      {"Image1", "ClientArea", {16, 112, 480, 250}, nullptr, nullptr},
      {"GroupBox1", "ClientArea", {16, 8, 169, 49}, "title", "Page"},
      {"SpinEdit1", "GroupBox1", {24, 16, 57, 26}, "text", "100"},
      {"Button4", "GroupBox1", {96, 16, 57, 25}, "text", "100"},
      {"Button1", "ClientArea", {24, 64, 73, 25}, "text", "Chercher"},
      {"Button2", "ClientArea", {112, 64, 73, 25}, "text", "Capture"},
      {"GroupBox2", "ClientArea", {200, 8, 297, 89}, "title", "Capture automatique"},
      {"Label1", "GroupBox2", {32, 24, 81, 16}, "text", "Page début :"},
      {"SpinEdit2", "GroupBox2", {128, 24, 57, 26}, "text", "100"},
      {"Label2", "GroupBox2", {192, 24, 28, 16}, "text", "Fin :"},
      {"SpinEdit3", "GroupBox2", {224, 24, 57, 26}, "text", "100"},
      {"Label3", "GroupBox2", {8, 56, 37, 16}, "text", "Vers :"},
      {"Edit1", "GroupBox2", {56, 56, 129, 24}, "text", "tlx_"},
      {"Button3", "GroupBox2", {208, 56, 73, 25}, "text", "Auto"},
  };
  for (const ControlCase& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* control = Find<QWidget>(form(), c.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget()->objectName(), c.parent);
    EXPECT_EQ(control->geometry(), c.geometry);
    if (c.textProperty) {
      EXPECT_EQ(control->property(c.textProperty).toString(), c.text);
    }
  }
  EXPECT_NE(Find<ui::PageBox>(form(), "SpinEdit2"), nullptr);
  EXPECT_NE(Find<ui::PageBox>(form(), "SpinEdit3"), nullptr);
  EXPECT_NE(Find<ui::PictureView>(form(), "Image1"), nullptr);
}

TEST_F(DecoderWindow, WindowIsFixedPlacedAndCaptioned) {
  form().show();
  EXPECT_EQ(form().windowTitle(), "Décodeur Télétexte");
  EXPECT_EQ(form().centralWidget()->size(), QSize(512, 376));
  EXPECT_EQ(form().minimumSize(), form().maximumSize());
  EXPECT_EQ(form().centralWidget()->geometry().top(), form().menuBar()->geometry().bottom() + 1);
  EXPECT_FALSE(form().windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(form().windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(form().pos(), QPoint(343, 168));
  EXPECT_EQ(form().font().family(), "System");
  EXPECT_EQ(form().font().pixelSize(), 13);
  EXPECT_EQ(form().focusWidget(), Find<QWidget>(form(), "Button1"));
}

TEST_F(DecoderWindow, TabOrderFollowsTheDefinition) {
  const QStringList order = {"SpinEdit1", "Button4",   "Button1", "Button2",
                             "SpinEdit2", "SpinEdit3", "Edit1",   "Button3"};
  QStringList seen;
  QWidget* widget = Find<QWidget>(form(), "SpinEdit1");
  for (int step = 0; step < 200 && seen.size() < order.size(); ++step) {
    if (order.contains(widget->objectName()) && !seen.contains(widget->objectName())) {
      seen << widget->objectName();
    }
    widget = widget->nextInFocusChain();
  }
  EXPECT_EQ(seen, order);
}

struct MenuCase {
  const char* name;
  const char* menu;
  const char* caption;
  bool checkable;
  bool checked;
  bool enabled;
};

TEST_F(DecoderWindow, MenusAreAsDefined) {
  const MenuCase cases[] = {
      {"Ouvrirbtx1", "Fichier1", "Ouvrir", false, false, true},
      {"Sauverbtx1", "Fichier1", "Sauver", false, false, true},
      {"d1", "Fichier1", "Quitter", false, false, true},
      {"Texte1", "Tl1", "Texte", true, true, true},
      {"Fond1", "Tl1", "Fond", true, false, true},
      {"ImageST1", "Tl1", "Image (S.T.)", true, false, true},
      {"Envoipage1", "Spcial1", "Envoi page", false, false, false},
      {"Stopdcodeur1", "Spcial1", "Stop décodeur", true, false, false},
      {"MAJauto1", "Spcial1", "MAJ auto", true, false, true},
      {"Pagesendirect1", "Affichage1", "Pages en direct", true, false, true},
      {"Rendutlvision1", "Affichage1", "Rendu télévision", true, false, true},
      {"Rvler1", "Affichage1", "Révéler", true, false, true},
      {"Rgion0", "Rgion1", "Europe de l'Ouest", true, true, true},
      {"Zoomx1", "Zoom1", "×1", true, true, true},
      {"Zoomx4", "Zoom1", "×4", true, false, true},
      {"Ajusterlafentre1", "Zoom1", "Ajuster à la fenêtre", true, false, true},
      {"Lissagedescaractres1", "Affichage1", "Lissage des caractères", true, true, true},
      {"Raccourcisclavier1", "Affichage1", "Raccourcis clavier", true, false, true},
      {"Apropos1", "N1", "A propos...", false, false, true},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    QAction* action = Find<QAction>(form(), c.name);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(Find<QMenu>(form(), c.menu)->actions().contains(action));
    EXPECT_EQ(action->text(), c.caption);
    EXPECT_EQ(action->isCheckable(), c.checkable);
    EXPECT_EQ(action->isChecked(), c.checked);
    EXPECT_EQ(action->isEnabled(), c.enabled);
    EXPECT_TRUE(action->shortcut().isEmpty());
  }
  QStringList titles;
  for (QAction* menu : form().menuBar()->actions()) titles << menu->text();
  EXPECT_EQ(titles, (QStringList{"Fichier", "Télé", "Spécial", "Affichage", "?"}));
}

struct ShortcutCase {
  const char* name;
  const char* entry;
  QKeySequence shortcut;
  const char* caption;
};

TEST_F(DecoderWindow, RaccourcisClavierGivesTheMenusTheKeysOfQtProgramsAndTakesNoOtherKey) {
  const ShortcutCase cases[] = {
      {"open", "Ouvrirbtx1", QKeySequence(Qt::CTRL | Qt::Key_O), "&Ouvrir"},
      {"save", "Sauverbtx1", QKeySequence(Qt::CTRL | Qt::Key_S), "&Sauver"},
      {"export", "Exporter1", QKeySequence(Qt::CTRL | Qt::Key_E), "&Exporter…"},
      {"quit", "d1", QKeySequence(Qt::CTRL | Qt::Key_Q), "&Quitter"},
  };
  form().show();
  form().activateWindow();
  QApplication::processEvents();
  Trigger(form(), "Raccourcisclavier1");
  QStringList titles;
  for (QAction* menu : form().menuBar()->actions()) titles << menu->text();
  EXPECT_EQ(titles, (QStringList{"&Fichier", "&Télé", "&Spécial", "&Affichage", "&?"}));
  for (const ShortcutCase& c : cases) {
    SCOPED_TRACE(c.name);
    QAction* entry = Find<QAction>(form(), c.entry);
    EXPECT_EQ(entry->shortcut(), c.shortcut);
    EXPECT_EQ(entry->text(), c.caption);
  }
  // The shortcuts and the menu bar's mnemonics are none of the remote control's keys.
  for (QAction* entry : form().findChildren<QAction*>()) {
    SCOPED_TRACE(entry->text().toStdString());
    QKeySequence keys = entry->shortcut();
    const qsizetype mnemonic = entry->text().indexOf(u'&');
    if (keys.isEmpty() && mnemonic >= 0 && form().menuBar()->actions().contains(entry))
      keys = QKeySequence(Qt::ALT | QKeySequence(entry->text().mid(mnemonic + 1, 1))[0].key());
    if (keys.isEmpty()) continue;
    ui::RemoteKeys remote;
    EXPECT_EQ(remote.Press(keys[0].key(), keys[0].keyboardModifiers()).action,
              ui::RemoteAction::kNone);
  }
  // Typed with the page box's focus, they reach the menus, not the box.
  ui::PageBox* box = Find<ui::PageBox>(form(), "SpinEdit1");
  box->setFocus();
  QTest::keyClick(box, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(window.dialogs.openDialogs.size(), 1u);
  QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(window.dialogs.saveDialogs.size(), 1u);
  QTest::keyClick(box, Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(window.dialogs.exportDialogs.size(), 1u);
  EXPECT_EQ(box->text(), "100");

  Trigger(form(), "Raccourcisclavier1");
  for (const ShortcutCase& c : cases) {
    QAction* entry = Find<QAction>(form(), c.entry);
    EXPECT_TRUE(entry->shortcut().isEmpty()) << c.name;
    EXPECT_EQ(entry->text(), QString::fromUtf8(c.caption).remove(u'&')) << c.name;
  }
  QTest::keyClick(box, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(window.dialogs.openDialogs.size(), 1u) << "no shortcut once turned off";

  Trigger(form(), "Raccourcisclavier1");
  QTest::keyClick(box, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(form().isVisible());
}

TEST_F(DecoderWindow, TimersAreSetAndStopped) {
  EXPECT_EQ(Find<QTimer>(form(), "Timer1")->interval(), 5000);
  EXPECT_EQ(Find<QTimer>(form(), "Timer2")->interval(), 10000);
  EXPECT_FALSE(Find<QTimer>(form(), "Timer1")->isActive());
  EXPECT_FALSE(Find<QTimer>(form(), "Timer2")->isActive());
}

TEST_F(DecoderWindow, ChercherRequestsTheBoxPage) {
  Find<ui::PageBox>(form(), "SpinEdit1")->SetValue(899);
  const std::size_t before = driver.transcript.size();
  Find<QPushButton>(form(), "Button1")->click();
  EXPECT_EQ(Tail(driver.transcript, before), uitest::RequestLines(899));
}

TEST_F(DecoderWindow, HundredSetsTheBoxAndRequests) {
  ui::PageBox* box = Find<ui::PageBox>(form(), "SpinEdit1");
  box->SetValue(345);
  const std::size_t before = driver.transcript.size();
  Find<QPushButton>(form(), "Button4")->click();
  EXPECT_EQ(box->Value(), 100);
  EXPECT_EQ(Tail(driver.transcript, before), uitest::RequestLines(100));
}

TEST_F(DecoderWindow, CaptureCopiesAndRedraws) {
  uitest::Queue(driver, uitest::PageBytes(234, true, 0x41));
  Find<QPushButton>(form(), "Button2")->click();
  EXPECT_EQ(window.state.DisplayBuffer[4], 0x34);
  EXPECT_EQ(window.state.DisplayBuffer[959], 0x41);
  EXPECT_TRUE(CellHasColour(form().ShownPicture(), 0, 4, kYellow));
  EXPECT_TRUE(CellHasColour(form().ShownPicture(), 5, 10, view::Rgb(255, 255, 255)));
}

TEST_F(DecoderWindow, CaptureOnABusyBusChangesNothing) {
  driver.startResult = 1;
  const auto displayBefore = window.state.DisplayBuffer;
  const std::vector<std::uint32_t> pixels(form().ShownPicture().Data(),
                                          form().ShownPicture().Data() + 480 * 250);
  Find<QPushButton>(form(), "Button2")->click();
  EXPECT_EQ(window.state.DisplayBuffer, displayBefore);
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), form().ShownPicture().Data()));
}

struct TeleCase {
  const char* toggled;
  const char* sent;
};

TEST_F(DecoderWindow, TeleEntriesToggleThenSendAllThreeMarks) {
  // Each row toggles one more entry; the marks accumulate.
  const TeleCase cases[] = {
      {"Fond1", "05 ce ce"},     // Texte and Fond
      {"ImageST1", "05 cf cf"},  // Texte, Fond and Image
      {"Texte1", "05 c3 c3"},    // Fond and Image
      {"Fond1", "05 03 03"},     // Image
      {"ImageST1", "05 02 02"},  // none
  };
  for (const TeleCase& c : cases) {
    SCOPED_TRACE(c.toggled);
    const std::size_t before = driver.transcript.size();
    Trigger(form(), c.toggled);
    EXPECT_EQ(Tail(driver.transcript, before),
              (Lines{"I2C_Start -> 0", "I2C_Address 0x22 -> 0",
                     std::string("I2C_Send 3: ") + c.sent, "I2C_Stop"}));
  }
}

TEST_F(DecoderWindow, MajAutoRunsTheTenSecondCaptureExactlyWhileChecked) {
  QTimer* timer2 = Find<QTimer>(form(), "Timer2");
  Trigger(form(), "MAJauto1");
  EXPECT_TRUE(Find<QAction>(form(), "MAJauto1")->isChecked());
  EXPECT_TRUE(timer2->isActive());

  uitest::Queue(driver, uitest::PageBytes(321, true, 0x42));
  const std::size_t before = driver.transcript.size();
  Fire(form(), "Timer2");
  EXPECT_EQ(Tail(driver.transcript, before).front(), "I2C_Start -> 0");
  EXPECT_EQ(window.state.DisplayBuffer[959], 0x42);

  Trigger(form(), "MAJauto1");
  EXPECT_FALSE(Find<QAction>(form(), "MAJauto1")->isChecked());
  EXPECT_FALSE(timer2->isActive());
}

TEST_F(DecoderWindow, AproposNamesTheProgramThenShowsTheDriverInformation) {
  Trigger(form(), "Apropos1");
  ASSERT_EQ(window.dialogs.informations.size(), 1u);
  const QString text = window.dialogs.informations[0];
  EXPECT_TRUE(text.startsWith("teletexte " TELETEXTE_VERSION " — Décodeur Télétexte\n\n"))
      << text.toStdString();
  EXPECT_TRUE(text.endsWith("fake driver"));
  EXPECT_EQ(driver.transcript.back(), "I2C_Info");
}

TEST_F(DecoderWindow, QuitterAndTheCloseBoxSendNothing) {
  form().show();
  const std::size_t before = driver.transcript.size();
  Trigger(form(), "d1");
  EXPECT_FALSE(form().isVisible());
  form().show();
  form().close();
  EXPECT_FALSE(form().isVisible());
  EXPECT_EQ(driver.transcript.size(), before);
}

TEST_F(DecoderWindow, MousePressesArriveInPicturePixels) {
  // A page link under the press proves where the press landed: "123" in row 3, columns 10-12.
  std::vector<std::uint8_t> page = uitest::PageBytes(100, true, 0x20);
  for (int i = 0; i < 3; ++i) page[40 * 3 + 10 + i] = static_cast<std::uint8_t>('1' + i);
  uitest::Queue(driver, page);
  Find<QPushButton>(form(), "Button2")->click();
  const std::size_t before = driver.transcript.size();
  QTest::mouseClick(Find<QWidget>(form(), "Image1"), Qt::RightButton, Qt::ShiftModifier,
                    QPoint(12 * 11 + 5, 10 + 10 * 3 + 5));
  EXPECT_EQ(Find<ui::PageBox>(form(), "SpinEdit1")->Value(), 123);
  EXPECT_EQ(Tail(driver.transcript, before), uitest::RequestLines(123));
}

}  // namespace
