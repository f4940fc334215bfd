/*
 * Builds the line the running of the train reads from a finished compile: each cell's limit and
 * gradient decoded from the cell table, the clock and train figures from the point table, then the
 * trace walked for the line text's gradient records and the train text's slowdowns and stations.
 */
#include "scenario/marcia/linea_marcia.h"

#include "formato/codifiche.h"

#include <algorithm>

namespace {

// The n-th value of r, when it was read as a number.
std::optional<int64_t> numero(const record_letto& r, size_t n) {
  // Nothing when the record has fewer values or the n-th was not read as a number.
  if (n >= r.valori.size() || !r.valori[n].numerico) return std::nullopt;
  return r.valori[n].numero;
}

// True only when the record was read as that kind and no other.
bool solo(const record_letto& r, const char* genere) { return r.generi.size() == 1 && letto_come(r, genere); }

}  // namespace

linea_marcia linea_delle_celle(const std::array<punto, numero_punti>& punti, const std::vector<cella>& celle) {
  linea_marcia l;
  l.lunghezza = punti[punto_treno].fine;
  l.limite_kmh.reserve(celle.size());
  l.pendenza.reserve(celle.size());
  for (const cella& c : celle) {
    l.limite_kmh.push_back(decodifica_velocita(c.velocita));
    l.pendenza.push_back(decodifica_pendenza(c.pendenza));
  }
  l.vetture = punti[punto_treno].posizione;
  l.massa_frenata = punti[punto_treno].inizio;
  const punto& codici = punti[punto_codici];
  // Hours, minutes and seconds to seconds: 12, 48, 10 give (12·60 + 48)·60 + 10 = 46090.
  l.orologio = (int64_t{codici.intero_3} * 60 + codici.intero_4) * 60 + codici.intero_5;
  return l;
}

std::optional<linea_marcia> linea_della_compilazione(const modello& m, const diagnostica& d) {
  // An error or a missing grid leaves the model partial, so no line is made.
  if (m.numero_errore != 0 || !m.griglia_presente()) return std::nullopt;
  linea_marcia l = linea_delle_celle(m.punti, m.celle);

  // The stations stand in the point table from record 1 in the order of
  // their records; the trace gives each its record.
  int32_t numero_stazione = 1;
  for (int32_t r = 0; r < static_cast<int32_t>(d.record.size()); ++r) {
    const record_letto& x = d.record[static_cast<size_t>(r)];
    if (x.chiave.luogo.testo == testo_linea) {
      if (solo(x, "pendenza")) {
        if (auto p = numero(x, 0)) l.pendenze.push_back({r, *p});
      }
      continue;
    }
    if (x.chiave.luogo.testo != testo_treno) continue;
    if (solo(x, "rallentamento")) {
      const auto p = numero(x, 0), v = numero(x, 1), lun = numero(x, 2);
      // A slowdown needs all three numbers and a speed above 0; it ends at start plus length, so
      // 1000 and 500 give 1000 to 1500.
      if (p && v && lun && *v > 0) l.rallentamenti.push_back({r, *p, *p + *lun, *v});
    }
    // Station slots run from point 1 up to primo_cartello, excluded; stations past them are left
    // out, and a record read as more than a station gets no record number.
    if (letto_come(x, "stazione") && numero_stazione < primo_cartello) {
      const punto& s = m.punti[static_cast<size_t>(numero_stazione++)];
      stazione_marcia st;
      st.record = solo(x, "stazione") ? r : nessuno;
      st.posizione = s.posizione;
      st.sosta = s.sosta;
      // A time of 0, or one of a day or more, is taken as none.
      if (s.orario > 0 && s.orario < 86400) st.orario = s.orario;
      st.nome = s.testo;
      l.stazioni.push_back(std::move(st));
    }
  }
  // Stable, so stations at the same position keep their records' order.
  std::stable_sort(l.stazioni.begin(), l.stazioni.end(),
                   [](const stazione_marcia& a, const stazione_marcia& b) { return a.posizione < b.posizione; });
  return l;
}
