/*
 * Builds the editor's inlay hints and code lenses for one compiled text. Kilometre hints go after
 * each numeric field that holds a place on the line. For the train text only, the run's times go
 * after each station's seconds field, and a lens with the same figures sits over each station's
 * key. Both entry points look up the text with testo_del_percorso. stazioni_della_corsa computes
 * the run's timetable again from the compile on every call. The texts come from the `figure` table
 * by index, and testi_da_tradurre_dei_suggerimenti hands that same table to the catalogue.
 */
#include "scenario/lsp/lsp_suggerimenti.h"

#include <cmath>
#include <optional>

#include "formato/codifiche.h"
#include "formato/schema.h"
#include "scenario/base/formato.h"
#include "scenario/compilazione/analisi_avvisi.h"
#include "scenario/marcia/orario_marcia.h"

namespace {

// Just after a field.
posizione_editor dopo_il_campo(const testo_compilato& t, const campo_letto& f, unita_colonna u) {
  // The column is the field's start plus the byte length of its text, then converted to the
  // editor's unit; a field at column 10 holding "1234" gives the character at column 14.
  return posizione_del_carattere(t.utf8, f.luogo.riga, f.luogo.colonna + static_cast<int32_t>(f.testo.size()), u);
}

// Inclusive at both ends: a position equal to the range's start or end counts as inside, comparing
// the line first and the column only on equal lines.
bool dentro(const intervallo_editor& i, posizione_editor p) {
  const auto prima = [](posizione_editor a, posizione_editor b) {
    return a.riga < b.riga || (a.riga == b.riga && a.colonna < b.colonna);
  };
  return !prima(p, i.inizio) && !prima(i.fine, p);
}

// Rounds to the nearest second, halves away from zero: 19.6 gives "+20 s", -3.2 gives "-3 s", and
// -0.4 gives "+0 s".
std::string con_segno(double secondi) {
  const auto s = std::llround(secondi);
  std::string t = s >= 0 ? "+" : "";
  t += std::to_string(s);
  t += " s";
  return t;
}

// What the run says of one station, as the catalogue keys it: "earliest
// 12:48:10 · margin +20 s", "passes 12:45:19", "departs 12:43:00"; and the
// kilometre of a position.
constexpr const char* lsp_ctx = "lsp";
// Used by index below: 0 to 3 by figure_della_stazione and 4 by the kilometre hints, so reordering
// the table changes which text each case gets.
constexpr const char* figure[] = {"departs {ora}", "passes {ora}", "earliest {ora}", "earliest {ora} \u00b7 margin {margine}",
                                  "km {km}"};

// The cases are checked in this order, so the first station always shows its departure, even when
// it has a margin.
std::string figure_della_stazione(const tempi_stazione& s, bool prima, lingua l) {
  if (prima) return frase(l, lsp_ctx, figure[0], {{"ora", ora_del_giorno(s.partenza_minima)}});
  if (!s.ferma) return frase(l, lsp_ctx, figure[1], {{"ora", ora_del_giorno(s.arrivo_minimo)}});
  if (!s.margine) return frase(l, lsp_ctx, figure[2], {{"ora", ora_del_giorno(s.arrivo_minimo)}});
  return frase(l, lsp_ctx, figure[3], {{"ora", ora_del_giorno(s.arrivo_minimo)}, {"margine", con_segno(*s.margine)}});
}

// The stations of a run with the record each came from, along the line.
struct stazione_corsa {
  // Stays nessuno only in a default-made entry: stazioni_della_corsa keeps stations with a record
  // and nothing else.
  int32_t record = nessuno;
  tempi_stazione tempi;
  bool prima = false;
};

// Empty when there is no compile, the train has no route, no line can be built, or calcola_orario
// returns a true value.
std::vector<stazione_corsa> stazioni_della_corsa(const compilazione_lsp& c) {
  std::vector<stazione_corsa> r;
  if (!c.c || c.treno.percorso.empty()) return r;
  const std::optional<linea_marcia> l = linea_della_compilazione(c.c->m, c.c->traccia);
  if (!l) return r;
  orario_marcia o;
  if (calcola_orario(*l, c.c->dati, o)) return r;
  for (size_t k = 0; k < o.stazioni.size(); ++k) {
    const int32_t record = o.stazioni[k].stazione->record;
    if (record == nessuno) continue;
    // `prima` marks the timetable's first station; if that one has no record it is skipped, and
    // then no entry has `prima` set.
    r.push_back({record, o.stazioni[k], k == 0});
    // The pointer refers to data built inside this function, which is gone once it returns; only
    // the times are kept.
    r.back().tempi.stazione = nullptr;
  }
  return r;
}

}  // namespace

