/*
 * Runs the timing command: it checks the texts and the step, prepares and runs the compile in
 * memory, builds the run line from the compile's trace, computes the earliest-run timetable, and
 * then writes an optional CSV file and prints either JSON or an aligned text table. esegui_timing
 * is the one path through; stampa_testo, testo_csv and orario_json each format the same
 * orario_marcia, and chilometro_progressive gives all three their kilometre column. The exit
 * status is decided last, from the margins, after all output is written. definisci_timing fills a
 * shared options struct that the returned closure reads once parsing is done.
 */
#include "scenario/compilazione/comando_timing.h"

#include "formato/codifiche.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "scenario/compilazione/compilazione_autore.h"
#include "scenario/base/formato.h"
#include "scenario/base/json.h"
#include "scenario/compilazione/avvisi_marcia.h"
#include "scenario/compilazione/opzioni_testi.h"
#include "scenario/compilazione/parole_uscite.h"
#include "scenario/base/percorsi.h"
#include "text/codifica.h"

namespace {

// CLI11 fills these fields while parsing; passo is the JSON profile's spacing in metres, default
// 50, and esegui_timing refuses values below 1.
struct opzioni_timing {
  opzioni_testi testi;
  std::string csv;
  bool json = false;
  int64_t passo = 50;
};

// Usage errors go to err for both of the streams that uso_sbagliato takes, worded in language l.
int uso(std::ostream& err, const std::string& perche, lingua l) { return uso_sbagliato(voce_timing, perche, {err, err, l}); }

// The margin is rounded to whole seconds and always signed: 12.4 gives "+12 s", -0.6 gives "-1 s",
// and -0.4 gives "+0 s". With no margin the cell is blank.
std::string margine(const std::optional<double>& m) {
  if (!m) return "";
  const auto s = std::llround(*m);
  return (s >= 0 ? "+" : "") + std::to_string(s) + " s";
}

// Rounds first, then splits into minutes and seconds: 125.6 rounds to 126 and prints "2:06".
std::string durata(double s) {
  const auto n = std::llround(s);
  return formato("%lld:%02lld", n / 60, n % 60);
}

// Widths count characters, not the bytes of UTF-8.
size_t caratteri(const std::string& s) {
  size_t n = 0;
  // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), so the two bytes of "è"
  // count as one character.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Pads with spaces up to the width and never truncates, so a longer cell pushes the rest of its
// row to the right.
std::string colonna(std::string s, size_t larghezza) {
  const size_t c = caratteri(s);
  if (c < larghezza) s.append(larghezza - c, ' ');
  return s;
}

// The words of the table, as the catalogue keys them. A heading's lines are
// parted by a newline; a translation may give a heading more or fewer lines.
constexpr const char* titolo_timing = "Earliest run of {scenario} {treno}, {prestazioni}";
// There are eight headings, one for each column of the row printed below; the two-line headings
// fill two heading rows.
constexpr const char* intestazioni[] = {"km",       "station", "arrives", "departs", "earliest\narrival",
                                        "earliest\ndeparture", "margin", "running\ntime"};
constexpr const char* transita = "passes {ora}";
constexpr const char* totale_timing = "running from the first departure to the last arrival: {durata} (min:s)";
// The columns' widths in English; a heading wider than its column widens it.
constexpr size_t larghezze[] = {9, 24, 10, 10, 10, 10, 9, 0};

// Splits at each newline and keeps empty pieces: "a" gives {"a"}, and "a\n" gives {"a", ""}.
std::vector<std::string> righe_di(const std::string& s) {
  std::vector<std::string> r;
  size_t da = 0;
  for (size_t a; (a = s.find('\n', da)) != std::string::npos; da = a + 1) r.push_back(s.substr(da, a - da));
  r.push_back(s.substr(da));
  return r;
}

// Prints the title, the heading rows, one row per station and the total. The widths are worked out
// from the translated headings first, so that every row lines up with them.
void stampa_testo(const modello& m, const orario_marcia& o, std::ostream& out, lingua l) {
  out << frase(l, "timing", titolo_timing,
               {{"scenario", cp1252_a_utf8(m.nome_scenario)},
                {"treno", cp1252_a_utf8(m.codice_treno)},
                {"prestazioni", con_quali_prestazioni(o.dati, l)}})
      << "\n\n";
  constexpr size_t n_colonne = std::size(intestazioni);
  std::vector<std::vector<std::string>> teste;
  size_t n_righe = 0;
  size_t w[n_colonne];
  for (size_t i = 0; i < n_colonne; ++i) {
    teste.push_back(righe_di(traduci(l, "timing", intestazioni[i])));
    n_righe = std::max(n_righe, teste.back().size());
    w[i] = larghezze[i];
    // A heading line plus one separating space can widen its column. The last column is never
    // padded, since its value ends the row, and it keeps width 0.
    for (const std::string& r : teste.back()) w[i] = std::max(w[i], i + 1 < n_colonne ? caratteri(r) + 1 : 0);
  }
  // Headings print row by row; a heading with fewer lines than the others gets blank cells below
  // it, so "km" fills only the first of two heading rows.
  for (size_t r = 0; r < n_righe; ++r) {
    for (size_t i = 0; i < n_colonne; ++i) {
      const std::string t = r < teste[i].size() ? teste[i][r] : "";
      out << (i + 1 < n_colonne ? colonna(t, w[i]) : t);
    }
    out << "\n";
  }
  for (size_t k = 0; k < o.stazioni.size(); ++k) {
    const tempi_stazione& s = o.stazioni[k];
    std::string km = chilometro_progressive(m, s.stazione->posizione);
    out << colonna(km, w[0]) << colonna(cp1252_a_utf8(s.stazione->nome), w[1]);
    // At a station passed without stopping, the scheduled passing time sits under "arrives",
    // "departs" is blank, and "passes HH:MM" spans both earliest columns (width w[4]+w[5]).
    if (!s.ferma) {
      out << colonna(s.partenza_prevista ? ora_del_giorno(*s.partenza_prevista) : "", w[2]) << colonna("", w[3])
          << colonna(frase(l, "timing", transita, {{"ora", ora_del_giorno(s.arrivo_minimo)}}), w[4] + w[5]);
    } else {
      // The first station has no arrival and the last has no departure, neither scheduled nor
      // earliest, because the run starts and ends there.
      out << colonna(s.arrivo_previsto && k > 0 ? ora_del_giorno(*s.arrivo_previsto) : "", w[2])
          << colonna(s.partenza_prevista && k + 1 < o.stazioni.size() ? ora_del_giorno(*s.partenza_prevista) : "", w[3])
          << colonna(k > 0 ? ora_del_giorno(s.arrivo_minimo) : "", w[4])
          << colonna(k + 1 < o.stazioni.size() ? ora_del_giorno(s.partenza_minima) : "", w[5]);
    }
    // The running time is measured from the station before, so the first row leaves it blank.
    out << colonna(margine(s.margine), w[6]) << (k > 0 ? durata(s.percorrenza) : "") << "\n";
  }
  out << "\n" << frase(l, "timing", totale_timing, {{"durata", durata(o.totale)}}) << "\n";
}

// Quotes a field only when it holds a comma, a quote or a newline, and doubles the quotes inside:
// a"b,c becomes "a""b,c".
std::string csv_campo(const std::string& s) {
  if (s.find_first_of(",\"\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// The CSV header is fixed English and is not translated. Position and stop are raw integers, the
// margin is in whole seconds, the running time has one decimal, and "passes" is yes for a station
// the train does not stop at.
std::string testo_csv(const modello& m, const orario_marcia& o) {
  std::string s =
      "km,station,position_m,stop_s,scheduled_arrival,scheduled_departure,earliest_arrival,earliest_departure,"
      "margin_s,running_s,passes\n";
  for (const tempi_stazione& t : o.stazioni) {
    s += csv_campo(chilometro_progressive(m, t.stazione->posizione)) + "," + csv_campo(cp1252_a_utf8(t.stazione->nome)) +
         "," + std::to_string(t.stazione->posizione) + "," + std::to_string(t.stazione->sosta) + "," +
         (t.arrivo_previsto ? ora_del_giorno(*t.arrivo_previsto) : "") + "," +
         (t.partenza_prevista ? ora_del_giorno(*t.partenza_prevista) : "") + "," + ora_del_giorno(t.arrivo_minimo) +
         "," + ora_del_giorno(t.partenza_minima) + "," +
         (t.margine ? std::to_string(std::llround(*t.margine)) : "") + "," + formato("%.1f", t.percorrenza) + "," + (t.ferma ? "no" : "yes") + "\n";
  }
  return s;
}

// These names appear only in the JSON profile; any motion not listed reads as "slowing".
const char* nome_moto(moto m) {
  switch (m) {
    case moto::fermo: return "standing";
    case moto::accelera: return "accelerating";
    case moto::costante: return "holding";
    case moto::frena: return "braking";
    default: return "slowing";
  }
}

int esegui_timing(const opzioni_timing& o, std::ostream& out, std::ostream& err) {
  if (auto no = testi_sbagliati(o.testi, "timed")) return uso(err, *no, lingua_dei_testi(o.testi));
  // The step is checked before any text is read, so a bad --step is refused without touching the
  // files.
  if (o.passo < 1) return uso(err, uso_passo, lingua_dei_testi(o.testi));
  richiesta_compilazione r;
  if (auto no = richiesta_dei_testi(o.testi, "timed", r)) return uso(err, *no, lingua_dei_testi(o.testi));

  compilazione_autore c;
  if (const std::optional<rifiuto_compilazione> no = prepara_compilazione(r, c)) {
    if (no->uso) return uso(err, no->messaggio, r.lingua_messaggi);
    err << testo_rifiuto(*no, "scenario timing", r.lingua_messaggi) << "\n";
    return 2;
  }
  const lingua lm = c.lingua_messaggi;
  // Runs with genera_linea 0: timing needs no line profile.
  if (const fallimento perche = esegui_compilazione(c, 0)) {
    err << "scenario timing: " << parole_uscita(lm, uscita_fallita, {{"perche", *perche}}) << "\n";
    return 2;
  }
  // A compile that recorded any error has no run to time. Its diagnostics are printed first, so
  // the author sees why.
  if (con_errore(c)) {
    stampa_diagnostiche(c, err);
    err << "scenario timing: " << parole_uscita(lm, uscita_errore_marcia) << "\n";
    return 2;
  }
  const std::optional<linea_marcia> l = linea_della_compilazione(c.m, c.traccia);
  orario_marcia orario;
  // With no run line, nothing can be timed: exit 2.
  if (!l) {
    err << "scenario timing: " << parole_uscita(lm, uscita_senza_linea) << "\n";
    return 2;
  }
  if (auto no = calcola_orario(*l, c.dati, orario)) {
    err << "scenario timing: " << *no << "\n";
    return 2;
  }
  // The CSV is written before anything goes to out, so if the write fails the command exits 2 with
  // stdout still empty. Checking the flush also catches a file that could not be opened.
  if (!o.csv.empty()) {
    std::ofstream f(percorso_utf8(o.csv), std::ios::binary | std::ios::trunc);
    f << testo_csv(c.m, orario);
    if (!f.flush()) {
      err << "scenario timing: " << parole_uscita(lm, uscita_non_scritto, {{"file", o.csv}}) << "\n";
      return 2;
    }
  }
  if (o.json) {
    out << orario_json(c.m, orario, o.passo);
  } else {
    stampa_testo(c.m, orario, out, lm);
  }
  // A margin below -0.5 s means a late arrival: -0.8 s gives exit 1, while -0.3 s counts as on
  // time and prints "+0 s".
  for (const tempi_stazione& s : orario.stazioni) {
    if (s.margine && *s.margine < -0.5) return 1;
  }
  return 0;
}

}  // namespace

// Built once, from the same constants the table prints, so the catalogue's keys and the table's
// words cannot drift apart.
const std::vector<const char*> parole_timing = [] {
  std::vector<const char*> t = {titolo_timing, transita, totale_timing};
  t.insert(t.end(), std::begin(intestazioni), std::end(intestazioni));
  return t;
}();

std::string chilometro_progressive(const modello& m, int64_t p) {
  // Uses the line's progressives when metri_progressive finds them; otherwise it falls back to the
  // raw position p.
  return testo_chilometri(metri_progressive(m, p).value_or(p));
}

std::string orario_json(const modello& m, const orario_marcia& o, int64_t passo) {
  json j;
  const prestazioni& p = o.dati.p;
  j["performance"] = {{"from_file", o.dati.da_file},
                      {"file", o.dati.da_file ? json(o.dati.percorso) : json(nullptr)},
                      {"massa_t", p.massa_t},
                      {"lunghezza_m", p.lunghezza_m},
                      {"velocita_max_kmh", p.velocita_max_kmh},
                      {"accelerazione_max_ms2", p.accelerazione_max_ms2},
                      {"sforzo_max_kn", p.sforzo_max_kn},
                      {"potenza_kw", p.potenza_kw},
                      {"resistenza_n_per_t", p.resistenza_n_per_t},
                      {"decelerazione_ms2", p.decelerazione_ms2}};
  json stazioni = json::array();
  for (const tempi_stazione& s : o.stazioni) {
    json x;
    x["name"] = cp1252_a_utf8(s.stazione->nome);
    x["position_m"] = s.stazione->posizione;
    x["km"] = chilometro_progressive(m, s.stazione->posizione);
    x["stop_s"] = s.stazione->sosta;
    x["scheduled_s"] = s.stazione->orario ? json(*s.stazione->orario) : json(nullptr);
    x["earliest_arrival_s"] = s.arrivo_minimo;
    x["earliest_departure_s"] = s.partenza_minima;
    // Null when the station has no margin.
    x["margin_s"] = s.margine ? json(*s.margine) : json(nullptr);
    x["running_s"] = s.percorrenza;
    x["passes"] = !s.ferma;
    stazioni.push_back(std::move(x));
  }
  j["stations"] = std::move(stazioni);
  json profilo = json::array();
  const corsa& c = o.c;
  const std::vector<double> ore = ore_dei_metri(o);
  // Sample i is the metre c.inizio + i. Speeds are converted from m/s to km/h (×3.6), and speeds
  // and times are rounded to hundredths: 13.889 m/s gives 50.0 km/h.
  auto punto = [&](size_t i, moto mo) {
    profilo.push_back({{"position_m", c.inizio + static_cast<int64_t>(i)},
                       {"speed_kmh", std::round(c.velocita[i] * 3.6 * 100) / 100},
                       {"time_s", std::round(ore[i] * 100) / 100},
                       {"ceiling_kmh", std::round(c.soffitto[i] * 3.6 * 100) / 100},
                       {"motion", nome_moto(mo)}});
  };
  // Keeps the first and last samples, each change of motion, and each position that is a multiple
  // of passo. With inizio 1230 and passo 50, the kept points are 1230, 1250, 1300 and so on, plus
  // the changes.
  moto prima = moto::fermo;
  for (size_t i = 0; i < c.velocita.size(); ++i) {
    const moto mo = c.moto_a(i);
    const bool cambio = i == 0 || mo != prima || i + 1 == c.velocita.size();
    if (cambio || (c.inizio + static_cast<int64_t>(i)) % passo == 0) punto(i, mo);
    prima = mo;
  }
  j["profile"] = std::move(profilo);
  j["total_s"] = o.totale;
  return testo_json(j) + "\n";
}

esecuzione_comando definisci_timing(CLI::App& sub, flussi io) {
  // Shared so the options outlive this call; CLI11 fills them, and the closure reads them after
  // parsing.
  auto o = std::make_shared<opzioni_timing>();
  sub.description(
      "Compiles a line text and a train text in memory and runs the train over the\n"
      "line: the speed limits, slowdowns and gradients against the train's traction\n"
      "and braking. Prints, for each station, the scheduled and the earliest times,\n"
      "the margin and the running time from the station before.");
  definisci_testi(sub, o->testi, true);
  sub.add_flag("--json", o->json, "print stations, speed profile and total as JSON");
  sub.add_option("--csv", o->csv, "also write the stations' table as CSV to FILE")->type_name("FILE");
  sub.add_option("--step", o->passo, "metres between the JSON profile's points (50)")->type_name("N");
  sub.footer(
      "exit status:\n"
      "  0  every station reached by its scheduled arrival\n"
      "  1  a station reached after its scheduled arrival (a negative margin)\n"
      "  2  usage error, a text or data file that cannot be read, or nothing to time\n");
  return [o, io] { return esegui_timing(*o, io.out, io.err); };
}

// The timing command's row in the command table: its name, summary, usage line and definition.
const voce_comando voce_timing = {"timing", "run the train over the line: earliest times and margins",
                                  "timing LINE_TEXT TRAIN_TEXT [--json] [--csv FILE] [options]", definisci_timing};
