/*
 * Draws the simulated train run as two charts that share the map window's horizontal scale.
 * disegna_grafici_marcia builds a line from the scenario view with linea_della_vista, picks the
 * rolling-stock data, runs calcola_orario, and works out the time of each metre. It then sizes the
 * columns that both charts sample. grafico_velocita draws speed against its ceiling, and
 * grafico_orario draws the fastest run against the timetable. Each chart starts at the y the
 * previous one returned, and the tail band is shaded over both.
 */
#include "scenario/mappa/grafici_marcia.h"
#include "scenario/mappa/parole_mappa.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "formato/codifiche.h"
#include "scenario/base/formato.h"
#include "scenario/marcia/orario_marcia.h"
#include "scenario/mappa/grafici_mappa.h"
#include "scenario/mappa/piano_mappa.h"
#include "text/codifica.h"

using namespace misure_mappa;

namespace {

const char* const colore_velocita = "#1565c0";
const char* const colore_soffitto = "#9e9e9e";
const char* const colore_frenata = "#ad1457";  // not the signals' red
const char* const colore_orario = "#ef6c00";
constexpr double altezza_orario = 220;  // the train graph is taller than a chart: time reads off it
constexpr double passo_suggerimento = 10;  // the width of each strip that answers a hover, drawing units

std::string n(double v) { return numero_svg(v); }

// A polyline as a path, without the points that lie within a tenth of a
// unit of the line between their neighbours (a speed held, a steady run):
// every number written costs, and a long line has thousands of them.
std::string percorso(const std::vector<p2>& punti) {
  std::string d;
  auto scrivi = [&](const p2& q) { d.append(d.empty() ? "M" : " L").append(n(q.x)).append(",").append(n(q.y)); };
  if (punti.empty()) return d;
  scrivi(punti.front());
  // Index of the last point written. Each candidate is measured against the line from this point
  // to the next candidate, so a slow drift across many small steps still gets written once it
  // passes 0.1.
  size_t tenuto = 0;
  for (size_t i = 1; i + 1 < punti.size(); ++i) {
    const p2 a = punti[tenuto], b = punti[i + 1], q = punti[i];
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double lunghezza = std::hypot(dx, dy);
    // The perpendicular distance from q to the line a–b, taken from the cross product. When a and
    // b coincide it falls back to the plain distance from a.
    const double scarto = lunghezza > 0 ? std::abs(dy * (q.x - a.x) - dx * (q.y - a.y)) / lunghezza
                                        : std::hypot(q.x - a.x, q.y - a.y);
    if (scarto < 0.1) continue;
    scrivi(q);
    tenuto = i;
  }
  // The last point is always kept; a single point gives just "M x,y".
  if (punti.size() > 1) scrivi(punti.back());
  return d;
}

// "12:49" of a time of day.
std::string ora_breve(double secondi) { return ora_del_giorno(secondi).substr(0, 5); }

// The metres drawn at column x of the chart.
struct colonne {
  int64_t da, a;  // the run's metres within the window
  size_t quante;
  // Spreads the `quante` columns evenly from `da` to `a`, rounding half away from zero, and needs
  // `quante` ≥ 2. Example: da 1000, a 1999, quante 3 gives 1000, 1500 (999/2 = 499.5 rounds up),
  // 1999.
  int64_t metro(size_t i) const {
    return da + static_cast<int64_t>(std::llround(static_cast<double>(i) * static_cast<double>(a - da) /
                                                  static_cast<double>(quante - 1)));
  }
};

// A chart's frame: the title sits 10 units below `alto`, and the box starts at `y0`.
void riquadro(scrittore_svg& svg, double y0, double h, const std::string& titolo, double alto) {
  svg.testo({{"x", n(sinistra)}, {"y", n(alto + 10)}, {"font-weight", "bold"}}, titolo);
  svg.vuoto("rect", {{"x", n(sinistra)}, {"y", n(y0)}, {"width", n(larghezza)}, {"height", n(h)}, {"fill", "#fafafa"},
                     {"stroke", "#999"}});
}

// A legend sample: a 22-unit stroke in the chart's colour and dash, 4 units above the text's
// baseline, with the text 28 units to the right.
void voce_legenda(scrittore_svg& svg, double x, double y, const char* colore, const char* tratteggio,
                  const std::string& testo) {
  svg.vuoto("line", {{"x1", n(x)}, {"x2", n(x + 22)}, {"y1", n(y - 4)}, {"y2", n(y - 4)}, {"stroke", colore},
                     {"stroke-width", "2"}, {"stroke-dasharray", tratteggio}});
  svg.testo({{"x", n(x + 28)}, {"y", n(y)}}, testo);
}

// The speed of the run over its ceiling; returns the y below.
double grafico_velocita(scrittore_svg& svg, const orario_marcia& o, const std::vector<double>& ore,
                        const finestra_mappa& f, const colonne& col, double alto, lingua l) {
  const corsa& c = o.c;
  float massimo = 0;
  // The soffitto and velocita values are multiplied by 3.6 for display, so they are read as m/s
  // and shown as km/h.
  for (int64_t m = col.da; m <= col.a; ++m) massimo = std::max(massimo, c.soffitto[c.indice(m)]);
  // The scale tops out at the next multiple of 20 km/h, with 20 as the floor. Example: a ceiling
  // of 33.3 m/s is 119.9 km/h, and ceil(5.995) × 20 = 120. Four equal steps then give gridlines at
  // 0, 30, 60, 90 and 120.
  const double cima = std::max(20.0, std::ceil(massimo * 3.6 / 20) * 20);
  const double y0 = alto + 18;
  auto y = [&](double kmh) { return y0 + (cima - kmh) / cima * altezza_grafico; };

  svg.apri("g", {{"id", "train-speed"}, {"class", "chart"}});
  riquadro(svg, y0, altezza_grafico, parole_mappa(l, parola_mappa::velocita_marcia), alto);
  for (double v = 0; v <= cima; v += cima / 4) {
    svg.vuoto("line", {{"x1", n(sinistra)}, {"x2", n(sinistra + larghezza)}, {"y1", n(y(v))}, {"y2", n(y(v))},
                       {"stroke", "#e0e0e0"}});
    svg.testo({{"x", n(sinistra - 6)}, {"y", n(y(v) + 4)}, {"text-anchor", "end"}}, formato("%g", v));
  }
  // The ceiling, as steps.
  std::string d;
  // Each run of equal ceiling becomes one horizontal step. The first step opens with "M x,", and
  // later ones climb or drop with " V" before their " H". Each step ends at the next run's first
  // metre, capped at col.a.
  for (int64_t m = col.da; m <= col.a;) {
    const float s = c.soffitto[c.indice(m)];
    int64_t fine = m;
    while (fine < col.a && c.soffitto[c.indice(fine + 1)] == s) ++fine;
    d += (d.empty() ? "M" : " V");
    // d equals "M" only on the first pass, just after the move was appended, so only that pass
    // writes a starting x.
    if (d == "M") d += n(f.x(static_cast<double>(m))) + ",";
    d += n(y(s * 3.6)) + " H" + n(f.x(static_cast<double>(fine + 1 > col.a ? col.a : fine + 1)));
    m = fine + 1;
  }
  svg.vuoto("path", {{"class", "ceiling"}, {"fill", "none"}, {"stroke", colore_soffitto}, {"stroke-width", "1"},
                     {"stroke-dasharray", "4,2"}, {"d", d}});
  // The speed: for each column the highest and the lowest of its metres, so
  // that a stop between two columns still reaches 0.
  std::vector<p2> punti;
  for (size_t i = 0; i + 1 < col.quante || i == 0; ++i) {
    // A column covers its own metre up to the metre before the next column's, and never fewer than
    // its own one. The range is scanned in full so that no extreme between sampled metres is lost.
    const int64_t m0 = col.metro(i), m1 = std::max(m0, col.metro(i + 1 < col.quante ? i + 1 : i) - 1);
    float alta = 0, bassa = 1e9f;
    for (int64_t m = m0; m <= m1; ++m) {
      alta = std::max(alta, c.velocita[c.indice(m)]);
      bassa = std::min(bassa, c.velocita[c.indice(m)]);
    }
    const double x = f.x(static_cast<double>(m0));
    punti.push_back({x, y(alta * 3.6)});
    // A second point at the same x is added only when the column varies. This makes a vertical
    // stroke between the column's low and high speed.
    if (bassa < alta) punti.push_back({x, y(bassa * 3.6)});
    if (i + 1 >= col.quante) break;
  }
  svg.vuoto("path", {{"class", "speed"}, {"fill", "none"}, {"stroke", colore_velocita}, {"stroke-width", "1.5"},
                     {"d", percorso(punti)}});
  // Where braking starts.
  size_t frenate = 0;
  for (int64_t m = col.da; m <= col.a; ++m) {
    const size_t i = c.indice(m);
    // Braking slows: a metre the train does not slow after is passed at once.
    if (i + 1 < c.velocita.size() && c.velocita[i + 1] >= c.velocita[i]) continue;
    // Only the first metre of a braking stretch gets a mark: a metre whose previous index is also
    // braking is skipped.
    if (c.moto_a(i) != moto::frena || (i > 0 && c.moto_a(i - 1) == moto::frena)) continue;
    int64_t fine = m;
    while (fine < col.a && c.moto_a(c.indice(fine + 1)) == moto::frena) ++fine;
    // The stretch's end speed is read at the metre after it, capped at col.a. The tooltip's length
    // counts the metres from m through fine.
    const double da_kmh = c.velocita[i] * 3.6, a_kmh = c.velocita[c.indice(fine + 1 > col.a ? col.a : fine + 1)] * 3.6;
    svg.vuoto("circle", {{"class", "braking"}, {"cx", n(f.x(static_cast<double>(m)))}, {"cy", n(y(da_kmh))}, {"r", "3"},
                         {"fill", colore_frenata}},
              parole_mappa(l, parola_mappa::frenata,
                           {{"from", formato("%.0f", da_kmh)},
                            {"to", formato("%.0f", a_kmh)},
                            {"position", std::to_string(m)},
                            {"km", km(m)},
                            {"length", std::to_string(fine + 1 - m)}}));
    ++frenate;
  }
  // Hovering shows where, how fast and when.
  svg.apri("g", {{"class", "speed-hover"}, {"fill", "transparent"}});
  // Transparent strips, each 10 units wide, carry the hover text. Each strip is read at its
  // centre, and its metre is clamped into the run.
  for (double x = 0; x < larghezza; x += passo_suggerimento) {
    const double metro_x = f.metro(sinistra + x + passo_suggerimento / 2);
    const auto m = std::clamp(static_cast<int64_t>(std::llround(metro_x)), col.da, col.a);
    // A strip whose centre falls more than a metre outside the run's metres is skipped, so
    // hovering beyond the run shows nothing.
    if (metro_x < static_cast<double>(col.da) - 1 || metro_x > static_cast<double>(col.a) + 1) continue;
    const size_t i = c.indice(m);
    svg.vuoto("rect", {{"x", n(sinistra + x)}, {"y", n(y0)}, {"width", n(passo_suggerimento)},
                       {"height", n(altezza_grafico)}},
              parole_mappa(l, parola_mappa::punto_marcia,
                           {{"position", std::to_string(m)},
                            {"km", km(m)},
                            {"speed", formato("%.0f", c.velocita[i] * 3.6)},
                            {"time", ora_del_giorno(ore[i])},
                            {"ceiling", formato("%.0f", c.soffitto[i] * 3.6)}}));
  }
  svg.chiudi();
  const double sotto = y0 + altezza_grafico + 16;
  voce_legenda(svg, sinistra, sotto, colore_velocita, "none", parole_mappa(l, parola_mappa::velocita));
  voce_legenda(svg, sinistra + 110, sotto, colore_soffitto, "4,2", parole_mappa(l, parola_mappa::soffitto));
  svg.vuoto("circle", {{"cx", n(sinistra + 420)}, {"cy", n(sotto - 4)}, {"r", "3"}, {"fill", colore_frenata}});
  svg.testo({{"x", n(sinistra + 430)}, {"y", n(sotto)}},
            parole_mappa(l, parola_mappa::frenate, {{"n", std::to_string(frenate)}}));
  svg.chiudi();
  // The 14 units leave room for the legend line, whose text sits on `sotto`.
  return sotto + 14;
}

// Time against distance: the earliest run, and the timetable's arrivals and
// departures where times are written; returns the y below.
double grafico_orario(scrittore_svg& svg, const orario_marcia& o, const std::vector<double>& ore,
                      const finestra_mappa& f, const colonne& col, double alto, lingua l) {
  const corsa& c = o.c;
  // The time span starts as the run's times at its two ends in the window. Stations in range can
  // widen it with a scheduled arrival, a scheduled departure or the earliest departure.
  double t0 = ore[c.indice(col.da)], t1 = ore[c.indice(col.a)];
  for (const tempi_stazione& s : o.stazioni) {
    const auto p = s.stazione->posizione;
    if (p < col.da || p > col.a) continue;
    t0 = std::min(t0, s.arrivo_previsto.value_or(t0));
    t1 = std::max({t1, s.partenza_minima, s.partenza_prevista.value_or(t1)});
  }
  // A span of at least one minute keeps the y scale from dividing by zero when t0 equals t1.
  t1 = std::max(t1, t0 + 60);
  const double y0 = alto + 18;
  // Time grows downward: t0 is drawn at the top of the box.
  auto y = [&](double t) { return y0 + (t - t0) / (t1 - t0) * altezza_orario; };

  svg.apri("g", {{"id", "train-graph"}, {"class", "chart"}});
  riquadro(svg, y0, altezza_orario, parole_mappa(l, parola_mappa::grafico_orario), alto);
  // The first step that gives at most 8 gridlines is used, and 14400 s if none does. Example: a
  // 3000 s span gives 50, 25 and 10 lines for the first three steps, then 5 for 600 s, which is
  // chosen.
  double passo = 60;
  for (double p : {60.0, 120.0, 300.0, 600.0, 900.0, 1800.0, 3600.0, 7200.0, 14400.0}) {
    passo = p;
    if ((t1 - t0) / p <= 8) break;
  }
  for (double t = std::ceil(t0 / passo) * passo; t <= t1; t += passo) {
    svg.vuoto("line", {{"x1", n(sinistra)}, {"x2", n(sinistra + larghezza)}, {"y1", n(y(t))}, {"y2", n(y(t))},
                       {"stroke", "#e0e0e0"}});
    svg.testo({{"x", n(sinistra - 6)}, {"y", n(y(t) + 4)}, {"text-anchor", "end"}}, ora_breve(t));
  }
  // The stations across it.
  for (const tempi_stazione& s : o.stazioni) {
    const auto p = s.stazione->posizione;
    if (!f.contiene(p)) continue;
    svg.vuoto("line", {{"x1", n(f.x(static_cast<double>(p)))}, {"x2", n(f.x(static_cast<double>(p)))},
                       {"y1", n(y0)}, {"y2", n(y0 + altezza_orario)}, {"stroke", "#90a4ae"},
                       {"stroke-dasharray", "2,3"}},
              cp1252_a_utf8(s.stazione->nome));
  }
  // The earliest run: a point a column, and at each stop its arrival and
  // departure one above the other.
  std::vector<int64_t> metri;
  for (size_t i = 0; i < col.quante; ++i) metri.push_back(col.metro(i));
  for (const tempi_stazione& s : o.stazioni) {
    if (s.stazione->posizione >= col.da && s.stazione->posizione <= col.a) metri.push_back(s.stazione->posizione);
  }
  std::sort(metri.begin(), metri.end());
  // Station metres are merged into the column metres, so each stop gets a point exactly at its
  // position, with no duplicates.
  metri.erase(std::unique(metri.begin(), metri.end()), metri.end());
  std::vector<p2> punti;
  // k walks o.stazioni in step with the ascending metres, so this relies on the stations being
  // ordered by position.
  size_t k = 0;
  for (const int64_t m : metri) {
    const double x = f.x(static_cast<double>(m));
    punti.push_back({x, y(ore[c.indice(m)])});
    while (k < o.stazioni.size() && o.stazioni[k].stazione->posizione < m) ++k;
    // At a stop, a second point at the earliest departure time is added at the same x. This draws
    // the dwell as a vertical segment.
    if (k < o.stazioni.size() && o.stazioni[k].stazione->posizione == m && o.stazioni[k].ferma) {
      punti.push_back({x, y(o.stazioni[k].partenza_minima)});
    }
  }
  svg.vuoto("path", {{"class", "earliest"}, {"fill", "none"}, {"stroke", colore_velocita}, {"stroke-width", "1.5"},
                     {"d", percorso(punti)}});
  // The timetable, station to station, and each time written as a point.
  std::string d;
  for (const tempi_stazione& s : o.stazioni) {
    const auto p = s.stazione->posizione;
    if (p < col.da || p > col.a || !s.partenza_prevista) continue;
    const std::string x = n(f.x(static_cast<double>(p)));
    // A station with no scheduled arrival uses its departure time, so its segment collapses to a
    // point.
    const double arrivo = s.arrivo_previsto.value_or(*s.partenza_prevista);
    d += (d.empty() ? "M" : " L") + x + "," + n(y(arrivo)) + " L" + x + "," + n(y(*s.partenza_prevista));
    std::string titolo =
        s.ferma ? parole_mappa(l, parola_mappa::fermata_prevista,
                               {{"station", cp1252_a_utf8(s.stazione->nome)},
                                {"arrival", ora_del_giorno(arrivo)},
                                {"departure", ora_del_giorno(*s.partenza_prevista)},
                                {"earliest", ora_del_giorno(s.arrivo_minimo)}})
                : parole_mappa(l, parola_mappa::transito_previsto,
                               {{"station", cp1252_a_utf8(s.stazione->nome)},
                                {"passing", ora_del_giorno(arrivo)},
                                {"earliest", ora_del_giorno(s.arrivo_minimo)}});
    if (s.margine) titolo += parole_mappa(l, parola_mappa::margine, {{"margin", formato("%+.0f", std::round(*s.margine))}});
    // A margin below -0.5 is drawn as late and filled with the braking colour. Example: a margin
    // of -3 gives "late"; a margin of 0 gives "scheduled".
    svg.vuoto("circle", {{"class", s.margine && *s.margine < -0.5 ? "late" : "scheduled"},
                         {"cx", x}, {"cy", n(y(arrivo))}, {"r", "3.5"}, {"fill", s.margine && *s.margine < -0.5 ? colore_frenata : "white"},
                         {"stroke", colore_orario}, {"stroke-width", "1.5"}},
              titolo);
  }
  svg.vuoto("path", {{"class", "timetable"}, {"fill", "none"}, {"stroke", colore_orario}, {"stroke-width", "1.5"},
                     {"stroke-dasharray", "5,3"}, {"d", d}});
  const double sotto = y0 + altezza_orario + 16;
  voce_legenda(svg, sinistra, sotto, colore_velocita, "none", parole_mappa(l, parola_mappa::marcia_piu_rapida));
  voce_legenda(svg, sinistra + 130, sotto, colore_orario, "5,3", parole_mappa(l, parola_mappa::orario));
  svg.chiudi();
  return sotto + 14;
}

}  // namespace

