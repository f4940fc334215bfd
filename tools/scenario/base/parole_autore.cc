/*
 * Turns the compiler's internal kinds, record values and cell positions into the words an author
 * reads in messages, and suggests the nearest keyword for a misspelt field. nome_del_luogo builds
 * a place from the sentences of frasi_luogo, passing each through a filler function so that a
 * translation can replace in_inglese. parola_suggerita compares the field, lowered with
 * minuscolo_cp1252, against parole_chiave's list for that text using distanza_modifiche. The
 * keyword lists are built once and kept for the life of the process.
 */
#include "scenario/base/parole_autore.h"

#include <algorithm>
#include <cstring>

#include "formato/schema.h"
#include "model/modello.h"
#include "text/codifica.h"

// An abbattimento reads as a speed marker only when the finishing pass placed it; any kind not
// listed reads as its number, as in "an object of kind 42".
std::string oggetto_della_cella(uint8_t tipo, bool dalla_passata) {
  switch (tipo) {
    case vuota: return "nothing";
    case segnale: return "a signal";
    case fine_rallentamento: return "the end of a slowdown";
    case inizio_rallentamento: return "the start of a slowdown";
    case avviso_rallentamento: return "the advance warning of a slowdown";
    case tabella_rallentamento: return "a board of a slowdown";
    case indicatore_v_max: return "a maximum-speed indicator";
    case fermata: return "the stop of a station";
    case riempimento_montagna: return "mountain fill";
    case abbattimento:
      return dalla_passata ? "a speed marker of the finishing pass" : "an abbattimento item";
    case abbattimento_zero: return "an abbattimento item";
    case cartello: return "a sign";
    default: return "an object of kind " + std::to_string(tipo);
  }
}


// Empty for a null kind, a negative index, a kind the schema does not know, or an index past its
// values.
std::string nome_del_valore(const char* genere, int32_t n) {
  if (!genere || n < 0) return {};
  const record_schema* k = schema_del_genere(genere);
  if (!k || static_cast<size_t>(n) >= k->valori.size()) return {};
  return k->valori[static_cast<size_t>(n)].nome_autore;
}

// The line list ends with curvas1 to curvas6 and then curvad1 to curvad6, added by the loop. Any
// text other than the line or train text gets an empty list.
const std::vector<std::string>& parole_chiave(testo_sorgente testo) {
  static const std::vector<std::string> linea = [] {
    std::vector<std::string> p = {"lunghezza percorso",
                                  "progressiva chilometrica uno",
                                  "progressiva chilometrica due",
                                  "progressiva chilometrica tre",
                                  "sfondo uno",
                                  "sfondo due",
                                  "sfondo tre",
                                  "ripetizione segnali 4 codici",
                                  "ripetizione segnali 9 codici",
                                  "pendenza",
                                  "montagna",
                                  "indicatori_vmax",
                                  "cartello_indicatore"};
    for (const char* lato : {"curvas", "curvad"}) {
      for (char c = '1'; c <= '6'; ++c) p.push_back(lato + std::string(1, c));
    }
    return p;
  }();
  static const std::vector<std::string> treno = {
      "percentuale massa frenata", "numero vetture", "velocita", "aderenza",     "orologio",
      "sabbia",                    "segnale",        "rallentamento", "abbattimento", "stazione"};
  static const std::vector<std::string> nessuna;
  return testo == testo_linea ? linea : testo == testo_treno ? treno : nessuna;
}

// Levenshtein distance kept in a single row: before riga[j] is overwritten it holds the previous
// row's value, and diagonale carries the previous row's value at j-1. For example, "pendnza"
// against "pendenza" gives 1.
size_t distanza_modifiche(const std::string& a, const std::string& b) {
  std::vector<size_t> riga(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) riga[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonale = riga[0];
    riga[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t sopra = riga[j];
      // The three candidates are deleting from a, inserting from b, and keeping or substituting
      // the current pair.
      riga[j] = std::min({riga[j] + 1, riga[j - 1] + 1, diagonale + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonale = sopra;
    }
  }
  return riga[b.size()];
}

std::string parola_suggerita(testo_sorgente testo, const std::string& campo) {
  // Too short a field is within two edits of too much.
  if (campo.size() < 3) return {};
  const std::string scritto = minuscolo_cp1252(campo);
  std::string migliore;
  // Starting at 3 accepts only distances of 0, 1 or 2. The strict comparison keeps the earliest
  // keyword in the list when two are equally near.
  size_t distanza = 3;
  for (const std::string& p : parole_chiave(testo)) {
    const size_t d = distanza_modifiche(scritto, p);
    if (d < distanza) {
      distanza = d;
      migliore = p;
    }
  }
  return migliore;
}

const char* const frasi_luogo[luogo_frasi] = {
    "cell {cella}",
    "{cella}, reported as {riportato} m",
    "{da} to {a} m",
    "an end at {da} to {a} m",
    "{cella}, takes {metri} of the text",
    "{cella}, which takes {metri}",
    "at {scritto} m; {luogo}",
    "at {scritto} m ({luogo})",
    "end at {scritto} m ({luogo})",
};

namespace {

// A sentence with its values in braces put in, in English.
std::string in_inglese(const char* modello, const valori_luogo& valori) {
  // Only the first occurrence of each named placeholder is filled. A placeholder with no value
  // stays in braces.
  std::string s = modello;
  for (const auto& [nome, valore] : valori) {
    const std::string graffe = std::string("{") + nome + "}";
    if (const size_t p = s.find(graffe); p != std::string::npos) s.replace(p, graffe.size(), valore);
  }
  return s;
}

}  // namespace

std::string nome_del_luogo(const luogo& l) { return nome_del_luogo(l, in_inglese); }

// For example, cell 321 reported at 16050 m (321 × 50) becomes "cell 321, reported as 16050 m".
// With a rule, it then gains the span that metri_della_cella gives. With a written position, that
// position comes first.
std::string nome_del_luogo(const luogo& l, const parole_luogo& parole) {
  const auto n = [](int64_t v) { return std::to_string(v); };
  std::string k = parole(frasi_luogo[0], {{"cella", n(l.cella)}});
  if (l.riportato) k = parole(frasi_luogo[1], {{"cella", k}, {"riportato", n(l.cella * 50)}});
  if (!l.regola) return k;
  const metri_cella m = metri_della_cella(l.cella, *l.regola);
  // The end rule uses "an end at …"; every other rule uses the plain span.
  const std::string metri = parole(frasi_luogo[*l.regola == regola_fine ? 3 : 2], {{"da", n(m.da)}, {"a", n(m.a)}});
  const std::string s = parole(frasi_luogo[l.riportato ? 4 : 5], {{"cella", k}, {"metri", metri}});
  if (!l.scritto) return s;
  // A position its rule puts elsewhere (a station's, beside its stop cell) stands apart from the cell.
  const size_t k_scritto = cella_della_regola(*l.scritto, *l.regola) != l.cella ? 6 : *l.regola == regola_fine ? 8 : 7;
  return parole(frasi_luogo[k_scritto], {{"scritto", n(*l.scritto)}, {"luogo", s}});
}
