/*
 * Builds a numbered picture's path without padding: `kEmoticons.picture(7)` gives
 * "res/face/f7.png".
 */
#include "core/picture_families.h"

namespace zerov {

std::string PictureFamily::picture(int number) const {
  return std::string(prefix) + std::to_string(number) + ".png";
}

}  // namespace zerov
