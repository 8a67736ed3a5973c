#include "teletext/file_messages.h"

namespace teletext {

std::string CannotRead(const std::filesystem::path& path, const std::string& why) {
  return "Impossible de lire « " + path.string() + " » : " + why + ".";
}

}  // namespace teletext
