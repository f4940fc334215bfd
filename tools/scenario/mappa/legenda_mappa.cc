/*
 * Draws the map's legend as one SVG group. A fixed table of entries, each tied to a flag of
 * segni_mappa, is walked in order. Each entry whose flag is set gets its symbol and its translated
 * words, laid left to right and wrapped onto a new row when the next would pass the charts' width.
 * An entry whose flag is off takes no room, so the rows hold only the marks the drawing has.
 */
#include "scenario/mappa/legenda_mappa.h"

#include <string>

#include "scenario/base/formato.h"
#include "scenario/mappa/colori_mappa.h"
#include "scenario/mappa/etichette.h"
#include "scenario/mappa/oggetti_mappa.h"
#include "scenario/mappa/parole_mappa.h"

using namespace misure_mappa;

namespace {

// Shortens the many coordinates below to the number form numero_svg writes.
std::string n(double v) { return numero_svg(v); }

}  // namespace

// Every symbol sits above its row's baseline (from riga - 4 up to riga - 10) and the text sits on
// it, so y is the baseline of the first row; each later row goes down by altezza_riga_legenda.
void legenda(scrittore_svg& svg, double y, const segni_mappa& segni, lingua l) {
  enum class simbolo { cerchio, quadrato, quadrato_grande, triangolo, anello, barra, banda, fascia };
  struct voce {
    bool presente;
    const char* marchio;  // the class of its symbol: "legend-station", ...
    simbolo forma;
    const char* colore;
    const char* testo;
  };
  // The order here is the order on the page. The chart-only slowdown band shows only when the
  // plain slowdown entry does not, so the two never appear together, and both carry the class
  // legend-slowdown.
  const voce voci[] = {
      {segni.stazione, "legend-station", simbolo::cerchio, "white", parola_mappa::legenda_stazione},
      {segni.segnale, "legend-signal", simbolo::cerchio, colore_segnale, parola_mappa::legenda_segnale},
      {segni.rallentamento, "legend-slowdown", simbolo::quadrato, colore_rallentamento, parola_mappa::legenda_rallentamento},
      {segni.rallentamento_grafico && !segni.rallentamento, "legend-slowdown", simbolo::fascia, colore_rallentamento,
       parola_mappa::legenda_rallentamento_grafico},
      {segni.cartello, "legend-sign-board", simbolo::quadrato, colore_cartello, parola_mappa::legenda_cartello},
      {segni.indicatori, "legend-indicator-boards", simbolo::quadrato, colore_indicatore, parola_mappa::legenda_indicatori},
      {segni.gruppo, "legend-crowd", simbolo::quadrato_grande, "#616161", parola_mappa::legenda_gruppo},
      {segni.curva, "legend-curve", simbolo::triangolo, colore_curva, parola_mappa::legenda_curva},
      {segni.cambio, "legend-change", simbolo::anello, "#616161", parola_mappa::legenda_cambio},
      {segni.fine_linea, "legend-end-of-line", simbolo::barra, "black", parola_mappa::fine_linea},
      {segni.coda, "legend-tail", simbolo::banda, colore_coda, parola_mappa::legenda_coda},
  };
  // Coordinates inside the group are relative to the charts' left edge and to y, which is why x
  // and riga start at zero.
  svg.apri("g", {{"id", "legend"}, {"transform", formato("translate(%.1f %.1f)", sinistra, y)}});
  double x = 0, riga = 0;
  for (const voce& v : voci) {
    if (!v.presente) continue;
    const std::string testo = parole_mappa(l, v.testo);
    // Its width by the characters (not the bytes), at the font's average
    // width: an entry's gap takes a long word's excess.
    const double largo = 36 + (larghezza_testo(testo) - 4) * 5.7 / 7;
    // Wraps only when the row already holds an entry, so an entry wider than the row still gets a
    // row of its own. The 26 units taken off let the entry's trailing gap run past the edge.
    // Example: a 14-character word gives largo = 36 + 10 * 5.7 / 7 ≈ 44.1; at x = 1340, 1340 +
    // 44.1 - 26 = 1358.1 ≤ 1380 keeps it on the row.
    if (x > 0 && x + largo - 26 > larghezza) {
      x = 0;
      riga += altezza_riga_legenda;
    }
    // cy centres the round symbols 4 units above the baseline, and alto tops the 8-unit squares so
    // that they end on it.
    const std::string cy = n(riga - 4), alto = n(riga - 8);
    switch (v.forma) {
      case simbolo::cerchio:
        svg.vuoto("circle", {{"class", v.marchio}, {"cx", n(x + 5)}, {"cy", cy}, {"r", "4"}, {"fill", v.colore},
                             {"stroke", "black"}, {"stroke-width", "1"}});
        break;
      case simbolo::quadrato:
        svg.vuoto("rect", {{"class", v.marchio}, {"x", n(x + 1)}, {"y", alto}, {"width", "8"}, {"height", "8"},
                           {"fill", v.colore}});
        break;
      case simbolo::quadrato_grande:
        svg.vuoto("rect", {{"class", v.marchio}, {"x", n(x)}, {"y", n(riga - 9)}, {"width", "10"}, {"height", "10"},
                           {"fill", v.colore}});
        break;
      case simbolo::triangolo:
        svg.vuoto("path", {{"class", v.marchio}, {"d", formato("M%.1f,%.1f l4,-9 l4,9 z", x + 1, riga)},
                           {"fill", v.colore}, {"fill-opacity", "0.7"}});
        break;
      case simbolo::anello:
        svg.vuoto("circle", {{"class", v.marchio}, {"cx", n(x + 5)}, {"cy", cy}, {"r", "3"}, {"fill", "white"},
                             {"stroke", v.colore}, {"stroke-width", "1.5"}});
        break;
      case simbolo::barra:
        svg.vuoto("path", {{"class", v.marchio}, {"d", formato("M%.1f,%.1f V%.1f", x + 5, riga - 10, riga + 2)},
                           {"stroke", v.colore}, {"stroke-width", "1"}, {"stroke-dasharray", "3,2"}});
        break;
      case simbolo::banda:
        svg.vuoto("rect", {{"class", v.marchio}, {"x", n(x)}, {"y", n(riga - 10)}, {"width", "10"}, {"height", "12"},
                           {"fill", v.colore}, {"fill-opacity", "0.3"}, {"stroke", "#90a4ae"}});
        break;
      case simbolo::fascia:
        svg.vuoto("rect", {{"class", v.marchio}, {"x", n(x)}, {"y", n(riga - 10)}, {"width", "10"}, {"height", "12"},
                           {"fill", v.colore}, {"fill-opacity", "0.25"}});
        break;
    }
    // The words start 14 units past the entry's start, right of every symbol, the widest of which
    // end by x + 10.
    svg.testo({{"x", n(x + 14)}, {"y", n(riga)}}, testo);
    // The next entry starts a whole width on, the gap after the words included.
    x += largo;
  }
  // Closes the group opened above; when no flag is set the group stays empty.
  svg.chiudi();
}
