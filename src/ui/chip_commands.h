#pragma once

#include "decoder/decoder.h"
#include "page/page_state.h"

class QObject;
class QTimer;

namespace ui {

class BusStatus;
class PageBox;
class PagePicture;
struct DisplayOptions;

// The classic commands to the chip: finding it at start-up, asking for the page box's page,
// capturing the page into the picture (by hand or every ten seconds with "MAJ auto"), following
// a page number on the picture, and the "Télé" and "Spécial" menus' settings.
class ChipCommands {
 public:
  // The refresh timer is a child of `owner`. All references outlive the commands.
  ChipCommands(decoder::Decoder& decoder, page::PageState& state, PageBox& pageBox, BusStatus& bus,
               PagePicture& picture, const DisplayOptions& display, QObject& owner);

  // "MAJ auto"'s timer, whose ticks capture the page.
  QTimer* RefreshTimer() const { return refresh_; }

  // Looks for the chip and sets it up; false when it does not answer.
  bool Start();
  bool DecoderFound() const { return decoderFound_; }
  void RequestBoxPage();
  void CapturePage();
  // Sets the page box to the page number under a picture pixel; false where there is none.
  bool FollowLink(int x, int y);
  // "Texte", "Fond", "Image (S.T.)".
  void SendTeleOptions(bool text, bool background, bool picture);
  void SendPage();
  void SetDecoderStopped(bool stopped);
  void SetAutoRefresh(bool on);

 private:
  decoder::Decoder& decoder_;
  page::PageState& state_;
  PageBox& pageBox_;
  BusStatus& bus_;
  PagePicture& picture_;
  const DisplayOptions& display_;
  QTimer* refresh_;
  bool decoderFound_ = false;
};

}  // namespace ui
