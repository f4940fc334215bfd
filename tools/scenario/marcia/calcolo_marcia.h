#ifndef SCENARIO_TOOLS_MARCIA_CALCOLO_MARCIA_H
#define SCENARIO_TOOLS_MARCIA_CALCOLO_MARCIA_H

// The running of the train over the line, metre by metre: the ceiling (the
// speed limits, the slowdowns and the train's top speed, with a higher limit
// holding only once the tail has passed its start), the braking curves back
// from every drop of the ceiling and every stop, the traction curve forward,
// and the times integrated from them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scenario/marcia/corsa_marcia.h"
#include "scenario/marcia/linea_marcia.h"
#include "scenario/marcia/prestazioni.h"

// A stretch of one limit: it holds from `inizio` up to the next one's start.
struct tratto_limite {
  int64_t inizio = 0;
  float kmh = 0;
};

// The head's limit from metre da to a, km/h, as stretches: the lowest of the
// cell's limit, the slowdowns in force there and the top speed; 0 where the
// cell has none. The limit changes only at a cell's edge or a slowdown's, so
// a run over a long line deals with stretches, not with every metre.
std::vector<tratto_limite> limiti_di_testa(const linea_marcia& l, const prestazioni& p, int64_t da, int64_t a);

// Runs the train from `t.inizio` to `t.fine`, standing at each stop.
// Returns why it cannot, with the position: a metre without a speed limit,
// or a climb the train cannot keep moving on.
std::optional<std::string> calcola_corsa(const linea_marcia& l, const prestazioni& p, const tratta_marcia& t,
                                         corsa& c);

// The net acceleration (m/s²) of the traction at v (m/s) on gradient i (per
// mille): min(accelerazione_max, F(v)/m) − r(v)/m − g·i/1000.
double accelerazione(const prestazioni& p, double v, double i);

#endif
