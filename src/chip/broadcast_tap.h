#pragma once

#include "broadcast/page_decoder.h"
#include "chip/emulated_driver.h"

namespace chip {

// The full page decoder of a television beside the emulated board, fed what the chip receives:
// every transmission of the service the board is tuned to, with its enhancement packets.
class BroadcastTap : public PacketReceiver {
 public:
  void Receive(const teletext::Packet& packet) override { decoder_.Feed(packet); }
  // Another channel: the pages of the old one are forgotten, as their numbers mean others now.
  void NewService() override { decoder_ = broadcast::PageDecoder(); }

  const broadcast::PageDecoder& Decoder() const { return decoder_; }

 private:
  broadcast::PageDecoder decoder_;
};

}  // namespace chip
