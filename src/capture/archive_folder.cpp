#include "capture/archive_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "capture/index_page.h"
#include "capture/service_json.h"
#include "page/page_files.h"
#include "page/page_state.h"
#include "teletext/national_region.h"
#include "teletext/page_number.h"

namespace capture {
namespace {

namespace fs = std::filesystem;

std::string Subcode(int subcode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", subcode & 0xFFFF);
  return text;
}

// Appends rather than chains operator+ on a literal: GCC 12 at -O3 misreads such chains as
// overlapping copies.
std::string Stem(const cache::PageKey& key) {
  return std::string("P")
      .append(teletext::PageName(key.page))
      .append("-")
      .append(Subcode(key.subcode));
}

std::string FileName(const cache::PageKey& key, archive::ExportFormat format) {
  std::string name = archive::HoldsSubpages(format)
                         ? std::string("P").append(teletext::PageName(key.page))
                         : Stem(key);
  return name.append(".").append(archive::ExtensionOf(format));
}

// A folder of its own for the run: a second run started within the same second gets "-2".
std::string MakeRunFolder(const fs::path& out, const std::string& stamp, fs::path& folder) {
  for (int attempt = 1; attempt < 100; ++attempt) {
    folder = out / (attempt == 1 ? stamp : stamp + "-" + std::to_string(attempt));
    if (::mkdir(folder.c_str(), 0777) == 0) return {};
    if (errno != EEXIST) {
      const int error = errno;
      return "Impossible de créer le dossier « " + folder.string() +
             " » : " + page::WriteReason(error) + ".";
    }
  }
  return "Impossible de créer un dossier pour la capture dans « " + out.string() + " ».";
}

// The run's folder, open for the files written into it.
class OpenFolder {
 public:
  explicit OpenFolder(const fs::path& folder)
      : path_(folder), fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~OpenFolder() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  page::FileResult Write(const std::string& name, std::span<const std::uint8_t> bytes) const {
    return page::WriteNewFileAtomicallyUnsynced(fd_, path_, name, bytes);
  }

