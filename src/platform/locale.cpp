/*
 * Compares the language code of SDL's first preferred locale with "en", so a missing list counts
 * as not English.
 */
#include "platform/locale.h"

#include <SDL_locale.h>
#include <SDL_stdinc.h>

#include <string_view>

namespace zerov {

bool device_language_is_english() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return false;
  const bool english = locales[0].language && std::string_view(locales[0].language) == "en";
  SDL_free(locales);
  return english;
}

}  // namespace zerov