linea_marcia linea_della_vista(const vista_scenario& s, const oggetti_mappa& o) {
  linea_marcia l = linea_delle_celle(s.punti, s.celle);
  for (const auto& r : o.rallentamenti) {
    // The slowdown's speed is the value of its first cell, and cells of value 0 add no slowdown.
    // Cell indices become metres through metri_per_cella.
    const int v = s.celle[static_cast<size_t>(r[0])].valore;
    if (v > 0) l.rallentamenti.push_back({nessuno, int64_t{r[0]} * metri_per_cella, int64_t{r[1]} * metri_per_cella, v});
  }
  for (const stazione_mappa& st : stazioni_di(s.punti)) {
    stazione_marcia x;
    x.posizione = st.posizione;
    x.sosta = st.p->sosta;
    // A time of day is kept only when it lies strictly between 0 and 86400 seconds. Otherwise
    // x.orario is left untouched.
    if (st.p->orario > 0 && st.p->orario < 86400) x.orario = st.p->orario;
    x.nome = st.p->testo;
    l.stazioni.push_back(std::move(x));
  }
  // The stable sort orders stations by position and keeps stations at the same position in the
  // order stazioni_di gave them.
  std::stable_sort(l.stazioni.begin(), l.stazioni.end(),
                   [](const stazione_marcia& a, const stazione_marcia& b) { return a.posizione < b.posizione; });
  return l;
}

