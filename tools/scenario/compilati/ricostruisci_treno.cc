// The train text from the compiled files: header values, adhesion and speed
// profiles, stations, slowdowns, signals and the speed markers that the
// finishing pass does not place.

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>

#include "model/conversioni.h"
#include "scenario/compilati/decodifica.h"
#include "scenario/base/formato.h"
#include "formato/codifiche.h"
#include "formato/schema.h"
#include "scenario/compilati/ricostruzione.h"

namespace {

record_ricostruito rec(std::string chiave, std::vector<int64_t> numeri) { return {std::move(chiave), std::move(numeri), {}}; }

// The cell of a position p: CLng(p / 50 + 1), without the range failure.
// The object cell of a candidate position (within the grid, so within 32 bits).
int64_t cella_di_posizione(int64_t p) { return cella_oggetto(static_cast<int32_t>(p)); }

record_ricostruito stazione_di(const punto& p) {
  const int64_t x = p.posizione;
  int64_t lunghezza = 0;
  int64_t opzione_3 = p.opzione_3;
  if (p.tipo >= 5 && p.tipo <= 8) {
    lunghezza = x - p.inizio;
    opzione_3 = 0;
  } else {
    lunghezza = 2 * (x - p.inizio);
    // The option lengthens the stop by 50 m; the first station's is cleared
    // after that.
    if (p.fine == x + lunghezza / 2 + 50 && opzione_3 == 0) opzione_3 = 1;
  }
  const int64_t h = p.orario / 3600;
  const int64_t mi = p.orario / 60 % 60;
  const int64_t se = p.orario % 60;
  record_ricostruito r = rec("stazione", {x, p.tipo, lunghezza, p.opzione_1, p.opzione_4, opzione_3, p.intero_1, p.intero_2,
                                    p.opzione_2, p.intero_3, p.intero_4, p.intero_5, p.sosta, h, mi, se});
  r.testo = p.testo;
  return r;
}

// The slowdowns, one per start cell (kind 3): the position from the start
// cell and the advance-warning cell, the length from the end cell, the
// boards from the four cells before the warning.
std::vector<record_ricostruito> rallentamenti_di(const std::vector<cella>& c, std::vector<std::string>& dubbi) {
  std::vector<record_ricostruito> r;
  const int64_t n = static_cast<int64_t>(c.size()) - 1;
  auto at = [&](int64_t k) -> const cella* { return k >= 0 && k <= n ? &c[static_cast<size_t>(k)] : nullptr; };
  for (int64_t a = 0; a <= n; ++a) {
    const cella& s = c[static_cast<size_t>(a)];
    if (s.tipo != inizio_rallentamento) continue;
    auto avviso_giusto = [&](int64_t x) {
      if (!rallentamento_con_avviso(static_cast<int32_t>(x))) return true;
      const cella* w = at(cella_di_posizione(x - distanza_avviso_rallentamento));
      return w && w->tipo == avviso_rallentamento && w->valore == s.valore && w->valore_2 == s.valore_2;
    };
    auto avviso_presente = [&](int64_t x) {
      const cella* w = at(cella_di_posizione(x - distanza_avviso_rallentamento));
      return w && w->tipo == avviso_rallentamento && w->valore == s.valore;
    };
    // Whole cells first, then half cells, then any metre of the cell.
    std::vector<int64_t> candidati = {posizione_oggetto(a), posizione_oggetto(a) + 25,
                                      posizione_oggetto(a) - 25};
    for (int64_t x = posizione_oggetto(a) - 50; x <= posizione_oggetto(a) + 50; ++x) candidati.push_back(x);
    int64_t x = candidati[0];
    bool trovato = false;
    for (int64_t q : candidati) {
      if (cella_di_posizione(q) != a || !avviso_giusto(q)) continue;
      if (!rallentamento_con_avviso(static_cast<int32_t>(q)) && avviso_presente(q)) continue;  // a warning that this start would not explain
      x = q;
      trovato = true;
      break;
    }
    if (!trovato) dubbi.push_back(formato("slowdown start in cell %lld: no position gives its warning cell",
                                          static_cast<long long>(a)));
    // The end: the next end cell with the same values, before the next start;
    // none when the start hides it.
    int64_t e = a;
    for (int64_t k = a + 1; k <= n; ++k) {
      const cella& q = c[static_cast<size_t>(k)];
      if (q.tipo == inizio_rallentamento) break;
      if (q.tipo == fine_rallentamento && q.valore == s.valore && q.valore_3 == s.valore_3) {
        e = k;
        break;
      }
    }
    const int64_t l = posizione_oggetto(e) - x;
    int64_t f_ta = 0;
    if (rallentamento_con_avviso(static_cast<int32_t>(x))) {
      const int64_t w = cella_di_posizione(x - distanza_avviso_rallentamento);
      f_ta = 1;
      for (int64_t i = 1; i <= 4; ++i) {
        const cella* b = at(w - i);
        if (!b || b->tipo != tabella_rallentamento || b->valore != i) f_ta = 0;
      }
    }
    r.push_back(rec("rallentamento", {x, s.valore, l, s.valore_3, f_ta, s.valore_2}));
  }
  return r;
}

// A signal: its pairs, and the warning number 3 sx + dx from its warning
// codes where one is left, else from valore_4.
struct segnale_letto {
  int64_t cella;
  record_ricostruito r;
  int64_t avviso;  // 3 sx + dx
};

// The warning number w = 3 sx + dx of each signal (cell, values) from the
// codes before it. A wrapped code gives w modulo 128 only, so another
// signal's codes, two cells on, always fit some w: a code is taken as a
// signal's only where every other signal that writes its cell is settled
// and does not explain it. So first the cells that one signal alone writes
// settle their signals, then the cells whose other writers are settled, and
// so on. A station's approach mark, where a cell holds it, explains its code
// too. A signal that this leaves open takes the w that fits the most of its
// codes that no mark and no settled signal explains, the smallest rapp on a
// tie; without any, the units of valore_4.
std::vector<int64_t> avvisi_dei_segnali(const std::vector<cella>& c, const std::vector<std::pair<int64_t, cella>>& s,
                                        const std::map<int64_t, uint8_t>& segni) {
  const size_t quanti = s.size();
  std::map<int64_t, std::vector<std::pair<size_t, int64_t>>> scrittori;  // cell -> (signal, b)
  for (size_t i = 0; i < quanti; ++i) {
    for (int64_t b = 1; b <= 4 && s[i].first - 2 * b >= 0; ++b) scrittori[s[i].first - 2 * b].push_back({i, b});
  }
  auto codice = [&](size_t i, int64_t b) { return c[static_cast<size_t>(s[i].first - 2 * b)].preavviso; };
  auto scrive = [](int64_t w, int64_t b) { return bassi_8(static_cast<int32_t>(10 * w + b)); };
  auto candidati = [&](size_t i) {
    std::vector<int64_t> v;
    for (int64_t b = 1; b <= 4 && s[i].first - 2 * b >= 0; ++b) {
      if (const std::optional<int64_t> w0 = avviso_da_codice(s[i].second.valore_4, b, codice(i, b))) {
        v.push_back(avviso_con_rapp(s[i].second.valore_4, *w0));
      }
    }
    return v;
  };
  std::vector<std::optional<int64_t>> w(quanti);
  // The w that fits the most codes, of those that `conta` lets count.
  auto migliore = [&](size_t i, auto conta) {
    std::optional<int64_t> scelto;
    std::pair<int, int64_t> punti = {0, 0};
    for (int64_t q : candidati(i)) {
      int uguali = 0;
      for (int64_t b = 1; b <= 4 && s[i].first - 2 * b >= 0; ++b) {
        if (scrive(q, b) == codice(i, b) && conta(s[i].first - 2 * b, i)) ++uguali;
      }
      const std::pair<int, int64_t> p = {uguali, -std::abs((s[i].second.valore_4 - q) / 10)};
      if (uguali > 0 && (!scelto || p > punti)) {
        scelto = q;
        punti = p;
      }
    }
    return scelto;
  };
  auto di_stazione = [&](int64_t j) {
    const auto q = segni.find(j);
    return q != segni.end() && q->second == c[static_cast<size_t>(j)].preavviso;
  };
  auto spiegato_da_altri = [&](int64_t j, size_t i) {
    const int stored = c[static_cast<size_t>(j)].preavviso;
    for (const auto& [o, bo] : scrittori[j]) {
      if (o != i && w[o] && scrive(*w[o], bo) == stored) return true;
    }
    return false;
  };
  auto da_solo = [&](int64_t j, size_t i) {
    const int stored = c[static_cast<size_t>(j)].preavviso;
    if (di_stazione(j)) return false;
    for (const auto& [o, bo] : scrittori[j]) {
      if (o != i && (!w[o] || scrive(*w[o], bo) == stored)) return false;
    }
    return true;
  };
  std::deque<size_t> da_fare;
  for (size_t i = 0; i < quanti; ++i) da_fare.push_back(i);
  while (!da_fare.empty()) {
    const size_t i = da_fare.front();
    da_fare.pop_front();
    if (w[i]) continue;
    w[i] = migliore(i, da_solo);
    if (!w[i]) continue;
    // Its neighbours may now have codes of their own.
    for (int64_t b = 1; b <= 4 && s[i].first - 2 * b >= 0; ++b) {
      for (const auto& [o, bo] : scrittori[s[i].first - 2 * b]) {
        if (!w[o]) da_fare.push_back(o);
      }
    }
  }
  std::vector<int64_t> r(quanti);
  for (size_t i = 0; i < quanti; ++i) {
    if (!w[i]) w[i] = migliore(i, [&](int64_t j, size_t chi) { return !di_stazione(j) && !spiegato_da_altri(j, chi); });
    r[i] = w[i] ? *w[i] : ((s[i].second.valore_4 % 10) + 10) % 10;
  }
  return r;
}

// The approach marks of the stations, by cell.
std::map<int64_t, uint8_t> segni_delle_stazioni(const tabella_punti& p) {
  std::map<int64_t, uint8_t> r;
  const ruoli_punti ruoli = ruoli_di(p);
  for (int i = 1; i <= ruoli.ultima_stazione; ++i) {
    const punto& q = p[static_cast<size_t>(i)];
    if (!stazione_con_segni(q.tipo)) continue;
    for (const segno_avvicinamento& g : segni_avvicinamento(q.fine)) r[g.cella] = g.codice;
  }
  return r;
}

std::vector<segnale_letto> segnali_di(const std::vector<cella>& c, const std::map<int64_t, uint8_t>& segni,
                                      bool sotto_fermate) {
  std::vector<segnale_letto> out;
  const int64_t n = static_cast<int64_t>(c.size()) - 1;
  std::vector<std::pair<int64_t, cella>> letti;
  for (int64_t k = 0; k <= n; ++k) {
    cella s = c[static_cast<size_t>(k)];
    // A stop written over a signal keeps all of it but its kind and valore.
    const bool nascosto = sotto_fermate && oggetto_sotto_fermata(c, k) == sotto_fermata::segnale;
    if (nascosto) s.valore = 0;
    if (s.tipo != segnale && !nascosto) continue;
    letti.push_back({k, s});
  }
  const std::vector<int64_t> avvisi = avvisi_dei_segnali(c, letti, segni);
  for (size_t i = 0; i < letti.size(); ++i) {
    const auto& [k, s] = letti[i];
    const int64_t l = avvisi[i];
    const int64_t rapp = (s.valore_4 - l) / 10;
    int64_t sx = l / 3;
    int64_t dx = l % 3;
    if (s.tempo != 0) {
      sx = 2;
      dx = l - 6;
    }
    // A hold of 1 to 100 would be lengthened: the same low byte, 256 on.
    const int64_t tempo = s.tempo >= 1 && s.tempo <= 100 ? s.tempo + 256 : s.tempo;
    out.push_back({k,
                   rec("segnale", {posizione_oggetto(k), sx, s.valore / 10, s.valore_2 / 10, s.valore_3 / 10, rapp, dx,
                                   s.valore % 10, s.valore_2 % 10, s.valore_3 % 10, tempo}),
                   l});
  }
  return out;
}

// The signals in an order whose warning codes, each written over the ones
// before it, leave the stored codes: the signal whose code a cell holds comes
// after the others that write that cell; otherwise by position.
std::vector<record_ricostruito> ordina_segnali(const std::vector<segnale_letto>& s, const std::vector<cella>& c) {
  const size_t n = s.size();
  std::vector<std::set<size_t>> prima(n);  // prima[i]: signals that must come before i
  std::map<int64_t, std::vector<std::pair<size_t, int64_t>>> scrittori;  // cell -> (signal, b)
  for (size_t i = 0; i < n; ++i) {
    for (int64_t b = 1; b <= 4; ++b) {
      const int64_t j = s[i].cella - 2 * b;
      if (j < 0) break;
      scrittori[j].push_back({i, b});
    }
  }
  for (const auto& [j, w] : scrittori) {
    const int codice = c[static_cast<size_t>(j)].preavviso;
    for (const auto& [i, b] : w) {
      if (bassi_8(static_cast<int32_t>(10 * s[i].avviso + b)) != codice) continue;
      for (const auto& [o, b2] : w) {
        if (o != i) prima[i].insert(o);
      }
      break;
    }
  }
  std::vector<record_ricostruito> r;
  std::vector<bool> fatto(n, false);
  for (size_t passo = 0; passo < n; ++passo) {
    size_t scelto = n;
    for (size_t i = 0; i < n && scelto == n; ++i) {
      if (fatto[i]) continue;
      bool pronto = std::all_of(prima[i].begin(), prima[i].end(), [&](size_t o) { return fatto[o]; });
      if (pronto) scelto = i;
    }
    if (scelto == n) {  // a cycle: no order gives every code; by position
      for (size_t i = 0; i < n && scelto == n; ++i) {
        if (!fatto[i]) scelto = i;
      }
    }
    fatto[scelto] = true;
    r.push_back(s[scelto].r);
  }
  return r;
}

}  // namespace

