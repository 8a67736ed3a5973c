#include "page/page_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <utility>

namespace page {
namespace {

namespace fs = std::filesystem;

std::string Reason(int error, bool reading) {
  switch (error) {
    case ENOENT:
      return reading ? "fichier introuvable" : "le dossier n'existe pas";
    case EACCES:
    case EPERM:
      return "accès refusé";
    case ENOSPC:
    case EDQUOT:
      return "disque plein";
    case EROFS:
      return "support en lecture seule";
    case EISDIR:
      return "c'est un dossier";
    case ENOTDIR:
      return "un élément du chemin n'est pas un dossier";
    case EFBIG:
      return "fichier trop grand pour ce support";
    case ENAMETOOLONG:
      return "nom trop long";
    case EIO:
      return "erreur d'entrée-sortie";
    default:
      return std::string("erreur système (")
          .append(std::generic_category().message(error))
          .append(")");
  }
}

// Appends rather than chains operator+: GCC 12 at -O3 misreads such chains as overlapping copies.
std::string FileMessage(const char* action, const fs::path& path, const std::string& reason) {
  return std::string(action).append(path.string()).append("\" : ").append(reason).append(".");
}

constexpr const char* kNotRegular = "ce n'est pas un fichier ordinaire";

FileResult WriteError(const fs::path& path, int error) {
  return WriteFailure(path, WriteReason(error));
}

int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return 0;
}

// Where the bytes must land: a symbolic link keeps pointing at the file it names.
fs::path Destination(const fs::path& path) {
  std::error_code error;
  if (!fs::is_symlink(path, error)) return path;
  const fs::path target = fs::read_symlink(path, error);
  if (error) return path;
  return target.is_absolute() ? target : path.parent_path() / target;
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

// The temporary file, flushed to the disk, renamed over the target.
static FileResult WriteThroughTemporary(const fs::path& path, std::span<const std::uint8_t> bytes,
                                        const WriteAllBytes& write);

std::string WriteReason(int error) {
  return Reason(error, false);
}

FileResult ReadFailure(const fs::path& path, const std::string& reason) {
  return {false, FileMessage("Impossible de lire le fichier \"", path, reason), {}};
}

FileResult WriteFailure(const fs::path& path, const std::string& reason) {
  return {false, FileMessage("Impossible d'écrire le fichier \"", path, reason), {}};
}

FileResult WriteFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes) {
  return WriteFileAtomically(path, bytes, WriteAll);
}

FileResult WriteFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes,
                               const WriteAllBytes& write) {
  return WriteThroughTemporary(path, bytes, write);
}

static FileResult WriteThroughTemporary(const fs::path& path, std::span<const std::uint8_t> bytes,
                                        const WriteAllBytes& write) {
  const fs::path target = Destination(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

  // A rename would replace a file the user may not write to: refuse as writing into it would.
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return WriteError(path, EISDIR);
  // A pipe or a device would be swapped for a plain file by the rename.
  if (exists && !S_ISREG(existing.st_mode)) return WriteFailure(path, kNotRegular);
  if (exists && ::access(target.c_str(), W_OK) != 0) return WriteError(path, errno);

  fs::path temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    std::string name = ".";
    name.append(target.filename().string())
        .append(".tmp-")
        .append(std::to_string(::getpid()))
        .append("-")
        .append(std::to_string(attempt));
    temporary = folder / name;
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return WriteError(path, errno);
  }
  if (fd < 0) return WriteError(path, EEXIST);
  if (exists) ::fchmod(fd, existing.st_mode & 0777);

  int error = write(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return WriteError(path, error);
  }
  SyncFolder(folder);
  return {};
}

// A file with no name yet, given its name once whole (linkat through /proc): nothing half-written
// ever has a name, and one directory update instead of two. 0, the errno of a failure, or
// EOPNOTSUPP when the system or the filesystem cannot.
static int WriteThroughUnnamedFile(int folderFd, const std::string& name,
                                   std::span<const std::uint8_t> bytes) {
  static std::atomic<bool> unavailable = false;
  if (unavailable.load(std::memory_order_relaxed)) return EOPNOTSUPP;
  const int fd = ::openat(folderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int error = errno;
    if (error != EOPNOTSUPP && error != EISDIR && error != EINVAL) return error;
    unavailable = true;
    return EOPNOTSUPP;
  }
  int error = WriteAll(fd, bytes);
  if (error == 0) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), folderFd, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      error = errno;
      // No /proc to name the file through.
      if (error == ENOENT && ::access("/proc/self/fd", X_OK) != 0) {
        unavailable = true;
        error = EOPNOTSUPP;
      }
    }
  }
  // Unnamed, the file goes with its last descriptor.
  ::close(fd);
  return error;
}