double disegna_grafici_marcia(scrittore_svg& svg, const vista_scenario& s, const oggetti_mappa& o,
                              const finestra_mappa& f, const prestazioni_lette* dati, double alto) {
  const linea_marcia l = linea_della_vista(s, o);
  // With no data passed in, the line's own vehicles are used, with the regional performance for
  // those vehicles and the line's braked mass.
  prestazioni_lette d;
  if (dati) {
    d = *dati;
  } else {
    d.vetture = l.vetture;
    d.p = prestazioni_regionali(l.vetture, l.massa_frenata);
  }
  orario_marcia x;
  const auto perche = calcola_orario(l, d, x);
  // A returned reason, or a run that lies wholly outside the window, draws a one-line message
  // instead of the charts. That message takes 30 units.
  if (perche || x.c.fine() < f.da || x.c.inizio > f.a) {
    svg.testo({{"id", "no-train-run"}, {"x", n(sinistra)}, {"y", n(alto + 16)}, {"fill", "#444"}},
              perche ? parole_mappa(s.parole, parola_mappa::marcia_non_disegnata, {{"reason", *perche}})
                     : parole_mappa(s.parole, parola_mappa::treno_assente));
    return alto + 30;
  }
  const std::vector<double> ore = ore_dei_metri(x);
  colonne col{std::max(f.da, x.c.inizio), std::min(f.a, x.c.fine()), 0};
  // There is one column per metre, with at least 2 and at most one per drawing unit of width.
  // Example: with a width of 900, a run of 500 m gets 500 columns, and one of 20000 m gets 900.
  col.quante = static_cast<size_t>(std::clamp<int64_t>(col.a - col.da + 1, 2, static_cast<int64_t>(larghezza)));
  double y = grafico_velocita(svg, x, ore, f, col, alto, s.parole);
  y = grafico_orario(svg, x, ore, f, col, y, s.parole);
  // The band spans from the top of the speed box to the bottom of the train graph's box. That
  // bottom lies 30 units above the returned y, which is the 16 + 14 of the legend below it.
  disegna_coda(svg, s, f, alto + 18, y - 30);
  return y;
}
