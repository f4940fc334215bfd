/*
 * Turns a scenario view into one SVG string: a header, the plan of the line with its marks and
 * labels, a kilometre scale, a legend, and the charts below. disegna_mappa first clamps the
 * requested window and builds a piano from the profile. It then draws the plan on this thread
 * while another thread draws the charts into a separate string; that work is deferred when no
 * thread can be started. The segni_mappa flags of both are merged before the legend is drawn, so
 * the legend names only marks that appear. The header is written last, into its own string,
 * because it reports how many labels were left out, and it is then placed before the body.
 */
#include "scenario/mappa/disegno_mappa.h"
#include "scenario/mappa/parole_mappa.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <future>
#include <system_error>

#include "scenario/mappa/colori_mappa.h"
#include "scenario/mappa/etichette.h"
#include "scenario/base/formato.h"
#include "scenario/mappa/grafici_mappa.h"
#include "scenario/mappa/grafici_marcia.h"
#include "scenario/mappa/legenda_mappa.h"
#include "scenario/mappa/oggetti_mappa.h"
#include "scenario/mappa/piano_mappa.h"
#include "scenario/mappa/provenienza_mappa.h"
#include "scenario/mappa/svg.h"
#include "text/codifica.h"

using namespace misure_mappa;

namespace {

// Upper bound on the plan's height, handed to piano::da.
constexpr double altezza_piano_massima = 520;
constexpr double spazio_sopra = 100;  // room above the plan for its labels
constexpr double spazio_sotto = 40;   // and below it
// In drawing units: passed to pn.tratti and reused below to thin the slowdown strokes.
constexpr double passo_piano = 0.75;  // thinning: points closer than this are dropped
// Markers of one kind closer than this (they touch) are drawn as one, which says how many.
constexpr double raggio_aggregato = 6;

std::string n(double v) { return numero_svg(v); }

// The points as "x,y x,y ...", each number as numero_svg writes it (the
// same characters as "%.1f", without printf's cost on the plan's thousands).
std::string polilinea(const std::vector<p2>& punti) {
  std::string s;
  s.reserve(punti.size() * 12);
  char b[64];
  auto metti = [&](double v) {
    // Fixed notation with one decimal into the 64-byte buffer; should to_chars fail, formato
    // writes the same figure.
    const auto [fine, ec] = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 1);
    if (ec == std::errc()) {
      s.append(b, fine);
    } else {
      s += formato("%.1f", v);
    }
  };
  for (const p2& q : punti) {
    if (!s.empty()) s += ' ';
    metti(q.x);
    s += ',';
    metti(q.y);
  }
  return s;
}

// Markers of one kind, the ones that touch on the drawing taken together.
struct gruppo_celle {
  // prima and ultima are the first and last cell index in the group, quante how many cells it
  // holds, and dove the drawing point of its first marker.
  int32_t prima = 0, ultima = 0;
  size_t quante = 0;
  p2 dove;
};

// With `unisci` false (a map that names each object's record) every marker
// stands alone.
std::vector<gruppo_celle> aggrega(const std::vector<int32_t>& celle, const piano& pn, const finestra_mappa& f,
                                  bool unisci) {
  std::vector<gruppo_celle> g;
  for (int32_t k : celle) {
    const int64_t m = int64_t{k} * metri_per_cella;
    if (!f.contiene(m)) continue;
    const p2 q = pn.a_metro(m);
    if (unisci && !g.empty() && std::hypot(q.x - g.back().dove.x, q.y - g.back().dove.y) < raggio_aggregato) {
      g.back().ultima = k;
      ++g.back().quante;
      continue;
    }
    g.push_back({k, k, 1, q});
  }
  return g;
}

