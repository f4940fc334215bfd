/*
 * Turns a toml++ position and a sentence with named values into a data file's error, and parses a
 * file's text into a table, making any parse failure such an error at its position.
 */
#include "scenario/marcia/file_toml.h"

#include "scenario/lingua/lingua.h"

// The parser's own words stand alone in English; another language frames them.
const char* const dati_toml = "{motivo}";
const char* const dati_non_tabella = "\"{tabella}\" must be a table: write [{tabella}] on a line of its own";
const char* const dati_chiave_ignota = "unknown key \"{chiave}\" in [{tabella}]";

errore_dati_treno errore_a(const toml::source_region& s, const char* modello, std::vector<valore_dati> valori) {
  errore_dati_treno e;
  e.riga = static_cast<int32_t>(s.begin.line);
  e.colonna = static_cast<int32_t>(s.begin.column);
  // Each {name} is filled with the value of that name in valori; a name valori lacks yields
  // nullopt to componi.
  e.messaggio = componi(modello, [&](std::string_view nome) -> std::optional<std::string> {
    for (const valore_dati& v : valori) {
      if (nome == v.nome) return v.valore;
    }
    return std::nullopt;
  });
  // The key and values are kept beside the English text so that another language can compose its
  // own sentence.
  e.modello = modello;
  e.valori = std::move(valori);
  return e;
}

std::optional<errore_dati_treno> leggi_toml(const std::string& testo, toml::table& t) {
#if TOML_EXCEPTIONS
  try {
    t = toml::parse(testo);
  } catch (const toml::parse_error& e) {
    return errore_a(e.source(), dati_toml, {{"motivo", std::string(e.description())}});
  }
#else
  toml::parse_result r = toml::parse(testo);
  if (!r) return errore_a(r.error().source(), dati_toml, {{"motivo", std::string(r.error().description())}});
  t = std::move(r).table();
#endif
  return std::nullopt;
}
