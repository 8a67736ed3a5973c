#include "capture/archive_folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>
#include <system_error>

#include "capture/index_page.h"
#include "capture/service_json.h"
#include "page/page_files.h"
#include "teletext/national_region.h"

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
  return std::string("P").append(PageName(key.page)).append("-").append(Subcode(key.subcode));
}

std::string FileName(const cache::PageKey& key, archive::ExportFormat format) {
  std::string name =
      archive::HoldsSubpages(format) ? std::string("P").append(PageName(key.page)) : Stem(key);
  return name.append(".").append(archive::ExtensionOf(format));
}

// A folder of its own for the run: a second run started within the same second gets "-2".
std::string MakeRunFolder(const fs::path& out, const std::string& stamp, fs::path& folder) {
  for (int attempt = 1; attempt < 100; ++attempt) {
    folder = out / (attempt == 1 ? stamp : stamp + "-" + std::to_string(attempt));
    if (::mkdir(folder.c_str(), 0777) == 0) return {};
    if (errno != EEXIST) {
      const int error = errno;
      return "Impossible de créer le dossier « " + folder.string() + " » : " +
             (error == ENOENT   ? std::string("le dossier n'existe pas")
              : error == ENOSPC ? std::string("disque plein")
              : error == EACCES ? std::string("accès refusé")
                                : std::generic_category().message(error)) +
             ".";
    }
  }
  return "Impossible de créer un dossier pour la capture dans « " + out.string() + " ».";
}

class Writer {
 public:
  explicit Writer(WrittenArchive& written) : written_(written) {}

  // False once a write has failed; later writes are not tried.
  bool Write(const std::string& name, std::span<const std::uint8_t> bytes) {
    if (!written_.error.empty()) return false;
    const page::FileResult result =
        page::WriteFileAtomicallyUnsynced(written_.folder / name, bytes);
    if (!result.ok) {
      written_.error = result.error;
      return false;
    }
    ++written_.fileCount;
    return true;
  }
  bool Write(const std::string& name, const std::string& text) {
    return Write(name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }

 private:
  WrittenArchive& written_;
};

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

WrittenArchive WriteArchive(const fs::path& out, const CaptureRecord& record,
                            const std::vector<archive::ExportFormat>& formats,
                            const archive::ExportOptions& options) {
  WrittenArchive written;
  written.error =
      MakeRunFolder(out, NameStamp(record.times.WallOf(record.started)), written.folder);
  if (!written.error.empty()) return written;
  Writer writer(written);

  std::vector<archive::ArchivedPage> pages;
  std::set<int> pageNumbers;
  for (const cache::PageKey& key : record.kept) {
    const cache::CachedPage* cached = record.cache->Find(key);
    pages.push_back(ArchivedPageOf(key, cached->image, record.times.WallOf(cached->arrived)));
    pageNumbers.insert(key.page);
  }
  archive::ExportOptions exportOptions = options;
  const bool html =
      std::find(formats.begin(), formats.end(), archive::ExportFormat::kHtml) != formats.end();
  // The exporter gives the number as the page shows it, in decimal.
  exportOptions.linkFor = [&](int shown) -> std::string {
    if (!html || shown < 100 || shown > 899 || !pageNumbers.contains(HeaderDigits(shown)))
      return {};
    return FileName({HeaderDigits(shown), 0}, archive::ExportFormat::kHtml);
  };

  for (const archive::ExportFormat format : formats) {
    std::size_t first = 0;
    while (first < pages.size()) {
      // A format holding subpages takes every subpage of the page in one file.
      std::size_t end = first + 1;
      if (archive::HoldsSubpages(format))
        while (end < pages.size() && pages[end].page == pages[first].page) ++end;
      const std::span<const archive::ArchivedPage> group(pages.data() + first, end - first);
      const std::string name = FileName({pages[first].page, pages[first].subcode}, format);
      if (!writer.Write(name, archive::ExportPages(format, group, exportOptions))) return written;
      for (const archive::ArchivedPage& page : group)
        written.files[{page.page, page.subcode}].push_back(name);
      first = end;
    }
    std::set<std::string> versionNames;
    for (const CapturedVersion& version : record.versions) {
      const archive::ArchivedPage page =
          ArchivedPageOf(version.key, version.image, record.times.WallOf(version.arrived));
      const std::string stem = Stem(version.key).append("-").append(NameStamp(page.received));
      const std::string extension = std::string(".").append(archive::ExtensionOf(format));
      std::string name = stem + extension;
      // Two versions within one second keep both.
      for (int n = 2; versionNames.contains(name); ++n)
        name = std::string(stem).append("-").append(std::to_string(n)).append(extension);
      versionNames.insert(name);
      if (!writer.Write(name, archive::ExportPages(format, std::span(&page, 1), exportOptions)))
        return written;
      written.files[version.key].push_back(name);
    }
  }
  if (!writer.Write("index.html", IndexPage(record, written.files))) return written;
  writer.Write("service.json", ServiceJson(record, written.files));
  return written;
}

}  // namespace capture
