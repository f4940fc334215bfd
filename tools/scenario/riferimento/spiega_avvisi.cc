/*
 * Answers `scenario explain` for warning codes from the table of warning kinds. It prints a code's
 * heading with its description for language `l`, a fixed sentence that the compile goes on, and a
 * remedy only when the local table has one for the code. It can also list every code on one
 * wrapped line. It gathers each sentence it prints for translation, so the catalogue keys match
 * what is printed.
 */
#include "scenario/riferimento/spiega_avvisi.h"
#include "scenario/compilazione/registro_avvisi.h"

#include "scenario/compilazione/rapporto.h"
#include "scenario/base/formato.h"
#include "scenario/riferimento/riferimento.h"

namespace {

// What to change in the text for a kind of warning, where the reference says
// more than the warning's own description.
const struct {
  const char* codice;
  const char* rimedio;
} rimedi_avvisi[] = {
    {"record_sconosciuto",
     "Correct the keyword's spelling (`scenario explain` lists the keywords), or mark the field as a comment by "
     "putting a hyphen in it. A field that holds a comma is two fields: keep commas out of comments."},
};

const char* const avviso_codice = "warning {codice}: {descrizione}";
const char* const la_compilazione_prosegue = "the compile goes on: a warning never changes the compiled files";
const char* const pre_cosa_cambiare = "what to change: ";
const char* const pre_codici_avviso = "  warning codes: ";

// Case-sensitive exact match; returns the first kind with that code, or null.
const genere_avviso* cerca_genere(const std::string& codice) {
  for (const genere_avviso* g : generi_avviso()) {
    if (codice == g->codice) return g;
  }
  return nullptr;
}

}  // namespace

bool spiega_avviso(const std::string& argomento, std::ostream& out, lingua l) {
  const genere_avviso* g = cerca_genere(argomento);
  if (!g) return false;
  // Fills only the {codice} and {descrizione} placeholders. The description is translated under
  // `descrizione_avviso_ctx`, the context it is collected under.
  const std::string testa = componi(nel_riferimento(l, avviso_codice), [&](std::string_view n) -> std::optional<std::string> {
    if (n == "codice") return g->codice;
    if (n == "descrizione") return traduci(l, descrizione_avviso_ctx, g->descrizione);
    return std::nullopt;
  });
  out << spezza_righe(testa, 78, "", "  ");
  out << nel_riferimento(l, la_compilazione_prosegue) << "\n";
  // No break, so a code listed twice in `rimedi_avvisi` prints both remedies.
  for (const auto& r : rimedi_avvisi) {
    if (argomento == r.codice) {
      out << spezza_righe(nel_riferimento(l, r.rimedio), 78, nel_riferimento(l, pre_cosa_cambiare), "  ");
    }
  }
  return true;
}

void elenca_avvisi(std::ostream& out, lingua l) {
  std::string codici;
  // Separator goes only before later codes: with codes a and b, this builds "a, b".
  for (const genere_avviso* g : generi_avviso()) codici += (codici.empty() ? "" : ", ") + std::string(g->codice);
  if (!codici.empty()) out << spezza_righe(codici, 78, nel_riferimento(l, pre_codici_avviso), "    ");
}

std::vector<std::string> codici_rimedi_avvisi() {
  std::vector<std::string> c;
  for (const auto& r : rimedi_avvisi) c.emplace_back(r.codice);
  return c;
}

const char* const descrizione_avviso_ctx = "descrizione_avviso";

std::vector<testo_da_tradurre> testi_da_tradurre_degli_avvisi() {
  std::vector<testo_da_tradurre> t;
  // These are the same pointers `spiega_avviso` prints, so their translations are found.
  for (const char* x : {avviso_codice, la_compilazione_prosegue, pre_cosa_cambiare, pre_codici_avviso}) {
    t.push_back({riferimento_ctx, x});
  }
  for (const auto& r : rimedi_avvisi) t.push_back({riferimento_ctx, r.rimedio});
  for (const genere_avviso* g : generi_avviso()) t.push_back({descrizione_avviso_ctx, g->descrizione});
  return t;
}
