/*
 * Turns the compile's trace into map provenance: dati_record builds the data-* attributes of one
 * drawn object from its record, record_del_genere lists every record read as a kind with the metre
 * its first value gives, and record_della_stazione finds the record of the n-th station. All three
 * take record indices as positions in p.traccia.record.
 */
#include "scenario/mappa/provenienza_mappa.h"

#include <cstring>

#include "formato/codifiche.h"
#include "scenario/base/parole_autore.h"
#include "text/codifica.h"

namespace {

// The number the compile read from a field, when it read one.
std::optional<int64_t> numero(const campo_letto& c) {
  if (!c.numerico) return std::nullopt;
  return c.numero;
}

}  // namespace

std::vector<attributo_svg> dati_record(const provenienza_mappa* p, int32_t record, const char* genere,
                                       int64_t posizione, int32_t cella, std::optional<luogo> dove) {
  // A missing provenance or a negative or out-of-range index gives no attributes, so a drawing can
  // pass any record index.
  if (!p || record < 0 || static_cast<size_t>(record) >= p->traccia.record.size()) return {};
  const record_letto& r = p->traccia.record[static_cast<size_t>(record)];
  const luogo_messaggio l = luogo_del_messaggio(p->traccia, p->linea, p->treno, r.chiave.luogo);
  // The kind is `genere` when the record was read as it or has no kinds; otherwise it is the first
  // kind the record was read as.
  const char* g = letto_come(r, genere) || r.generi.empty() ? genere : r.generi.front();
  // The metre the record itself gives (a signal's, not its cell's), where
  // its first value is one.
  const std::optional<int64_t> scritto = r.valori.empty() ? std::nullopt : numero(r.valori[0]);
  // The record's own metre wins over the caller's, so data-position shows what the record says.
  if (scritto) posizione = *scritto;
  std::vector<attributo_svg> a = {{"data-file", l.file},
          {"data-line", std::to_string(l.riga)},
          {"data-column", std::to_string(l.colonna)},
          {"data-position", std::to_string(posizione)},
          {"data-kind", g},
          {"data-cell", std::to_string(cella)},
          {"data-record", cp1252_a_utf8(l.sorgente)}};
  if (dove) {
    // `dove` is the local copy, so data-place carries the written metre without touching the
    // caller's value.
    dove->scritto = scritto;
    a.push_back({"data-place", nome_del_luogo(*dove)});
  }
  return a;
}

std::vector<record_in_posizione> record_del_genere(const provenienza_mappa& p, const char* genere) {
  std::vector<record_in_posizione> v;
  for (size_t i = 0; i < p.traccia.record.size(); ++i) {
    const record_letto& r = p.traccia.record[i];
    if (r.valori.empty() || !letto_come(r, genere)) continue;
    const std::optional<int64_t> m = numero(r.valori[0]);
    if (!m) continue;
    const std::optional<int64_t> x = r.valori.size() > 1 ? numero(r.valori[1]) : std::nullopt;
    // Only metres from 0 to INT32_MAX fit the 32-bit cast for cella_tratto; any other metre gets
    // no cell.
    const bool in_celle = *m >= 0 && *m <= int64_t{INT32_MAX};
    v.push_back({static_cast<int32_t>(i), *m, x.value_or(0),
                 in_celle ? cella_tratto(static_cast<int32_t>(*m)) : nessuno});
  }
  return v;
}

int32_t record_della_stazione(const provenienza_mappa* p, int numero_stazione) {
  if (!p) return nessuno;
  int n = 0;
  for (size_t i = 0; i < p->traccia.record.size(); ++i) {
    const record_letto& r = p->traccia.record[i];
    if (r.chiave.luogo.testo != testo_treno || !letto_come(r, "stazione")) continue;
    // Counts from 1, so a `numero_stazione` of 0 or less never matches.
    if (++n == numero_stazione) return static_cast<int32_t>(i);
  }
  return nessuno;
}
