#include "scenario/marcia/file_toml.h"

errore_dati_treno errore_a(const toml::source_region& s, std::string messaggio) {
  return {static_cast<int32_t>(s.begin.line), static_cast<int32_t>(s.begin.column), std::move(messaggio)};
}

std::optional<errore_dati_treno> leggi_toml(const std::string& testo, toml::table& t) {
#if TOML_EXCEPTIONS
  try {
    t = toml::parse(testo);
  } catch (const toml::parse_error& e) {
    return errore_a(e.source(), std::string(e.description()));
  }
#else
  toml::parse_result r = toml::parse(testo);
  if (!r) return errore_a(r.error().source(), std::string(r.error().description()));
  t = std::move(r).table();
#endif
  return std::nullopt;
}
