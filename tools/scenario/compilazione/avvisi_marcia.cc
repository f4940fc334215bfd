/*
 * Warns when a train run over the compiled line, with the train's performance, cannot keep its
 * timetable or cannot brake in time for a slowdown. avvisi_della_marcia rebuilds the run's line
 * from the compile and checks every slowdown's braking against the fixed warning distance. It then
 * computes the timetable, and for each station reached late it finds the stretch since the
 * previous stop that costs the most time over the speed limits alone, adding a note that names the
 * cause. The two warning kinds defined here have their own sentence builders, which add the
 * performance words (a file, or the default coaches) to the message.
 */
#include "scenario/compilazione/avvisi_marcia.h"

#include "scenario/base/formato.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "scenario/compilazione/analisi_avvisi.h"
#include "scenario/compilazione/avvisi_danni.h"
#include "scenario/marcia/orario_marcia.h"
#include "text/codifica.h"

namespace {

// Declared here because parole_orario_stretto uses it before its definition further down.
std::string secondi(double s);

// "with the performance of FILE", or of the defaults for the train's coaches
// (a form for one coach and for more).
constexpr const char* prestazioni[] = {
    "with the performance of {file_prestazioni}",
    "with the default performance of a regional train of {vetture} coach",
    "with the default performance of a regional train of {vetture} coaches",
};

// The note that names what makes a stretch of the run slower than its
// ceiling, as the catalogue keys it under "nota", with its values but the
// time it costs.
constexpr const char* note_tratto[] = {
    "the stretch that costs the most time over the speed limits alone is the stop at {nome} ({posizione} m): "
    "starting and braking: {costo}",
    "the stretch that costs the most time over the speed limits alone is the slowdown at {posizione} m ({velocita} "
    "km/h): braking to it and starting again once the tail has left it: {costo}",
    "the stretch that costs the most time over the speed limits alone is the climb from {posizione} m, where the "
    "traction cannot hold the speed limit: {costo}",
    "the stretch that costs the most time over the speed limits alone is the drop of the speed limit at {posizione} "
    "m: braking to it: {costo}",
    "the stretch that costs the most time over the speed limits alone is starting up to the speed limit from "
    "{posizione} m: {costo}",
};

std::string prestazioni_in_parole(const argomenti& a, lingua l, const char* contesto) {
  // A named performance file takes precedence over the coach count. The singular form is chosen
  // only when the count reads exactly "1"; any other count takes the plural.
  if (argomento_di(a, "file_prestazioni")) return frase(l, contesto, prestazioni[0], a);
  const std::string& n = valore_di(a, "vetture");
  return frase_n(l, contesto, prestazioni[1], prestazioni[2], n == "1" ? 1 : 2, a);
}

argomenti argomenti_prestazioni(const prestazioni_lette& d) {
  if (d.da_file) return {{"file_prestazioni", d.percorso}};
  return {{"vetture", std::to_string(d.vetture)}};
}

// Each kind's sentences, then the words of the performance under its code.
template <size_t n>
std::vector<testo_da_tradurre> con_prestazioni(const char* codice, const char* const (&frasi)[n]) {
  // The list of texts to translate holds each sentence of the kind and both performance forms; the
  // timetable kind also lists every stretch note under "nota".
  std::vector<testo_da_tradurre> t = frasi_sotto(codice, frasi);
  t.push_back({codice, prestazioni[0]});
  t.push_back({codice, prestazioni[1], prestazioni[2]});
  if (std::string_view(codice) == "timetable_too_fast") {
    for (const char* x : note_tratto) t.push_back({"nota", x});
  }
  return t;
}

constexpr const char* orario_stretto[] = {
    ": the train arrives at {arrivo_minimo} at the earliest, {ritardo} after the scheduled arrival {arrivo_previsto}, "
    "{prestazioni}; give the train more time, or a shorter stop before",
    ": the train arrives at {arrivo_minimo} at the earliest, {ritardo} after the scheduled arrival {arrivo_previsto} "
    "(the time written minus the stop of {sosta} s), {prestazioni}; give the train more time, or a shorter stop "
    "before",
};

std::string parole_orario_stretto(const argomenti& a, lingua l) {
  constexpr const char* c = "timetable_too_fast";
  const std::string& ritardo = valore_di(a, "ritardo_s");
  argomenti v = a;
  // ritardo_s holds whole seconds and is put into words here, so "150" becomes "2 min 30 s"; a
  // missing value counts as 0.
  v.push_back({"ritardo", secondi(ritardo.empty() ? 0 : static_cast<double>(std::stoll(ritardo)))});
  v.push_back({"prestazioni", prestazioni_in_parole(a, l, c)});
  // The sentence that mentions the stop is used only when a "sosta" argument is present, which
  // avvisi_orario adds only for a station where the train stops.
  return frase(l, c, orario_stretto[argomento_di(a, "sosta") ? 1 : 0], v);
}

constexpr const char* frenata[] = {
    ": braking from {in_forza} km/h, the speed in force at its advance warning ({avviso_m} m), down to {velocita} km/h "
    "needs {serve_m} m at {decelerazione} m/s², {prestazioni}; the warning stands 1200 m before, which allows "
    "{massima} km/h at most",
};

std::string parole_frenata(const argomenti& a, lingua l) {
  constexpr const char* c = "slowdown_braking_too_long";
  argomenti v = a;
  v.push_back({"prestazioni", prestazioni_in_parole(a, l, c)});
  return frase(l, c, frenata[0], v);
}

}  // namespace

