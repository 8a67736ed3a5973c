#pragma once

#include <string_view>

#include "decoder/decoder.h"

// Every command the program sends the decoder, listed once for the tests that check what each
// one puts on the bus: as driver calls through the fake driver, and as kernel transfers through
// i2c-dev. Each of those tests gives its own expected output per command name.
namespace decodertest {

struct Command {
  std::string_view name;
  void (*run)(decoder::Decoder&);
};

inline constexpr Command kCommands[] = {
    {"Probe", [](decoder::Decoder& d) { d.ProbeDecoder(); }},
    {"Initialise", [](decoder::Decoder& d) { d.InitialiseDecoder(); }},
    {"Request100", [](decoder::Decoder& d) { d.RequestPage(100); }},
    {"Request123", [](decoder::Decoder& d) { d.RequestPage(123); }},
    {"Request800", [](decoder::Decoder& d) { d.RequestPage(800); }},
    {"Request899", [](decoder::Decoder& d) { d.RequestPage(899); }},
    {"Request102Subpage3", [](decoder::Decoder& d) { d.RequestSubpage(102, 0x0003); }},
    {"Request899Subpage3F7F", [](decoder::Decoder& d) { d.RequestSubpage(899, 0x3F7F); }},
    {"Capture", [](decoder::Decoder& d) { d.CapturePage(); }},
    {"ReadHeaderRow", [](decoder::Decoder& d) { d.ReadBlockStart(40); }},
    {"ReadWholeChapter", [](decoder::Decoder& d) { d.ReadBlockStart(960); }},
    {"PageArrived", [](decoder::Decoder& d) { d.PageArrived(); }},
    {"ReadNationalOption", [](decoder::Decoder& d) { d.ReadNationalOption(); }},
    {"ReadStatusRow",
     [](decoder::Decoder& d) {
       decoder::StatusRow status;
       d.ReadStatusRow(status);
     }},
    // The "Télé" marks: text, background, picture in boxes.
    {"OptionNone", [](decoder::Decoder& d) { d.OptionTele(false, false, false); }},
    {"OptionPicture", [](decoder::Decoder& d) { d.OptionTele(false, false, true); }},
    {"OptionText", [](decoder::Decoder& d) { d.OptionTele(true, false, false); }},
    {"OptionTextPicture", [](decoder::Decoder& d) { d.OptionTele(true, false, true); }},
    {"OptionBackground", [](decoder::Decoder& d) { d.OptionTele(false, true, false); }},
    {"OptionBackgroundPicture", [](decoder::Decoder& d) { d.OptionTele(false, true, true); }},
    {"OptionTextBackground", [](decoder::Decoder& d) { d.OptionTele(true, true, false); }},
    {"OptionAll", [](decoder::Decoder& d) { d.OptionTele(true, true, true); }},
    {"StopDecoder", [](decoder::Decoder& d) { d.SetDecoderStopped(true); }},
    {"ResumeDecoder", [](decoder::Decoder& d) { d.SetDecoderStopped(false); }},
    {"SendPage", [](decoder::Decoder& d) { d.SendPage(); }},
};

// The command of that name, or nullptr for a name the table does not have.
constexpr const Command* FindCommand(std::string_view name) {
  for (const Command& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

}  // namespace decodertest