std::string titolo_gruppo(const vista_scenario& s, const gruppo_celle& g, const char* parole) {
  // A group of one takes its cell's own title; a larger one takes a counted title from `parole`,
  // with the range in km.
  if (g.quante == 1) return titolo_cella(s, g.prima);
  std::string t = parole_mappa(s.parole, parole,
                               {{"n", std::to_string(g.quante)},
                                {"from", km(int64_t{g.prima} * metri_per_cella)},
                                {"to", km(int64_t{g.ultima} * metri_per_cella)}});
  // A few are listed one a line; a crowd only counted.
  if (g.quante > 8) return t;
  // The range is walked cell by cell, and only cells of the same tipo as the first are listed, so
  // cells of another kind in between are skipped.
  for (int32_t k = g.prima; k <= g.ultima; ++k) {
    if (s.celle[static_cast<size_t>(k)].tipo == s.celle[static_cast<size_t>(g.prima)].tipo) t.append("\n").append(titolo_cella(s, k));
  }
  return t;
}

// The y of the plan's kilometre scale, the plan drawn from height `alto`.
double y_scala(const piano& pn, double alto) { return alto + spazio_sopra + pn.altezza() + spazio_sotto + 16; }

// The y below the plan, its scale and the legend: where the charts start.
// The legend keeps room for two rows.
double sotto_piano_e_legenda(const piano& pn, double alto) {
  // 30 for the scale's text, two legend rows, then 30 of space: with the example above, 536 + 60 +
  // 2 × altezza_riga_legenda.
  return y_scala(pn, alto) + 30 + altezza_riga_legenda + 30;
}

