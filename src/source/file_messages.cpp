#include "source/file_messages.h"

namespace source {

std::string CannotRead(const std::filesystem::path& path, const std::string& why) {
  return "Impossible de lire « " + path.string() + " » : " + why + ".";
}

}  // namespace source