testo_ricostruito testo_treno_di(const scenario_binario& s, const scelte_ricostruzione& scelte,
                                 std::vector<std::string>& dubbi) {
  const tabella_punti& p = s.punti;
  const std::vector<cella> c = celle_senza_marche(s.celle);
  testo_ricostruito t;

  sezione_testo generale{"[generale]", "", {}};
  generale.record.push_back(rec("numero vetture", {p[punto_treno].posizione}));
  generale.record.push_back(rec("percentuale massa frenata", {p[punto_treno].inizio}));
  const punto& co = p[punto_codici];
  generale.record.push_back(rec("sabbia", {co.intero_1}));
  generale.record.push_back(rec("orologio", {co.intero_3, co.intero_4, co.intero_5}));
  t.sezioni.push_back(std::move(generale));

  t.sezioni.push_back({sezione_del_genere("aderenza"), "-- from (m)  adhesion",
                       record_profilo(c, &cella::aderenza, "aderenza", [](uint8_t b) -> int64_t { return decodifica_aderenza(b); })});
  t.sezioni.push_back({sezione_del_genere("velocita"), "-- from (m)  km/h",
                       record_profilo(c, &cella::velocita, "velocita", [](uint8_t b) -> int64_t { return decodifica_velocita(b); })});

  sezione_testo stazioni{sezione_del_genere("stazione"), "-- position  kind  length  options  times  name", {}};
  const ruoli_punti ruoli = ruoli_di(p);
  for (int i = 1; i <= ruoli.ultima_stazione; ++i) stazioni.record.push_back(stazione_di(p[static_cast<size_t>(i)]));

  if (!scelte.stazioni_dopo_segnali) t.sezioni.push_back(stazioni);
  t.sezioni.push_back(
      {"[rallentamenti]", "-- position  km/h  length  f_tt  f_ta  d_v", rallentamenti_di(c, dubbi)});
  t.sezioni.push_back({sezione_del_genere("segnale"), "-- position  sx  s1 s2 s3  rapp  dx  d1 d2 d3  hold", ordina_segnali(segnali_di(c, segni_delle_stazioni(p), scelte.segnali_sotto_fermate), c)});
  if (!scelte.abbattimenti.empty()) {
    sezione_testo abb{sezione_del_genere("abbattimento"), "-- position  value", {}};
    for (const auto& [k, q] : scelte.abbattimenti) {
      // A marker of kind 13 holds no value: the text gives 0.
      const int64_t valore = q.tipo != abbattimento ? 0 : abbattimento_scritto(q.valore);
      abb.record.push_back(rec("abbattimento", {50 * int64_t{k}, valore}));
    }
    t.sezioni.push_back(std::move(abb));
  }
  if (scelte.stazioni_dopo_segnali) t.sezioni.push_back(stazioni);
  t.sezioni.push_back({"[codici]", "", {}});
  t.sezioni.push_back({"[fine]", "", {}});
  return t;
}