// The plan, its labels and its scale from height `alto`; returns the y below.
double disegna_piano(scrittore_svg& svg, const vista_scenario& s, const piano& pn, const oggetti_mappa& o,
                     const finestra_mappa& f, double alto, size_t& omesse, segni_mappa& segni) {
  // Marks are drawn inside a group translated by (sinistra, y0), so their coordinates are the
  // plan's own. Labels are only collected here, in absolute coordinates through `assoluto`,
  // because they are placed after the group closes, against the whole area.
  const double y0 = alto + spazio_sopra;
  std::vector<richiesta_etichetta> etichette;
  auto assoluto = [&](p2 q) { return p2{sinistra + q.x, y0 + q.y}; };
  const provenienza_mappa* pv = s.provenienza;
  // The record's data attributes exist only when the view has provenance; without it every mark
  // gets none.
  auto dati = [&](int32_t k, const char* genere) {
    return pv ? dati_record(pv, origine_di(pv->traccia, k), genere, int64_t{k} * metri_per_cella, k, luogo_cella(s, k))
              : std::vector<attributo_svg>{};
  };

  svg.apri("g", {{"id", "plan"}, {"transform", formato("translate(%.1f %.1f)", sinistra, y0)}});
  for (const auto& t : pn.tratti(passo_piano)) {
    svg.vuoto("polyline", {{"fill", "none"}, {"stroke", "#333"}, {"stroke-width", "2"}, {"stroke-linejoin", "round"},
                           {"points", polilinea(t)}});
  }
  for (const auto& r : o.rallentamenti) {
    // The slowdown's cells, in metres, clipped to the window; a slowdown wholly outside it leaves
    // a < da and is skipped.
    const int64_t da = std::max(int64_t{r[0]} * metri_per_cella, f.da);
    const int64_t a = std::min(int64_t{r[1]} * metri_per_cella, f.a);
    if (a < da) continue;
    segni.rallentamento = true;
    // About 200 samples along the slowdown, and never less than a metre apart: 5000 m gives a step
    // of 25 m, and 150 m gives 1 m.
    const int64_t passo = std::max<int64_t>(1, (a - da) / 200);
    std::vector<p2> tratto;
    // Points that fall within a step of the plan's thinning of the one before
    // add nothing to the stroke: a short slowdown on a long line is a dot.
    for (int64_t m = da; m < a; m += passo) {
      const p2 q = pn.a_metro(m);
      if (tratto.empty() || std::hypot(q.x - tratto.back().x, q.y - tratto.back().y) >= passo_piano) {
        tratto.push_back(q);
      }
    }
    // The end point is always added. A slowdown whose points all collapse into one gets that point
    // twice, so the round cap draws a dot.
    tratto.push_back(pn.a_metro(a));
    if (tratto.size() == 1) tratto.push_back(tratto[0]);
    svg.vuoto("polyline", {{"fill", "none"}, {"stroke", colore_rallentamento}, {"stroke-width", "7"},
                           {"stroke-linecap", "round"}, {"stroke-opacity", "0.8"}, {"points", polilinea(tratto)}},
              titolo_cella(s, r[0]), dati(r[0], "rallentamento"));
    // The label sits at the stroke's first point and shows the first cell's value as a speed.
    etichette.push_back({assoluto(tratto.front()), formato("%d km/h", s.celle[static_cast<size_t>(r[0])].valore),
                         priorita_etichetta::altro});
  }
  auto quadrati = [&](const std::vector<int32_t>& celle, const char* colore, const char* nomi, const char* genere,
                      bool& segno) {
    // Markers merge only without provenance. Merged groups are drawn 7 wide instead of 5.
    for (const gruppo_celle& g : aggrega(celle, pn, f, !pv)) {
      segno = true;
      // The flag is set once any drawn group holds more than one marker, and stays set for the
      // legend.
      segni.gruppo = segni.gruppo || g.quante > 1;
      const double lato = g.quante > 1 ? 7 : 5;
      svg.vuoto("rect", {{"x", n(g.dove.x - lato / 2)}, {"y", n(g.dove.y - lato / 2)}, {"width", n(lato)},
                         {"height", n(lato)}, {"fill", colore}},
                titolo_gruppo(s, g, nomi), dati(g.prima, genere));
    }
  };
  // Warnings share the slowdown colour and set the same legend flag as the slowdowns.
  quadrati(o.avvisi, colore_rallentamento, parola_mappa::gruppo_avvisi, "rallentamento", segni.rallentamento);
  quadrati(o.cartelli, colore_cartello, parola_mappa::gruppo_cartelli, "cartello_indicatore", segni.cartello);
  quadrati(o.indicatori, colore_indicatore, parola_mappa::gruppo_indicatori, "indicatori_vmax", segni.indicatori);
  for (const gruppo_celle& g : aggrega(o.segnali, pn, f, !pv)) {
    segni.segnale = true;
    segni.gruppo = segni.gruppo || g.quante > 1;
    svg.vuoto("circle", {{"cx", n(g.dove.x)}, {"cy", n(g.dove.y)}, {"r", g.quante > 1 ? "4" : "3"},
                         {"fill", colore_segnale}},
              titolo_gruppo(s, g, parola_mappa::gruppo_segnali), dati(g.prima, "segnale"));
  }
  // The curves, where each begins: only a map that names records marks them.
  if (pv) {
    for (const record_in_posizione& r : record_del_genere(*pv, "curva")) {
      if (!f.contiene(r.posizione) || r.cella == nessuno) continue;
      segni.curva = true;
      const p2 q = pn.a_metro(r.posizione);
      // A triangle with its base 3 above the point, from x-3 to x+3, and its apex 10 above it at
      // x.
      svg.vuoto("path", {{"d", formato("M%.1f,%.1f l3,-7 l3,7 z", q.x - 3, q.y - 3)}, {"fill", colore_curva},
                         {"fill-opacity", "0.7"}},
                parole_mappa(s.parole, parola_mappa::curva,
                             {{"position", std::to_string(r.posizione)},
                              {"km", km(r.posizione)},
                              {"length", std::to_string(r.valore)}}),
                dati_record(pv, r.record, "curva", r.posizione, r.cella, luogo_della_cella(r.cella, regola_tratto)));
    }
  }
  // Sign texts as labels, where they fit.
  for (int32_t k : o.cartelli) {
    const int64_t m = int64_t{k} * metri_per_cella;
    if (!f.contiene(m)) continue;
    std::string t = testo_cartello(s, k);
    // The two halves of a sign are written apart by blanks; one is enough.
    std::string pulito;
    for (char ch : t) {
      if (ch == ' ' && !pulito.empty() && pulito.back() == ' ') continue;
      pulito += ch;
    }
    etichette.push_back({assoluto(pn.a_metro(m)), pulito, priorita_etichetta::cartello});
  }
  const int32_t fine_linea = s.punti[punto_treno].fine;
  // Drawn only for a positive end inside the window: a bar reaching 6 units to each side of the
  // point.
  if (fine_linea > 0 && f.contiene(fine_linea)) {
    segni.fine_linea = true;
    const p2 q = pn.a_metro(fine_linea);
    svg.vuoto("path", {{"d", formato("M%.1f,%.1f H%.1f", q.x - 6, q.y, q.x + 6)}, {"stroke", "black"},
                       {"stroke-width", "3"}},
              parole_mappa(s.parole, parola_mappa::fine_linea_a, {{"position", std::to_string(fine_linea)}}));
    etichette.push_back({assoluto(q), parole_mappa(s.parole, parola_mappa::fine_linea), priorita_etichetta::altro});
  }
  for (const stazione_mappa& st : stazioni_di(s.punti)) {
    if (!f.contiene(st.posizione)) continue;
    segni.stazione = true;
    const p2 q = pn.a_metro(st.posizione);
    svg.vuoto("circle", {{"cx", n(q.x)}, {"cy", n(q.y)}, {"r", "5"}, {"fill", "white"}, {"stroke", "black"},
                         {"stroke-width", "1.5"}},
              titolo_stazione(st, s.parole),
              dati_record(pv, record_della_stazione(pv, st.record), "stazione", st.posizione,
                          st.posizione / metri_per_cella, luogo_stazione(st)));
    // Station names are converted from CP1252 to UTF-8 before they become labels.
    etichette.push_back({assoluto(q), cp1252_a_utf8(st.p->testo), priorita_etichetta::stazione});
  }
  svg.chiudi();

  // The labels may use the full width, from alto down through the room above the plan, the plan
  // itself and the room below it; each one that finds no place is added to omesse.
  const riquadro area{0, alto, larghezza_svg, spazio_sopra + pn.altezza() + spazio_sotto};
  disposizione_etichette d = disponi_etichette(std::move(etichette), area);
  omesse += d.omesse;
  disegna_etichette(svg, d, "labels");

  // A kilometre scale under the plan.
  const double y = y_scala(pn, alto);
  // The scale length is passo_tondo of the metres that 80 drawing units cover. The bar is drawn at
  // that rounded length times the scale, and labelled in km with %g.
  const double metri = passo_tondo(80 / pn.scala());
  const double lungo = metri * pn.scala();
  svg.apri("g", {{"id", "scale"}, {"transform", formato("translate(%.1f %.1f)", sinistra, y)}});
  svg.vuoto("path", {{"d", formato("M0,-5 V0 H%.1f V-5", lungo)}, {"fill", "none"}, {"stroke", "black"}});
  svg.testo({{"x", "0"}, {"y", "14"}}, "0");
  svg.testo({{"x", n(lungo)}, {"y", "14"}, {"text-anchor", "middle"}}, formato("%g km", metri / 1000));
  svg.testo({{"x", n(lungo + 40)}, {"y", "0"}, {"fill", "#555"}}, parole_mappa(s.parole, parola_mappa::piano_girato));
  svg.chiudi();
  // 30 below the scale's line, leaving room for its text.
  return y + 30;
}

}  // namespace

