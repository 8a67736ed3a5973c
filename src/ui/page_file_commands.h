#pragma once

#include <QString>
#include <filesystem>
#include <optional>

#include "archive/archived_page.h"
#include "page/page_files.h"
#include "page/page_state.h"

class QWidget;

namespace ui {

class Dialogs;
class PageBox;
class PagePicture;
struct DisplayOptions;

// "Ouvrir", "Sauver" and "Exporter…": the page (or the picture, as a bitmap) read from and
// written to the files the user names.
class PageFileCommands {
 public:
  // All references outlive the commands.
  PageFileCommands(page::PageState& state, PagePicture& picture, const PageBox& pageBox,
                   const DisplayOptions& display, Dialogs& dialogs, QWidget& window);

  void Open();
  void Save();
  // The page in one of the archive formats.
  void Export();

 private:
  // One file kind of an "Ouvrir" or "Sauver" command.
  page::FileResult OpenFile(page::PageFileKind kind, const std::filesystem::path& path);
  page::FileResult SaveFile(page::PageFileKind kind, const std::filesystem::path& path);
  using FileCommand = page::FileResult (PageFileCommands::*)(page::PageFileKind,
                                                             const std::filesystem::path&);
  // Runs the command on each kind the name chosen asks for (a.btx.txt: both), in turn, until one
  // fails; nothing when the dialog was cancelled. What a kind notices (a short page) is said.
  void EachKindOf(const std::optional<QString>& chosen, const char* nothingDone,
                  FileCommand command);
  // The page in PageBuffer as an archive keeps it, with what the window knows of it.
  archive::ArchivedPage ShownArchivedPage() const;

  page::PageState& state_;
  PagePicture& picture_;
  const PageBox& pageBox_;
  const DisplayOptions& display_;
  Dialogs& dialogs_;
  QWidget& window_;
};

}  // namespace ui
