#ifndef SCENARIO_TOOLS_MARCIA_CORSA_MARCIA_H
#define SCENARIO_TOOLS_MARCIA_CORSA_MARCIA_H

// A run of the train as worked out metre by metre, and the stretch of line
// it is worked out over.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "scenario/marcia/memoria_metri.h"

constexpr double gravita = 9.81;  // m/s²

// A value per metre, made without zeroing (every element is written before
// it is read): a million metres are written once, not twice.
template <typename T>
using serie_metri = std::vector<T, allocatore_metri<T>>;

// What the speed at a metre is bound by.
enum class moto : uint8_t { fermo, accelera, costante, frena, rallenta };

struct corsa {
  int64_t inizio = 0;  // the head's position at metre 0 of the arrays
  serie_metri<float> velocita;  // m/s at each metre from inizio
  serie_metri<float> soffitto;  // the ceiling, m/s
  serie_metri<float> frenata;   // the braking curves' speed, m/s (the ceiling where none is lower)
  serie_metri<double> tempo;    // running time from the start, s (stops not counted)
  std::vector<int64_t> fermate; // head positions where the train stands, along the line

  int64_t fine() const { return inizio + static_cast<int64_t>(velocita.size()) - 1; }
  size_t indice(int64_t p) const { return static_cast<size_t>(p - inizio); }
  // The time, running only, from metre a to metre b.
  double tra(int64_t a, int64_t b) const { return tempo[indice(b)] - tempo[indice(a)]; }
  moto moto_a(size_t i) const;
};

// The line reduced to what the integration reads, metre by metre.
struct tratta_marcia {
  int64_t inizio = 0, fine = 0;    // head positions of the run's first and last metre
  std::vector<int64_t> fermate;    // where the train stands, inizio and fine among them, ascending
};

#endif
