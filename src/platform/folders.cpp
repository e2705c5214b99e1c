#include "platform/folders.h"

#include "platform/sdl.h"

namespace zerov {
namespace {

std::string folder_from(char* path) {
  const std::unique_ptr<char, Freed<SDL_free>> owned(checked(path));
  std::string folder = path;
  folder.pop_back();  // SDL ends it with a separator
  return folder;
}

}  // namespace

std::string package_folder() { return folder_from(SDL_GetBasePath()); }

std::string user_data_folder() { return folder_from(SDL_GetPrefPath("", "zerov")); }

}  // namespace zerov
