#include <cstdlib>

#include "scenario/lingua/lingua.h"

// The first of LC_ALL, LC_MESSAGES and LANG that is set decides, as the C
// library's own messages do.
std::optional<std::string> locale_del_sistema() {
  for (const char* nome : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* v = std::getenv(nome); v && *v) return std::string(v);
  }
  return std::nullopt;
}
