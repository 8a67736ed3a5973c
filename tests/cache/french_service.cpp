#include "french_service.h"

#include "source/open_source.h"
#include "source/t42_reader.h"
#include "support/files.h"

namespace cachetest {

void FrenchServiceTest::SetUp() {
  RecordedDataTest::SetUp();
  if (IsSkipped()) return;
  path_ = DataDir() / "t42/arte-tnt-fr.t42";
  const auto spacing = source::PacketSpacing(source::kDefaultPacketsPerSecond);
  const auto packets = source::ReadT42(support::ReadAll(path_), spacing);
  cycle_ = spacing * static_cast<std::int64_t>(packets.size());
  pages_ = support::AssemblePages(packets);
  texts_ = support::HeldTexts(packets);
}

}  // namespace cachetest
