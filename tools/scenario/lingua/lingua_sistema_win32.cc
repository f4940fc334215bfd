#include <windows.h>

#include <cstdlib>

#include "scenario/lingua/lingua.h"

// The locale variables first, as a console ported from elsewhere (or Wine)
// may set them; else the language of the user's interface.
std::optional<std::string> locale_del_sistema() {
  for (const char* nome : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* v = std::getenv(nome); v && *v) return std::string(v);
  }
  const LANGID id = GetUserDefaultUILanguage();
  return PRIMARYLANGID(id) == LANG_ITALIAN ? std::string("it") : std::string("en");
}
