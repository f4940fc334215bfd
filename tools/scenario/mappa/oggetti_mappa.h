#ifndef SCENARIO_TOOLS_OGGETTI_MAPPA_H
#define SCENARIO_TOOLS_OGGETTI_MAPPA_H

// What the map shows of the cells and the point table, gathered once, with
// the words of its tooltips and labels.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formato/codifiche.h"
#include "scenario/mappa/vista_scenario.h"

struct oggetti_mappa {
  std::vector<int32_t> segnali;
  std::vector<std::array<int32_t, 2>> rallentamenti;  // start cell, end cell
  std::vector<int32_t> avvisi;
  std::vector<int32_t> cartelli;
  std::vector<int32_t> indicatori;
};
oggetti_mappa raccogli_oggetti(const std::vector<cella>& c);

struct stazione_mappa {
  int record;
  int32_t posizione;
  const punto* p;
};
std::vector<stazione_mappa> stazioni_di(const tabella_punti& punti);

// "segnale in cell 26, reported as 1300 m, takes 1225 to 1275 m of the text
// (1.300 km): left 5 1 0, ..."
std::string titolo_cella(const vista_scenario& s, int32_t k);
// Cell k by the rule of what it holds.
luogo luogo_cella(const vista_scenario& s, int32_t k);
// A station's stop cell, when it has one.
std::optional<luogo> luogo_stazione(const stazione_mappa& s);
std::string titolo_stazione(const stazione_mappa& s, lingua l = lingua::en);
// The text of the sign at cell k (UTF-8), or nothing when its cell names no
// sign text.
std::string testo_cartello(const vista_scenario& s, int32_t k);
std::string km(int64_t metri);

// Sizes of the drawing, in SVG user units.
namespace misure_mappa {
constexpr double larghezza_svg = 1600;
constexpr double sinistra = 70;     // left edge of the plan and of the charts
constexpr double larghezza = 1380;  // their width
constexpr double altezza_grafico = 110;
}  // namespace misure_mappa

// The metres of the line a drawing shows, and where they fall across it.
// The grid runs on past the line's end (its tail): where the window holds
// the end and the tail would take more than `coda_massima` units, the line
// keeps the width less that band and the tail is squeezed into it.
struct finestra_mappa {
  int64_t da = 0;
  int64_t a = 1;
  // The metre the narrow band starts at (the line's end, past da); 0: no band.
  int64_t inizio_coda = 0;
  static constexpr double coda_massima = 36;  // the band's width

  // The window from `da` to `a` of a line `lunghezza` metres long.
  static finestra_mappa di(int64_t da, int64_t a, int64_t lunghezza) {
    finestra_mappa f{da, a};
    if (lunghezza > da && lunghezza < a &&
        static_cast<double>(a - lunghezza) / static_cast<double>(a - da) * misure_mappa::larghezza > coda_massima) {
      f.inizio_coda = lunghezza;
    }
    return f;
  }
  bool stretta() const { return inizio_coda > 0; }
  double x(double m) const {
    constexpr double coda = coda_massima;
    if (stretta()) {
      const double g = static_cast<double>(inizio_coda);
      if (m <= g) return misure_mappa::sinistra + (m - static_cast<double>(da)) / (g - static_cast<double>(da)) * (misure_mappa::larghezza - coda);
      return misure_mappa::sinistra + misure_mappa::larghezza - coda + (m - g) / static_cast<double>(a - inizio_coda) * coda;
    }
    return misure_mappa::sinistra + (m - static_cast<double>(da)) / static_cast<double>(a - da) * misure_mappa::larghezza;
  }
  // The other way: the metre drawn at x.
  double metro(double x) const {
    constexpr double coda = coda_massima;
    const double u = x - misure_mappa::sinistra;
    if (stretta()) {
      const double w = misure_mappa::larghezza - coda;
      if (u <= w) return static_cast<double>(da) + u / w * static_cast<double>(inizio_coda - da);
      return static_cast<double>(inizio_coda) + (u - w) / coda * static_cast<double>(a - inizio_coda);
    }
    return static_cast<double>(da) + u / misure_mappa::larghezza * static_cast<double>(a - da);
  }
  bool contiene(int64_t m) const { return m >= da && m <= a; }
};

#endif