FileResult WriteNewFileAtomicallyUnsynced(int folderFd, const fs::path& folderPath,
                                          const std::string& name,
                                          std::span<const std::uint8_t> bytes) {
  const int unnamed = WriteThroughUnnamedFile(folderFd, name, bytes);
  if (unnamed == 0) return {};
  if (unnamed != EOPNOTSUPP) return WriteError(folderPath / name, unnamed);
  // The process's number is in the temporary name, as above, so that a temporary file of a run
  // that was killed is told from this one's.
  static const std::string kProcess = std::to_string(::getpid());
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    std::string next = ".";
    next.append(name).append(".tmp-").append(kProcess).append("-").append(std::to_string(attempt));
    temporary = std::move(next);
    fd = ::openat(folderFd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return WriteError(folderPath / name, errno);
  }
  if (fd < 0) return WriteError(folderPath / name, EEXIST);
  int error = WriteAll(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::renameat(folderFd, temporary.c_str(), folderFd, name.c_str()) != 0)
    error = errno;
  if (error != 0) {
    ::unlinkat(folderFd, temporary.c_str(), 0);
    return WriteError(folderPath / name, error);
  }
  return {};
}

std::span<const std::uint8_t, kPageBytes> PageFileBytes(const PageState& state) {
  return std::span(state.PageBuffer).first<kPageBytes>();
}

FileResult WritePageFile(const PageState& state, const fs::path& path) {
  return WriteFileAtomically(path, PageFileBytes(state));
}

FileResult ReadFileBytes(const fs::path& path, std::size_t limit,
                         std::vector<std::uint8_t>& bytes) {
  // Non-blocking, so that a pipe given as the file cannot freeze the window.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ReadFailure(path, Reason(errno, true));
  struct stat opened {};
  if (::fstat(fd, &opened) == 0 && !S_ISREG(opened.st_mode) && !S_ISDIR(opened.st_mode)) {
    ::close(fd);
    return ReadFailure(path, kNotRegular);
  }
  // Read whole before handing over, so that a failing read changes nothing. Pieces of the
  // file's size (and one byte to see its end) where it has one, so a small file costs little.
  constexpr std::size_t kLargestChunk = 64 * 1024;
  const std::size_t chunk =
      opened.st_size > 0 ? std::min(static_cast<std::size_t>(opened.st_size) + 1, kLargestChunk)
                         : kLargestChunk;
  std::vector<std::uint8_t> content;
  int error = 0;
  while (content.size() < limit) {
    const std::size_t count = content.size();
    content.resize(count + std::min(chunk, limit - count));
    const ssize_t got = ::read(fd, content.data() + count, content.size() - count);
    const int readError = got < 0 ? errno : 0;
    content.resize(count + (got > 0 ? static_cast<std::size_t>(got) : 0));
    if (readError == EINTR) continue;
    error = readError;
    if (got <= 0) break;
  }
  ::close(fd);
  if (error != 0) return ReadFailure(path, Reason(error, true));
  if (content.empty()) return ReadFailure(path, "le fichier est vide");
  bytes = std::move(content);
  return {};
}

FileResult ReadPageFile(PageState& state, const fs::path& path) {
  std::vector<std::uint8_t> bytes;
  FileResult read = ReadFileBytes(path, kPageBytes, bytes);
  if (!read.ok) return read;
  std::copy(bytes.begin(), bytes.end(), state.PageBuffer.begin());
  if (bytes.size() < kPageBytes) {
    read.notice = FileMessage("Page incomplète dans le fichier \"", path,
                              "seuls les " + std::to_string(bytes.size()) +
                                  " premiers octets sur 960 ont été lus, le reste de la page est "
                                  "celui d'avant");
  }
  return read;
}

FileResult WriteTextExport(const PageState& state, const fs::path& path) {
  std::array<std::uint8_t, kTextExportBytes> text{};
  auto out = text.begin();
  for (int row = 0; row < kPageRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const std::uint8_t byte = state.PageBuffer[row * kColumns + column];
      *out++ = byte >= 0x21 && byte <= 0x7F ? byte : std::uint8_t{0x20};
    }
    *out++ = 0x0D;
    *out++ = 0x0A;
  }
  return WriteFileAtomically(path, text);
}

std::vector<PageFileKind> KindsOf(const fs::path& path) {
  std::string name = path.filename().string();
  // ASCII only: the program's locale must not change which names match.
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  constexpr std::pair<const char*, PageFileKind> kExtensions[] = {
      {".BMP", PageFileKind::kBmp}, {".BTX", PageFileKind::kBtx}, {".TXT", PageFileKind::kTxt}};
  std::vector<PageFileKind> kinds;
  for (const auto& [extension, kind] : kExtensions) {
    if (name.find(extension) != std::string::npos) kinds.push_back(kind);
  }
  return kinds;
}

}  // namespace page
