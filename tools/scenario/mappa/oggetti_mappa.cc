/*
 * Gathers from the cell grid and the point table what the map marks, and builds the texts of their
 * tooltips. raccogli_oggetti sorts the cells by kind in one pass and pairs each slowdown start
 * with its end. stazioni_di takes the station records from the point table. The title helpers turn
 * a cell or a station into a line that names its kind, place and distance.
 */
#include "scenario/mappa/oggetti_mappa.h"
#include "scenario/mappa/parole_mappa.h"

#include "scenario/base/formato.h"
#include "scenario/base/parole_autore.h"
#include "text/codifica.h"

oggetti_mappa raccogli_oggetti(const std::vector<cella>& c) {
  oggetti_mappa o;
  auto n_celle = static_cast<int32_t>(c.size());
  // For each cell, the next cell at or after it that ends a slowdown.
  std::vector<int32_t> prossima_fine(c.size() + 1, -1);
  // Filled from the last cell back, so each entry is its own index or the next entry's value; the
  // extra entry past the end stays -1. Example: with ends at cells 7 and 12, cell 8 gets 12 and
  // cell 13 gets -1.
  for (int32_t k = n_celle - 1; k >= 0; --k) {
    prossima_fine[static_cast<size_t>(k)] =
        c[static_cast<size_t>(k)].tipo == fine_rallentamento ? k : prossima_fine[static_cast<size_t>(k) + 1];
  }
  for (int32_t k = 0; k < n_celle; ++k) {
    switch (c[static_cast<size_t>(k)].tipo) {
      case segnale: o.segnali.push_back(k); break;
      case inizio_rallentamento: {
        int32_t fine = prossima_fine[static_cast<size_t>(k)];
        // A start with no end after it becomes a slowdown of its own cell alone. Starts before the
        // same end all share that end.
        o.rallentamenti.push_back({k, fine < 0 ? k : fine});
        break;
      }
      case avviso_rallentamento: o.avvisi.push_back(k); break;
      case cartello: o.cartelli.push_back(k); break;
      case indicatore_v_max: o.indicatori.push_back(k); break;
      default: break;
    }
  }
  return o;
}

std::vector<stazione_mappa> stazioni_di(const tabella_punti& punti) {
  std::vector<stazione_mappa> v;
  ruoli_punti r = ruoli_di(punti);
  // Records 1 to ultima_stazione are the stations; record 0 is left out.
  for (int k = 1; k <= r.ultima_stazione; ++k) {
    v.push_back({k, punti[static_cast<size_t>(k)].posizione, &punti[static_cast<size_t>(k)]});
  }
  return v;
}

// Example: 12345 m becomes "12.345 km".
std::string km(int64_t metri) { return formato("%.3f km", static_cast<double>(metri) / 1000); }

std::string testo_cartello(const vista_scenario& s, int32_t k) {
  const cella& c = s.celle[static_cast<size_t>(k)];
  // Only a sign cell whose value is a point record from 1 to primo_cartello names a text; any
  // other cell gives an empty string.
  if (c.tipo != cartello || c.valore < 1 || c.valore > primo_cartello) return {};
  return cp1252_a_utf8(s.punti[static_cast<size_t>(c.valore)].testo);
}

luogo luogo_cella(const vista_scenario& s, int32_t k) {
  return luogo_della_cella(k, regola_del_tipo(s.celle[static_cast<size_t>(k)].tipo));
}

std::optional<luogo> luogo_stazione(const stazione_mappa& s) {
  if (!stazione_con_fermata(s.p->tipo)) return std::nullopt;
  return luogo_della_cella(cella_fine(s.p->fine), regola_fine);
}

std::string titolo_cella(const vista_scenario& s, int32_t k) {
  const cella& c = s.celle[static_cast<size_t>(k)];
  // Cell k starts k cells of metri_per_cella in, and 64 bits keep the product of a long line from
  // overflowing.
  int64_t m = int64_t{k} * metri_per_cella;
  const char* nome = nome_tipo_cella(c.tipo);
  luogo l = luogo_cella(s, k);
  l.riportato = true;
  std::string t = formato("%s in %s (%s)", nome ? nome : "object", nome_del_luogo(l).c_str(), km(m).c_str());
  // A sign cell that names a text shows that text in place of the cell's summary; a kind with no
  // name is titled "object".
  if (c.tipo == cartello && c.valore >= 1 && c.valore <= primo_cartello) return t + ": " + testo_cartello(s, k);
  std::string sintesi = sintesi_cella(c);
  return sintesi.empty() ? t : t + ": " + sintesi;
}

std::string titolo_stazione(const stazione_mappa& s, lingua l) {
  std::string t = parole_mappa(l, parola_mappa::stazione,
                               {{"number", std::to_string(s.record)},
                                {"kind", std::to_string(s.p->tipo)},
                                {"position", std::to_string(s.posizione)},
                                {"start", std::to_string(s.p->inizio)},
                                {"end", std::to_string(s.p->fine)}});
  // The stop cell by the end of the extent that fills it, as inspect names it.
  if (stazione_con_fermata(s.p->tipo)) {
    t += parole_mappa(l, parola_mappa::cella_di_fermata,
                      {{"place", nome_del_luogo(luogo_scritto(s.p->fine, regola_fine))}});
  }
  return t;
}