// The kilometre hints come from every record read from this text, and the station figures only
// from the train text; anything outside `dove` is dropped.
json suggerimenti_del_testo(const compilazione_lsp& c, const std::string& percorso, const intervallo_editor& dove,
                            unita_colonna u) {
  json r = json::array();
  testo_sorgente t = nessun_testo;
  const testo_compilato* testo = testo_del_percorso(c, percorso, &t);
  if (!testo || !c.c) return r;
  const diagnostica& d = c.c->traccia;
  const lingua l = c.c->lingua_messaggi;
  auto aggiungi = [&](posizione_editor p, const std::string& etichetta) {
    if (dentro(dove, p)) r.push_back(json{{"position", json_posizione(p)}, {"label", etichetta}, {"paddingLeft", true}});
  };
  for (const record_letto& x : d.record) {
    if (x.chiave.luogo.testo != t || x.chiave.luogo.riga <= 0 || x.generi.empty() || x.inizi.empty()) continue;
    // The places of the kind it was read as first.
    const record_schema* k = schema_del_genere(x.generi[0]);
    if (!k) continue;
    // inizi[0] is where the first kind's fields start in x.valori: schema field i pairs with
    // valori[inizio + i], stopping at whichever list ends first.
    const auto inizio = static_cast<size_t>(x.inizi[0]);
    for (size_t i = 0; i < k->valori.size() && inizio + i < x.valori.size(); ++i) {
      const campo_letto& f = x.valori[inizio + i];
      if (!posto_sulla_linea(k->valori[i]) || !f.numerico || f.luogo.testo != t) continue;
      // A number that metri_progressive cannot place gets no hint.
      if (const std::optional<int64_t> metri = metri_progressive(c.c->m, f.numero)) {
        aggiungi(dopo_il_campo(*testo, f, u), frase(l, lsp_ctx, figure[4], {{"km", testo_chilometri(*metri)}}));
      }
    }
  }
  if (t != testo_treno) return r;
  for (const stazione_corsa& s : stazioni_della_corsa(c)) {
    const record_letto& x = d.record[static_cast<size_t>(s.record)];
    // The seconds field sits at the fixed index valore::secondi; a record with fewer fields, or
    // whose field came from another text, gets no figure.
    const auto secondi = static_cast<size_t>(valore::secondi);
    if (secondi >= x.valori.size() || x.valori[secondi].luogo.testo != t) continue;
    aggiungi(dopo_il_campo(*testo, x.valori[secondi], u), figure_della_stazione(s.tempi, s.prima, l));
  }
  return r;
}

// One lens per station whose key is in the train text on a positive line, spanning the key. Its
// command is empty, so the lens only shows its title.
json lenti_del_testo(const compilazione_lsp& c, const std::string& percorso, unita_colonna u) {
  json r = json::array();
  testo_sorgente t = nessun_testo;
  const testo_compilato* testo = testo_del_percorso(c, percorso, &t);
  if (!testo || t != testo_treno) return r;
  for (const stazione_corsa& s : stazioni_della_corsa(c)) {
    const campo_letto& k = c.c->traccia.record[static_cast<size_t>(s.record)].chiave;
    if (k.luogo.testo != t || k.luogo.riga <= 0) continue;
    const posizione_editor a = posizione_del_carattere(testo->utf8, k.luogo.riga, k.luogo.colonna, u);
    r.push_back(json{{"range", json_intervallo({a, dopo_il_campo(*testo, k, u)})},
                     {"command", {{"title", figure_della_stazione(s.tempi, s.prima, c.c->lingua_messaggi)}, {"command", ""}}}});
  }
  return r;
}

// Each figure under lsp_ctx, in table order, so that the catalogue holds every key that `frase` is
// asked for here.
std::vector<testo_da_tradurre> testi_da_tradurre_dei_suggerimenti() {
  std::vector<testo_da_tradurre> t;
  for (const char* x : figure) t.push_back({lsp_ctx, x});
  return t;
}
