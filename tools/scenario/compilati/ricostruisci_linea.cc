// The line text from the compiled files: header values, the plan's curves,
// gradients, mountains, indicator boards and sign boards.

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

#include "line/progressive.h"
#include "scenario/compilati/decodifica.h"
#include "scenario/base/formato.h"
#include "formato/codifiche.h"
#include "formato/schema.h"
#include "scenario/compilati/ricostruzione.h"
#include "model/errore_esecuzione.h"

namespace {

bool stessi_bit(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

record_ricostruito rec(std::string chiave, std::vector<int64_t> numeri) { return {std::move(chiave), std::move(numeri), {}}; }

// The three progressives as the text gives them (tre, due, uno), such that
// ordering them gives the stored slots; the stored figure lost its 100 where
// the flag is 1.
std::array<punto, 3> progressive_del_testo(const tabella_punti& p, std::vector<std::string>& dubbi) {
  const int slot[3] = {progressiva_tre, progressiva_due, progressiva_uno};
  std::array<punto, 3> date{};
  for (int i = 0; i < 3; ++i) {
    const punto& s = p[static_cast<size_t>(slot[i])];
    date[static_cast<size_t>(i)].inizio = s.inizio;
    date[static_cast<size_t>(i)].fine = static_cast<int32_t>(decodifica_progressiva(s.fine, s.posizione));
    date[static_cast<size_t>(i)].posizione = s.posizione;
  }
  // The reverse order first: a single progressive then stays where an
  // author puts it, in "uno".
  std::array<int, 3> ordine = {2, 1, 0};
  std::array<punto, 3> prima = {date[2], date[1], date[0]};
  do {
    modello m;
    for (int i = 0; i < 3; ++i) m.punti[static_cast<size_t>(slot[i])] = date[static_cast<size_t>(ordine[static_cast<size_t>(i)])];
    try {
      progressive_ordina(m);
    } catch (...) {
      continue;
    }
    bool uguale = true;
    for (int s : slot) {
      const punto& a = m.punti[static_cast<size_t>(s)];
      const punto& b = p[static_cast<size_t>(s)];
      uguale = uguale && a.inizio == b.inizio && a.fine == b.fine && a.posizione == b.posizione;
    }
    if (uguale) {
      std::array<punto, 3> r{};
      for (int i = 0; i < 3; ++i) r[static_cast<size_t>(i)] = date[static_cast<size_t>(ordine[static_cast<size_t>(i)])];
      return r;
    }
  } while (std::prev_permutation(ordine.begin(), ordine.end()));
  dubbi.push_back("no order of the three progressives gives the stored ones");
  return prima;
}

// The curve records that lay the plan: each step's turn is found by
// recomputing the step exactly for every class and side.
std::vector<record_ricostruito> curve_di(const profilo_linea& p, int32_t ultimo, int64_t inizio_massimo,
                                   std::vector<std::string>& dubbi) {
  std::vector<record_ricostruito> r;
  if (p.limite < 1 || ultimo > p.limite) {
    dubbi.push_back("the line profile is shorter than the line");
    return r;
  }
  const double* x = p.valori[0].data();
  const double* y = p.valori[1].data();
  double corrente = 0;  // the turn of the run being read; 0 on the straight
  int32_t inizio_run = 0;
  bool segue_curva = false;  // the run being read comes right after a curve
  int guasti = 0;
  auto chiudi = [&](int32_t fine) {
    if (corrente == 0) return;
    int classe = 1;
    while (curvatura_della_classe(classe) != std::abs(corrente)) ++classe;
    // A run that starts too near the grid's end for a record of its own
    // continues one before it: its record starts inside the one before.
    int64_t inizio = inizio_run - 1;
    if (segue_curva && inizio > inizio_massimo) inizio = inizio_massimo;
    r.push_back(rec(formato("curva%c%d", corrente < 0 ? 's' : 'd', classe), {inizio, fine - inizio}));
  };
  for (int32_t m = 2; m <= ultimo; ++m) {
    const double d0 = x[m - 1] - x[m - 2];
    const double d1 = y[m - 1] - y[m - 2];
    auto prova = [&](double c) {
      if (c == 0) return stessi_bit(x[m - 1] + d0, x[m]) && stessi_bit(y[m - 1] + d1, y[m]);
      const double dx = d1 * c + d0;
      const double dy = d1 - d0 * c;
      return stessi_bit(x[m - 1] + dx, x[m]) && stessi_bit(y[m - 1] + dy, y[m]);
    };
    double trovata = corrente;
    bool ok = p.tipi[0][m] == variante_doppio && p.tipi[1][m] == variante_doppio && prova(corrente);
    for (int i = -1; !ok && i < 2 * classi_curva; ++i) {
      const double c = i < 0 ? 0.0 : (i % 2 == 0 ? -1 : 1) * curvatura_della_classe(i / 2 + 1);
      if (c != corrente && prova(c)) {
        trovata = c;
        ok = true;
      }
    }
    if (!ok) {
      if (guasti++ < 5) dubbi.push_back(formato("plan point %d: no curve class gives it", m));
      trovata = 0;
    }
    if (trovata != corrente) {
      chiudi(m - 1);
      segue_curva = corrente != 0;
      corrente = trovata;
      inizio_run = m;
    }
  }
  chiudi(ultimo);
  return r;
}

}  // namespace

sotto_fermata oggetto_sotto_fermata(const std::vector<cella>& c, int64_t k) {
  const cella& f = c[static_cast<size_t>(k)];
  if (f.tipo != fermata) return sotto_fermata::niente;
  if (f.tempo != 0) return sotto_fermata::segnale;
  // Only signals and stops write the preavviso byte: a signal its warning
  // codes two, four, six and eight cells before it, a stop its approach
  // marks 81 to 84. A code whose tens are the units of valore_4 and whose
  // units are its number b is the signal's (the stop's own marks, 82 and 84
  // two and four cells before it, are not). Any other code but a mark is the
  // signal's too when no other signal, seen or under another stop, writes
  // that cell and its warning number has the parity of valore_4: a code that
  // wrapped in its byte no longer shows its number in its tens.
  const int64_t n = static_cast<int64_t>(c.size()) - 1;
  auto altrui = [&](int64_t j) {
    for (int64_t b = 1; b <= 4; ++b) {
      const int64_t q = j + 2 * b;
      if (q <= n && q != k && (c[static_cast<size_t>(q)].tipo == segnale || c[static_cast<size_t>(q)].tipo == fermata)) {
        return true;
      }
    }
    return false;
  };
  for (int64_t b = 1; b <= 4; ++b) {
    const int64_t j = k - 2 * b;
    if (j < 0) break;
    const int codice = c[static_cast<size_t>(j)].preavviso;
    if (codice == 0) continue;
    if (codice % 10 == b && (f.valore_4 - codice / 10) % 10 == 0) return sotto_fermata::segnale;
    const bool segno = codice >= 81 && codice <= 84;
    if (!segno && avviso_da_codice(f.valore_4, b, static_cast<uint8_t>(codice)) && !altrui(j)) {
      return sotto_fermata::segnale;
    }
  }
  if (f.valore_2 != 0 || f.valore_3 != 0 || f.valore_4 != 0) return sotto_fermata::indicatore;
  return sotto_fermata::niente;
}

std::vector<cella> celle_senza_marche(const std::vector<cella>& celle) {
  std::vector<cella> c = celle;
  if (c.size() > 1) c[1].valore = c[1].valore_2 = 0;
  return c;
}

testo_ricostruito testo_linea_di(const scenario_binario& s, std::vector<std::string>& dubbi) {
  const tabella_punti& p = s.punti;
  const std::vector<cella> c = celle_senza_marche(s.celle);
  testo_ricostruito t;

  sezione_testo generale{"[generale]", "", {}};
  generale.record.push_back(rec("lunghezza percorso", {p[punto_treno].fine}));
  const std::array<punto, 3> prog = progressive_del_testo(p, dubbi);
  const char* nomi[3] = {"uno", "due", "tre"};
  for (int i = 0; i < 3; ++i) {
    const punto& q = prog[static_cast<size_t>(2 - i)];
    generale.record.push_back(rec(std::string("progressiva chilometrica ") + nomi[i], {q.inizio, q.fine, q.posizione}));
  }
  const punto& sc = p[punto_scenario];
  generale.record.push_back(rec("sfondo uno", {sc.inizio}));
  generale.record.push_back(rec("sfondo due", {sc.posizione}));
  generale.record.push_back(rec("sfondo tre", {sc.fine}));
  const punto& co = p[punto_codici];
  generale.record.push_back(
      rec(co.posizione == 9 ? "ripetizione segnali 9 codici" : "ripetizione segnali 4 codici", {co.inizio, co.fine}));
  t.sezioni.push_back(std::move(generale));

  sezione_testo curve{sezione_del_genere("curva"), "-- start  length (m)", {}};
  if (s.profilo) curve.record = curve_di(*s.profilo, s.profilo->limite - 2, 50 * (static_cast<int64_t>(c.size()) - 1) - 100, dubbi);
  t.sezioni.push_back(std::move(curve));

  sezione_testo pendenze{sezione_del_genere("pendenza"), "-- from (m)  per mille", {}};
  pendenze.record = record_profilo(c, &cella::pendenza, "pendenza", [](uint8_t b) -> int64_t { return decodifica_pendenza(b); });
  t.sezioni.push_back(std::move(pendenze));

  t.sezioni.push_back({sezione_del_genere("montagna"), "-- start  end (m)  kind (+10 lit)", montagne_di(c, dubbi)});

  sezione_testo indicatori{sezione_del_genere("indicatori_vmax"), "-- position  figures and stripes of side s  then of side d", {}};
  for (size_t k = 0; k < c.size(); ++k) {
    cella q = c[k];
    // A stop written over an indicator board keeps all of it but its kind
    // and its first value.
    const bool nascosto = oggetto_sotto_fermata(c, static_cast<int64_t>(k)) == sotto_fermata::indicatore;
    if (nascosto) q.valore = 0;
    if (q.tipo != indicatore_v_max && !nascosto) continue;
    const int16_t v[3] = {q.valore, q.valore_2, q.valore_3};
    std::vector<int64_t> n = {posizione_oggetto(static_cast<int64_t>(k))};
    const strisce_indicatore strisce = decodifica_strisce(q.valore_4);
    for (int16_t x : v) n.push_back(decodifica_figura(x).lato_s);
    n.push_back(strisce.strisce_s);
    for (int16_t x : v) n.push_back(decodifica_figura(x).lato_d);
    n.push_back(strisce.strisce_d);
    indicatori.record.push_back(rec("indicatori_vmax", std::move(n)));
  }
  t.sezioni.push_back(std::move(indicatori));

  // Sign texts fill the point table downward from record 80, in text order.
  sezione_testo cartelli{sezione_del_genere("cartello_indicatore"), "-- position  text", {}};
  const ruoli_punti ruoli = ruoli_di(p);
  // A sign that no cell shows stood where a stop was written over it: any
  // stop cell that no other object was under.
  std::vector<int64_t> fermate_libere;
  for (size_t k = 0; k < c.size(); ++k) {
    if (c[k].tipo == fermata && oggetto_sotto_fermata(c, static_cast<int64_t>(k)) == sotto_fermata::niente) {
      fermate_libere.push_back(static_cast<int64_t>(k));
    }
  }
  for (int r = primo_cartello; r >= ruoli.cartello_piu_basso; --r) {
    int64_t cella_cartello = -1;
    for (size_t k = 0; k < c.size() && cella_cartello < 0; ++k) {
      if (c[k].tipo == cartello && c[k].valore == r) cella_cartello = static_cast<int64_t>(k);
    }
    if (cella_cartello < 0 && !fermate_libere.empty()) {
      cella_cartello = fermate_libere.front();
      fermate_libere.erase(fermate_libere.begin());
    }
    if (cella_cartello < 0) {
      dubbi.push_back(formato("sign text record %d: no cell shows it", r));
      continue;
    }
    record_ricostruito q = rec("cartello_indicatore", {posizione_oggetto(cella_cartello)});
    q.testo = p[static_cast<size_t>(r)].testo;
    cartelli.record.push_back(std::move(q));
  }
  t.sezioni.push_back(std::move(cartelli));
  t.sezioni.push_back({"[fine]", "", {}});
  return t;
}