std::optional<int64_t> metri_del_chilometro(double km) {
  // NaN, infinities, negatives and anything over a million km give none; 12.3456 km gives
  // llround(12345.6) = 12346 m.
  if (!std::isfinite(km) || km < 0 || km > 1000000) return std::nullopt;
  return std::llround(km * 1000);
}

esito_disegno disegna_mappa(const vista_scenario& vista, const opzioni_disegno& opz) {
  // A copy, so that the language of the words can be set without touching the caller's view.
  vista_scenario s = vista;
  s.parole = opz.parole;
  const oggetti_mappa o = raccogli_oggetti(s.celle);
  const int64_t fine_celle = static_cast<int64_t>(s.celle.size()) * metri_per_cella;
  int64_t da = 0, a = std::max<int64_t>(fine_celle, 1);
  if (opz.da) da = std::clamp<int64_t>(*opz.da, 0, fine_celle - 1);
  if (opz.a) a = std::clamp<int64_t>(*opz.a, da + 1, std::max(fine_celle, da + 1));
  const finestra_mappa f = finestra_mappa::di(da, a, s.punti[punto_treno].fine);
  const bool parte = opz.da || opz.a;

  // The header comes first in the file but is known last (the labels left
  // out); the body is drawn first, below the room kept for it.
  std::string corpo;
  scrittore_svg svg(corpo);
  const bool con_errore = !opz.errore_compilazione.empty();
  // The first 80 units are left for the header, or 100 when it must also hold the error line.
  double y = con_errore ? 100 : 80;
  size_t omesse = 0;
  std::optional<piano> pn;
  if (s.profilo && s.profilo->allocato()) {
    pn = piano::da(*s.profilo, f.da, std::min<int64_t>(f.a, s.profilo->limite), larghezza, altezza_piano_massima);
  }
  if (pn) {
    // The charts start at a height the plan's size gives: they are drawn on
    // a second thread, into their own text, while this one draws the plan
    // (on a long line each is tens of milliseconds of a preview's save).
    std::string corpo_grafici;
    size_t omesse_grafici = 0;
    segni_mappa segni, segni_grafici;
    const double y_grafici = sotto_piano_e_legenda(*pn, y);
    // The lambda writes only corpo_grafici, omesse_grafici and segni_grafici, which stay apart
    // from the string, count and flags that disegna_piano fills.
    auto grafici = [&]() {
      scrittore_svg g(corpo_grafici);
      const double yg = disegna_grafici(g, s, o, f, false, y_grafici, omesse_grafici, segni_grafici);
      return disegna_grafici_marcia(g, s, o, f, s.dati, yg);
    };
    std::future<double> fine_grafici;
    try {
      // A std::system_error from the launch falls back to a deferred task, which then runs inside
      // get() below.
      fine_grafici = std::async(std::launch::async, grafici);
    } catch (const std::system_error&) {
      fine_grafici = std::async(std::launch::deferred, grafici);  // no thread to be had: one after the other
    }
    y = disegna_piano(svg, s, *pn, o, f, y, omesse, segni);
    // The legend names the charts' marks too: it is drawn when they are.
    const double y_legenda = y;
    // get() waits for the charts, or runs them if deferred, and returns the y below them. It must
    // come before segni_grafici and corpo_grafici are read.
    y = fine_grafici.get();
    segni |= segni_grafici;
    // The legend goes at the y that disegna_piano returned, in the room sotto_piano_e_legenda kept
    // above the charts.
    legenda(svg, y_legenda, segni, s.parole);
    // The charts' text follows the plan and the legend in the body.
    corpo += corpo_grafici;
    omesse += omesse_grafici;
  } else {
    // A profile that is present but not allocated gets the unreadable note; no profile at all gets
    // the other one.
    svg.testo({{"x", n(sinistra)}, {"y", n(y + 16)}, {"fill", "#444"}},
              parole_mappa(s.parole, s.profilo ? parola_mappa::profilo_illeggibile : parola_mappa::senza_profilo));
    y += 20;
    segni_mappa segni;
    y = disegna_grafici(svg, s, o, f, true, y, omesse, segni);
    legenda(svg, y + 4, segni, s.parole);
    // Two legend rows are kept before the run charts.
    y += 4 + 2 * altezza_riga_legenda;
    y = disegna_grafici_marcia(svg, s, o, f, s.dati, y);
  }

  std::string testa;
  scrittore_svg t(testa);
  const std::string nome = parole_mappa(s.parole, parola_mappa::nome_e_treno,
                                        {{"scenario", cp1252_a_utf8(s.punti[punto_scenario].testo)},
                                         {"train", cp1252_a_utf8(s.punti[punto_codici].testo)}});
  t.testo({{"x", n(sinistra)}, {"y", "30"}, {"font-size", "18"}, {"font-weight", "bold"}}, nome);
  std::string riga = parole_mappa(s.parole, parola_mappa::riepilogo,
                                  {{"length", std::to_string(s.punti[punto_treno].fine)},
                                   {"cells", std::to_string(s.celle.size())},
                                   {"stations", std::to_string(stazioni_di(s.punti).size())},
                                   {"signals", std::to_string(o.segnali.size())},
                                   {"slowdowns", std::to_string(o.rallentamenti.size())},
                                   {"signs", std::to_string(o.cartelli.size())},
                                   {"indicators", std::to_string(o.indicatori.size())}});
  // The drawn range is appended to the summary when either bound was given.
  if (parte) riga += parole_mappa(s.parole, parola_mappa::disegnata_da_a, {{"from", km(f.da)}, {"to", km(f.a)}});
  t.testo({{"x", n(sinistra)}, {"y", "50"}, {"fill", "#444"}}, riga);
  double yt = 50;
  if (con_errore) {
    yt += 20;
    t.testo({{"id", "compile-error"}, {"x", n(sinistra)}, {"y", n(yt)}, {"fill", "#b71c1c"}, {"font-weight", "bold"}},
            parole_mappa(s.parole, parola_mappa::errore_registrato, {{"error", opz.errore_compilazione}}));
  }
  if (omesse > 0) {
    // This line goes 18 below the last header line, which is the summary or the error line.
    t.testo({{"id", "labels-left-out"}, {"x", n(sinistra)}, {"y", n(yt + 18)}, {"fill", "#444"}},
            parole_mappa(s.parole, omesse == 1 ? parola_mappa::etichetta_omessa : parola_mappa::etichette_omesse,
                         {{"n", std::to_string(omesse)}}));
  }

  // Rounded up, so the last chart is never cut off by a fractional height.
  const double altezza = std::ceil(y);
  esito_disegno e;
  e.etichette_omesse = omesse;
  e.svg.reserve(testa.size() + corpo.size() + 400);
  e.svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  e.svg += formato("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.1f\" height=\"%.1f\" viewBox=\"0 0 %.1f %.1f\" "
                   "font-family=\"sans-serif\" font-size=\"11\">\n",
                   larghezza_svg, altezza, larghezza_svg, altezza);
  e.svg.append("<title>")
      .append(testo_xml(con_errore ? parole_mappa(s.parole, parola_mappa::con_errore, {{"name", nome}}) : nome))
      .append("</title>\n");
  e.svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  e.svg += testa;
  e.svg += corpo;
  e.svg += "</svg>\n";
  return e;
}

