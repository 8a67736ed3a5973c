#include "ui/recordings.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "teletext/teletext_streams.h"
#include "ui/dialogs.h"
#include "ui/source_tuner.h"

namespace ui {
namespace {

const QString kRecordingFilter =
    QStringLiteral("Enregistrements télétexte (*.t42 *.ts *.m2ts *.mts *.tti *.ttix)");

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

}  // namespace

bool Recordings::OpenRecording() {
  if (!tuner_) return false;
  const std::optional<QString> chosen =
      dialogs_.OpenFileName(&window_, {kRecordingFilter, QString()});
  if (!chosen) return false;
  std::filesystem::path recording = PathOf(*chosen);
  // A transport stream with several teletext streams: the user picks one, the stream carrying
  // page 100 (else the most pages) offered first.
  const teletext::TeletextStreamList list = teletext::ListTeletextStreams(recording);
  if (list.error.empty() && list.streams.size() > 1) {
    QStringList choices;
    for (const teletext::TeletextStreamInfo& stream : list.streams)
      choices << QString::fromStdString(StreamChoice(stream));
    const std::optional<int> picked = dialogs_.Choose(
        &window_, QStringLiteral("Flux télétexte"),
        QStringLiteral("Cet enregistrement porte plusieurs flux télétexte :"), choices,
        static_cast<int>(teletext::DefaultStream(list.streams).value_or(0)));
    if (!picked) return false;
    recording += std::string(":").append(
        std::to_string(list.streams[static_cast<std::size_t>(*picked)].pid));
  }
  const std::string error = tuner_->TuneRecording(recording);
  if (!error.empty()) ShowFileError(dialogs_, window_, error);
  return error.empty();
}

bool Recordings::OpenFolder() {
  if (!tuner_) return false;
  const std::optional<QString> chosen =
      dialogs_.FolderName(&window_, QStringLiteral("Dossier de pages TTI"));
  if (!chosen) return false;
  const std::string error = tuner_->TuneRecording(PathOf(*chosen));
  if (!error.empty()) ShowFileError(dialogs_, window_, error);
  return error.empty();
}

bool Recordings::TuneDemoService() {
  if (!tuner_) return false;
  tuner_->TuneDemoService();
  return true;
}

}  // namespace ui