// Both kinds have grade avviso, and their text lists come from con_prestazioni, which appends the
// performance forms.
const genere_avviso avviso_orario_troppo_stretto = {
    "timetable_too_fast", "a timetable gives less time between two stations than the speed limits need",
    parole_orario_stretto, grado_diagnostica::avviso, nullptr,
    [] { return con_prestazioni("timetable_too_fast", orario_stretto); }};
const genere_avviso avviso_frenata_rallentamento = {
    "slowdown_braking_too_long",
    "braking from the speed in force at a slowdown's advance warning down to its speed needs more than the 1200 m "
    "the warning stands before it",
    parole_frenata, grado_diagnostica::avviso, nullptr,
    [] { return con_prestazioni("slowdown_braking_too_long", frenata); }};

namespace {

// Rounds to the nearest whole number, so 578.7 gives "579".
std::string intero(double v) { return std::to_string(static_cast<long long>(std::llround(v))); }

std::string decimali(double v) { return formato("%.2f", v); }

std::string secondi(double s) {
  const auto n = static_cast<long long>(std::llround(s));
  // Below 120 the time reads in seconds only; from 120 it reads in minutes plus zero-padded
  // seconds, so 125 gives "2 min 05 s".
  if (n < 120) return std::to_string(n) + " s";
  return formato("%lld min %02lld s", n / 60, n % 60);
}

// What makes a stretch of the run slower than its ceiling.
struct causa {
  const char* modello = nullptr;
  argomenti valori;
  // The note points at field valore of this record; nessuno leaves the note without a place.
  int32_t record = nessuno;  // where the note points
  int valore = valore::posizione;
  // Stretches of one cause add up: the cause by its words.
  std::string chiave() const { return con_valori(modello, valori); }
};

// Below the ceiling: where starting, braking or a climb cost time.
bool sotto(const corsa& c, size_t i) { return c.velocita[i] < c.soffitto[i] * (1.0f - 1e-4f); }

// The causes are tried in a fixed order: a stop, then a slowdown, then a climb, then braking at
// the end, and last, starting up from the beginning of the stretch.
causa causa_del_tratto(const linea_marcia& l, const orario_marcia& o, int64_t a, int64_t b) {
  const corsa& c = o.c;
  for (const tempi_stazione& s : o.stazioni) {
    // A stopping station at the start of the stretch, at its end, or one position past its end
    // explains the stretch first.
    if (s.ferma && (s.stazione->posizione == a || s.stazione->posizione == b + 1 || s.stazione->posizione == b)) {
      return {note_tratto[0],
              {{"nome", cp1252_a_utf8(s.stazione->nome)}, {"posizione", std::to_string(s.stazione->posizione)}},
              s.stazione->record, valore::sosta};
    }
  }
  // A slowdown's reach is extended by the train length rounded up, because the tail must clear it.
  // For example, a slowdown from 1000 to 1500 with a 120.3 m train explains any stretch that
  // starts at or before 1621.
  const auto coda = static_cast<int64_t>(std::ceil(o.dati.p.lunghezza_m));
  for (const rallentamento_marcia& r : l.rallentamenti) {
    if (r.inizio <= b + 1 && r.fine + coda >= a) {
      return {note_tratto[1], {{"posizione", std::to_string(r.inizio)}, {"velocita", std::to_string(r.velocita)}},
              r.record, valore::posizione};
    }
  }
  bool cade = false;
  int64_t salita = -1;
  // salita is the first position in the stretch where the run loses speed; the note then points at
  // the last gradient record at or before it.
  for (int64_t x = a; x <= b; ++x) {
    const size_t i = c.indice(x);
    if (c.moto_a(i) == moto::rallenta) {
      cade = true;
      if (salita < 0) salita = x;
    }
  }
  if (cade) {
    int32_t record = nessuno;
    for (const pendenza_marcia& p : l.pendenze) {
      if (p.posizione <= salita) record = p.record;
    }
    return {note_tratto[2], {{"posizione", std::to_string(salita)}}, record, valore::pendenza};
  }
  // A stretch that ends in braking is put down to the limit dropping at b + 1, which has no record
  // to point at.
  if (c.moto_a(c.indice(b)) == moto::frena) {
    return {note_tratto[3], {{"posizione", std::to_string(b + 1)}}, nessuno, 0};
  }
  return {note_tratto[4], {{"posizione", std::to_string(a)}}, nessuno, 0};
}

// The stretch from a to b (head positions) that costs the most time against
// the speed limits alone, with that time.
std::pair<causa, double> tratto_piu_costoso(const linea_marcia& l, const orario_marcia& o, int64_t da, int64_t a) {
  const corsa& c = o.c;
  std::map<std::string, std::pair<causa, double>> costi;
  int64_t x = da;
  while (x < a) {
    // A stretch is a maximal run of positions where the speed at x or at x + 1 is under the
    // ceiling; positions at the ceiling on both sides are passed over.
    if (!sotto(c, c.indice(x)) && !sotto(c, c.indice(x + 1))) {
      ++x;
      continue;
    }
    const int64_t inizio = x;
    double extra = 0;
    while (x < a && (sotto(c, c.indice(x)) || sotto(c, c.indice(x + 1)))) {
      const size_t i = c.indice(x);
      // Each step adds its actual time minus 1 divided by the lower of the two ceilings. For
      // example, ceilings of 20 and 25 with a step that took 0.08 add 0.08 − 0.05 = 0.03.
      extra += (c.tempo[i + 1] - c.tempo[i]) - 1.0 / std::min(c.soffitto[i], c.soffitto[i + 1]);
      ++x;
    }
    causa k = causa_del_tratto(l, o, inizio, x - 1);
    auto& v = costi[k.chiave()];
    v.first = k;
    v.second += extra;
  }
  // The search starts at −1, so any cause is chosen, even one with no cost. With no stretch under
  // the ceiling, an empty causa with cost −1 is returned, and the caller's 0.5 s threshold drops
  // it.
  std::pair<causa, double> migliore{{}, -1};
  for (const auto& [_, v] : costi) {
    if (v.second > migliore.second) migliore = v;
  }
  return migliore;
}

void avvisi_orario(analisi_avvisi& a, const linea_marcia& l, const orario_marcia& o) {
  // The costliest stretch is searched from the last stop, or from the start of the run, up to the
  // station being checked.
  int64_t ultima_fermata = o.c.inizio;
  int64_t ultimo_orario = 0;
  for (const tempi_stazione& s : o.stazioni) {
    const int64_t pos = s.stazione->posizione;
    // A time earlier than the one before it has its own warning.
    const bool indietro = s.stazione->orario && *s.stazione->orario < ultimo_orario;
    if (s.stazione->orario) ultimo_orario = std::max(ultimo_orario, *s.stazione->orario);
    // A warning needs a margin more than half a second late, a station that has a record, and a
    // time that is not already flagged as going back.
    if (s.margine && *s.margine < -0.5 && s.stazione->record != nessuno && !indietro) {
      argomenti v = {{"arrivo_minimo", ora_del_giorno(s.arrivo_minimo)},
                     {"ritardo_s", std::to_string(std::llround(-*s.margine))},
                     {"arrivo_previsto", ora_del_giorno(*s.arrivo_previsto)}};
      if (s.ferma) v.push_back({"sosta", std::to_string(s.stazione->sosta)});
      for (argomento& x : argomenti_prestazioni(o.dati)) v.push_back(std::move(x));
      messaggio_avviso& w = a.avvisa_valore(avviso_orario_troppo_stretto, s.stazione->record, valore::ore, std::move(v));
      const auto [k, costo] = tratto_piu_costoso(l, o, ultima_fermata, pos);
      // The note is added only when the costliest stretch loses more than half a second, and it
      // carries a place only when the cause has a record.
      if (costo > 0.5) {
        argomenti v = k.valori;
        v.push_back({"costo", secondi(costo)});
        w.note.push_back(nota_con_modello(k.record != nessuno ? a.luogo(a.luogo_valore(k.record, k.valore)) : luogo_messaggio{},
                                          k.modello, std::move(v)));
      }
    }
    // This is updated after the check, so the stretch for this station starts at the previous
    // stop.
    if (s.ferma) ultima_fermata = pos;
  }
}

void avvisi_frenata(analisi_avvisi& a, const linea_marcia& l, const prestazioni_lette& d) {
  const double b = d.p.decelerazione_ms2;
  for (const rallentamento_marcia& r : l.rallentamenti) {
    if (r.record == nessuno) continue;
    // w is where the slowdown's advance warning stands, distanza_avviso_m before the slowdown's
    // start; a slowdown so close to the start of the line that w falls below 0 is skipped.
    const auto w = static_cast<int64_t>(std::llround(static_cast<double>(r.inizio) - distanza_avviso_m));
    if (w < 0) continue;
    // The limit in force at the warning for the head, other slowdowns included.
    const auto k = static_cast<size_t>(w / 50);
    double in_forza = k < l.limite_kmh.size() ? l.limite_kmh[k] : 0.0;
    in_forza = std::min(in_forza, d.p.velocita_max_kmh);
    for (const rallentamento_marcia& x : l.rallentamenti) {
      if (&x != &r && x.inizio <= w && w < x.fine) in_forza = std::min(in_forza, static_cast<double>(x.velocita));
    }
    const double lim[] = {in_forza};
    // Both speeds are converted to m/s; when the speed in force is not above the slowdown's, no
    // braking is needed.
    const double da = lim[0] / 3.6, a_ = static_cast<double>(r.velocita) / 3.6;
    if (da <= a_) continue;
    // The braking distance is (v0² − v1²) / 2b. For example, going from 100 to 50 km/h at 0.5 m/s²
    // needs (27.78² − 13.89²) / 1 ≈ 579 m.
    const double serve = (da * da - a_ * a_) / (2 * b);
    if (serve <= distanza_avviso_m + 1e-9) continue;
    // massima is the highest speed from which the train can still brake down to the slowdown
    // within the warning distance; it is then floored to a whole km/h.
    const double massima = std::sqrt(a_ * a_ + 2 * b * distanza_avviso_m) * 3.6;
    argomenti v = {{"in_forza", intero(lim[0])},       {"avviso_m", std::to_string(w)},
                   {"velocita", std::to_string(r.velocita)}, {"serve_m", intero(serve)},
                   {"decelerazione", decimali(b)},          {"massima", intero(std::floor(massima))}};
    for (argomento& x : argomenti_prestazioni(d)) v.push_back(std::move(x));
    a.avvisa_valore(avviso_frenata_rallentamento, r.record, valore::posizione, std::move(v));
  }
}

}  // namespace

