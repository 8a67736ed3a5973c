#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "page/page_state.h"

namespace page {

// The outcome of a file command; error is the French text the error box shows, naming the file
// and the reason.
struct FileResult {
  bool ok = true;
  std::string error;
  // With ok: something the user should know about what was done, in French; usually empty.
  std::string notice;
};

inline constexpr std::size_t kTextExportBytes = kPageRows * (kColumns + 2);  // 1008

// The content of a raw page file: PageBuffer bytes 0-959, nothing else.
std::span<const std::uint8_t, kPageBytes> PageFileBytes(const PageState& state);

// Raw page file: PageFileBytes written atomically.
FileResult WritePageFile(const PageState& state, const std::filesystem::path& path);

// Reads up to 960 bytes into PageBuffer: a shorter file leaves the bytes past its end as they
// were, and says so in the notice; a longer one is read to 960. An empty or unreadable file is an
// error and changes nothing. The caller copies to display and redraws.
FileResult ReadPageFile(PageState& state, const std::filesystem::path& path);

// Text export: 24 lines of the 40 bytes of each row, every byte outside 0x21-0x7F as a space,
// each line ended by CR LF.
FileResult WriteTextExport(const PageState& state, const std::filesystem::path& path);

// The formats of the files the window opens and saves, in the order a name asking for several
// is dealt with: one after the other, so the last one stays.
enum class PageFileKind { kBmp, kBtx, kTxt };

// Which formats a file name asks for, in that order: ".BMP", ".BTX" and ".TXT" anywhere in the
// file's own name (not in its folders), without regard to case. Several may match; none may.
std::vector<PageFileKind> KindsOf(const std::filesystem::path& path);

// Reads the file whole, or its first limit bytes, into bytes. An empty, unreadable or
// non-regular file is an error and leaves bytes as they were.
FileResult ReadFileBytes(const std::filesystem::path& path, std::size_t limit,
                         std::vector<std::uint8_t>& bytes);

// The errors of every file command: the file named, and the reason in French.
FileResult ReadFailure(const std::filesystem::path& path, const std::string& reason);
FileResult WriteFailure(const std::filesystem::path& path, const std::string& reason);
// Why a file or folder could not be written, from the system's errno, in French.
std::string WriteReason(int error);

// Writes the whole content to a temporary file beside the target, flushes it to the disk and
// only then renames it over the target: a failed save (full disk, no access, missing folder)
// leaves the old file as it was and no temporary file behind. A symbolic link is written through.
FileResult WriteFileAtomically(const std::filesystem::path& path,
                               std::span<const std::uint8_t> bytes);

// A file not there yet, into a folder this program has just made and alone writes to (open as
// `folderFd`, named `folderPath` for the messages): none of the checks of an existing file, a
// link or a pipe under the name, which cannot be there, and every path taken from the open
// folder. The file gets its name only once whole: written unnamed (O_TMPFILE) and then linked,
// or where the system cannot, through a temporary file and a rename as above. A name already
// taken is refused with the first, replaced with the second. For many files at once (an
// archive of a whole service) the flushing is left to the system: waiting for the disk on every
// file would cost many times more than making them.
FileResult WriteNewFileAtomicallyUnsynced(int folderFd, const std::filesystem::path& folderPath,
                                          const std::string& name,
                                          std::span<const std::uint8_t> bytes);

// The step that puts the bytes into the open temporary file: 0, or the errno of the failure.
// Replaceable so that tests can play a disk that fills up halfway.
using WriteAllBytes = std::function<int(int fd, std::span<const std::uint8_t> bytes)>;
FileResult WriteFileAtomically(const std::filesystem::path& path,
                               std::span<const std::uint8_t> bytes, const WriteAllBytes& write);

}  // namespace page