esito_disegno disegna_mappa_senza_griglia(const std::string& nome, const std::string& errore_compilazione,
                                          lingua l) {
  std::string corpo;
  scrittore_svg t(corpo);
  t.testo({{"x", n(sinistra)}, {"y", "30"}, {"font-size", "18"}, {"font-weight", "bold"}}, nome);
  t.testo({{"id", "compile-error"}, {"x", n(sinistra)}, {"y", "70"}, {"fill", "#b71c1c"}, {"font-weight", "bold"}},
          parole_mappa(l, parola_mappa::errore_registrato, {{"error", errore_compilazione}}));
  t.testo({{"x", n(sinistra)}, {"y", "90"}, {"fill", "#444"}}, parole_mappa(l, parola_mappa::senza_griglia));
  esito_disegno e;
  // A fixed height of 120 fits the three lines drawn at 30, 70 and 90.
  e.svg = formato("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.1f\" "
                  "height=\"120.0\" viewBox=\"0 0 %.1f 120.0\" font-family=\"sans-serif\" font-size=\"11\">\n",
                  larghezza_svg, larghezza_svg);
  e.svg.append("<title>").append(testo_xml(parole_mappa(l, parola_mappa::con_errore, {{"name", nome}}))).append("</title>\n");
  e.svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  e.svg += corpo;
  e.svg += "</svg>\n";
  return e;
}