std::string con_quali_prestazioni(const prestazioni_lette& d, lingua l) {
  return prestazioni_in_parole(argomenti_prestazioni(d), l, "timetable_too_fast");
}

bool avviso_della_marcia(const messaggio_avviso& a) {
  return a.genere == &avviso_orario_troppo_stretto || a.genere == &avviso_frenata_rallentamento;
}

// A message counts unless errore_dell_autore accepts it, and the run warnings count only when the
// performance came from a file.
size_t avvisi_contati(const std::vector<messaggio_avviso>& avvisi, bool da_file) {
  return static_cast<size_t>(std::count_if(avvisi.begin(), avvisi.end(), [&](const messaggio_avviso& a) {
    return !errore_dell_autore(a) && (da_file || !avviso_della_marcia(a));
  }));
}

std::vector<messaggio_avviso> avvisi_della_marcia(const modello& m, const diagnostica& d, const testo_autore& linea,
                                                  const testo_autore& treno, const prestazioni_lette& dati) {
  analisi_avvisi a{m, d, linea, treno, {}};
  const std::optional<linea_marcia> l = linea_della_compilazione(m, d);
  // When no run line can be built from this compile, no run warning is given.
  if (!l) return {};
  // The braking checks come first, so their warnings come before those of the timetable.
  avvisi_frenata(a, *l, dati);
  orario_marcia o;
  if (!calcola_orario(*l, dati, o)) avvisi_orario(a, *l, o);
  return std::move(a.avvisi);
}