 private:
  fs::path path_;
  int fd_;
};

// One file to export and write: the pages it holds, in what format, under what name.
struct FileJob {
  archive::ExportFormat format;
  std::span<const archive::ArchivedPage> pages;
  std::string name;
};

unsigned WorkersFor(unsigned asked, std::size_t jobs) {
  // Past a few threads the files' creation in one folder is the limit, not the exports.
  constexpr unsigned kMostWorkers = 8;
  unsigned workers =
      asked != 0 ? asked : std::min(std::thread::hardware_concurrency(), kMostWorkers);
  workers = std::max(workers, 1u);
  return static_cast<unsigned>(std::min<std::size_t>(workers, std::max<std::size_t>(jobs, 1)));
}

// Exports and writes the files on a few threads, each taking the next file not yet taken. The
// first failure is the one told; the others stop before their next file. An exception from an
// exporter is carried back to the caller's thread.
void WriteFiles(const std::vector<FileJob>& jobs, const archive::ExportOptions& options,
                unsigned workers, const OpenFolder& folder, WrittenArchive& written) {
  std::atomic<std::size_t> next = 0;
  std::atomic<int> count = 0;
  std::atomic<bool> stop = false;
  std::mutex failure;
  std::exception_ptr thrown;
  auto fail = [&](std::string error, std::exception_ptr exception) {
    const std::lock_guard lock(failure);
    if (!stop.exchange(true)) {
      written.error = std::move(error);
      thrown = std::move(exception);
    }
  };
  auto work = [&] {
    while (!stop.load(std::memory_order_relaxed)) {
      const std::size_t at = next.fetch_add(1, std::memory_order_relaxed);
      if (at >= jobs.size()) return;
      const FileJob& job = jobs[at];
      try {
        const std::vector<std::uint8_t> bytes =
            archive::ExportPages(job.format, job.pages, options);
        const page::FileResult result = folder.Write(job.name, bytes);
        if (!result.ok) return fail(result.error, nullptr);
        count.fetch_add(1, std::memory_order_relaxed);
      } catch (...) {
        return fail({}, std::current_exception());
      }
    }
  };
  {
    std::vector<std::jthread> threads;
    try {
      for (unsigned i = 1; i < workers; ++i) threads.emplace_back(work);
    } catch (const std::system_error&) {
      // No more threads to be had: those already started, and this one, do the work.
    }
    work();
  }
  written.fileCount += count.load();
  if (thrown) std::rethrow_exception(thrown);
}

bool WriteText(const std::string& name, const std::string& text, const OpenFolder& folder,
               WrittenArchive& written) {
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  const page::FileResult result = folder.Write(name, bytes);
  if (!result.ok) {
    written.error = result.error;
    return false;
  }
  ++written.fileCount;
  return true;
}

}  // namespace

archive::ArchivedPage ArchivedPageOf(const cache::PageKey& key, const cache::ChapterImage& image,
                                     std::chrono::system_clock::time_point received) {
  archive::ArchivedPage page;
  page.page = key.page;
  page.subcode = key.subcode;
  std::copy(image.rows.begin(), image.rows.end(), page.rows.begin());
  if (const std::optional<cache::PageSighting> sighting = cache::ReadSighting(image.status)) {
    page.controlBits = sighting->controlBits;
    page.nationalOption = sighting->nationalOption;
  }
  page.subset = teletext::SubsetFor(page.nationalOption, teletext::kDefaultRegion);
  page.received = received;
  return page;
}

CaptureRecord EngineRecord(const CaptureRun& run, const TimeBase& times, bool subpages,
                           bool changes, const PageList& pages) {
  CaptureRecord record;
  record.times = times;
  record.started = run.Started();
  record.ended = run.Ended();
  record.pages = pages;
  const cache::PageCache& cache = run.Engine().Cache();
  for (const auto& [key, entry] : run.Engine().Map().Entries()) {
    if (!pages.Contains(key.page)) continue;
    const cache::CachedPage* cached = cache.Find(key);
    record.service.push_back({.key = key,
                              .controlBits = entry.controlBits,
                              .nationalOption = entry.nationalOption,
                              .firstSeen = entry.firstSeen,
                              .lastSeen = entry.lastSeen,
                              .headersSeen = entry.sightings,
                              .receptions = cached ? cached->receptions : 0,
                              .versions = cached ? cached->version : 0});
  }
  for (const cache::PageKey& key : run.Kept()) {
    const cache::CachedPage* cached = cache.Find(key);
    record.kept.push_back(ArchivedPageOf(key, cached->image, times.WallOf(cached->arrived)));
  }
  for (const CapturedVersion& version : run.KeptVersions())
    record.versions.push_back(
        ArchivedPageOf(version.key, version.image, times.WallOf(version.arrived)));
  record.missing = run.Missing();
  record.subpages = subpages;
  record.changes = changes;
  return record;
}

WrittenArchive WriteArchive(const fs::path& out, const CaptureRecord& record,
                            const std::vector<archive::ExportFormat>& formats,
                            const archive::ExportOptions& options, unsigned workers) {
  WrittenArchive written;
  written.error =
      MakeRunFolder(out, NameStamp(record.times.WallOf(record.started)), written.folder);
  if (!written.error.empty()) return written;
  const OpenFolder folder(written.folder);
  if (!folder.IsOpen()) {
    written.error = "Impossible d'écrire dans le dossier « " + written.folder.string() +
                    " » : " + page::WriteReason(errno) + ".";
    return written;
  }

  const std::vector<archive::ArchivedPage>& pages = record.kept;
  std::set<int> pageNumbers;
  for (const archive::ArchivedPage& page : pages) pageNumbers.insert(page.page);
  archive::ExportOptions exportOptions = options;
  const bool html =
      std::find(formats.begin(), formats.end(), archive::ExportFormat::kHtml) != formats.end();
  // The exporter gives the number as the page shows it, in decimal.
  exportOptions.linkFor = [&](int shown) -> std::string {
    if (!html || shown < page::kFirstPage || shown > page::kLastPage ||
        !pageNumbers.contains(teletext::HeaderPage(shown)))
      return {};
    return FileName({teletext::HeaderPage(shown), 0}, archive::ExportFormat::kHtml);
  };

  // The names are given here, in order, so that they and the lists of files of each page are
  // the same however many threads write them.
  std::vector<FileJob> jobs;
  for (const archive::ExportFormat format : formats) {
    std::size_t first = 0;
    while (first < pages.size()) {
      // A format holding subpages takes every subpage of the page in one file.
      std::size_t end = first + 1;
      if (archive::HoldsSubpages(format))
        while (end < pages.size() && pages[end].page == pages[first].page) ++end;
      const std::span<const archive::ArchivedPage> group(pages.data() + first, end - first);
      std::string name = FileName({pages[first].page, pages[first].subcode}, format);
      for (const archive::ArchivedPage& page : group)
        written.files[{page.page, page.subcode}].push_back(name);
      jobs.push_back({format, group, std::move(name)});
      first = end;
    }
    std::set<std::string> versionNames;
    for (const archive::ArchivedPage& page : record.versions) {
      const cache::PageKey key{page.page, page.subcode};
      const std::string stem = Stem(key).append("-").append(NameStamp(page.received));
      const std::string extension = std::string(".").append(archive::ExtensionOf(format));
      std::string name = stem + extension;
      // Two versions within one second keep both.
      for (int n = 2; versionNames.contains(name); ++n)
        name = std::string(stem).append("-").append(std::to_string(n)).append(extension);
      versionNames.insert(name);
      written.files[key].push_back(name);
      jobs.push_back({format, std::span(&page, 1), std::move(name)});
    }
  }
  WriteFiles(jobs, exportOptions, WorkersFor(workers, jobs.size()), folder, written);
  if (!written.error.empty()) return written;
  if (!WriteText("index.html", IndexPage(record, written.files), folder, written)) return written;
  WriteText("service.json", ServiceJson(record, written.files), folder, written);
  return written;
}

}  // namespace capture
