/*
 * Keeps one table of the preview page's words, with each word's English text and the key app.js
 * uses for it. Words are served in a chosen language in three ways: one by key, as counted
 * phrases, or all at once as JSON set into index.html. Every translation goes through traduci
 * under the one context "anteprima", with the English text as the key.
 * testi_da_tradurre_della_pagina lists the same table for the check that each word is translated.
 */
#include "scenario/anteprima/parole_anteprima.h"

#include <string_view>

#include "scenario/anteprima/anteprima_risorse.h"
#include "scenario/base/json.h"

namespace {

constexpr const char* contesto_pagina = "anteprima";

}  // namespace

const std::vector<parola_pagina>& parole_pagina() {
  // The table is built on the first call. Its braces name values that componi fills in later. Keys
  // should differ, since a lookup takes the first match.
  static const std::vector<parola_pagina> p = {
      {"title", "scenario preview"},
      {"waiting", "waiting for the first compile\xE2\x80\xA6"},
      {"km", "km"},
      {"to", "to"},
      {"show", "Show"},
      {"whole", "Whole line"},
      {"hint", "wheel: zoom \xC2\xB7 drag: move"},
      {"diagnostics", "Diagnostics"},
      {"cell", "{metres} m \xC2\xB7 cell {cell}"},
      {"count", "({errors}, {warnings})"},
      {"error_one", "{n} error"},
      {"error_many", "{n} errors"},
      {"warning_one", "{n} warning"},
      {"warning_many", "{n} warnings"},
      {"none", "No error, no warning."},
      {"no_place", "(no place)"},
      {"editor", "open in editor"},
      {"error_at", "error {code} at {position} m: "},
      {"error_code", "error {code}: "},
      {"error", "error: "},
      {"warning", "warning: "},
      {"compiled", "Compiled at {time}: {verdict}, in {ms} ms"},
      {"not_compiled", "Not compiled at {time}: {verdict}, in {ms} ms"},
      {"failed", "The last compile failed: {error}"},
      {"old_map", "The map is of the last good compile."},
      // Said by the server: the events' banner, and before the first compile.
      {"strict", "{warnings} counted as errors (--strict)"},
      {"builder_error", "error {code}"},
      {"not_yet", "the texts have not been compiled yet"},
  };
  return p;
}

std::string parola_della_pagina(lingua l, const char* chiave) {
  // A linear search: the first entry whose key matches is translated.
  for (const parola_pagina& p : parole_pagina()) {
    if (std::string_view(p.chiave) == chiave) return traduci(l, contesto_pagina, p.inglese);
  }
  return {};
}

namespace {

std::string contati(lingua l, size_t n, const char* uno, const char* molti) {
  // The singular key is chosen only when n is 1, so 0 gives "0 errors". Only the name n is
  // supplied.
  return componi(parola_della_pagina(l, n == 1 ? uno : molti), [n](std::string_view nome) -> std::optional<std::string> {
    if (nome == "n") return std::to_string(n);
    return std::nullopt;
  });
}

void sostituisci(std::string& t, std::string_view da, std::string_view con) {
  // Only the first occurrence is replaced. When `da` is absent, `t` is left as it is.
  const size_t i = t.find(da);
  if (i != std::string::npos) t.replace(i, da.size(), con);
}

}  // namespace

std::string errori_contati(lingua l, size_t n) { return contati(l, n, "error_one", "error_many"); }
std::string avvisi_contati(lingua l, size_t n) { return contati(l, n, "warning_one", "warning_many"); }

std::string pagina_in(lingua l) {
  std::string t(risorsa_anteprima("index.html"));
  json parole = json::object();
  for (const parola_pagina& p : parole_pagina()) parole[p.chiave] = traduci(l, contesto_pagina, p.inglese);
  // No "<" inside the element: a word could not end it early.
  std::string dati;
  for (char c : testo_json(parole)) {
    if (c == '<') {
      dati += "\\u003c";
    } else {
      dati += c;
    }
  }
  // Both replacements rely on index.html holding these exact tags. When a tag is missing, the page
  // is served without that change.
  sostituisci(t, "<html lang=\"en\">", l == lingua::it ? "<html lang=\"it\">" : "<html lang=\"en\">");
  // The words are placed just before app.js's tag, so their element comes first in the document.
  sostituisci(t, "<script src=\"/app.js\">",
              "<script type=\"application/json\" id=\"words\">" + dati + "</script>\n<script src=\"/app.js\">");
  return t;
}

std::vector<testo_da_tradurre> testi_da_tradurre_della_pagina() {
  std::vector<testo_da_tradurre> t;
  for (const parola_pagina& p : parole_pagina()) t.push_back({contesto_pagina, p.inglese});
  return t;
}
