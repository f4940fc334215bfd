#ifndef SCENARIO_TOOLS_MARCIA_AVANTI_MARCIA_H
#define SCENARIO_TOOLS_MARCIA_AVANTI_MARCIA_H

// The traction curve forwards and the times, over a run whose ceiling and
// braking curves are worked out: the speed at every metre is the lowest of
// the traction, the braking curves and the ceiling, and the time grows by
// a metre over the mean of the two speeds.

#include <cstddef>
#include <optional>
#include <string>

#include "scenario/marcia/corsa_marcia.h"
#include "scenario/marcia/linea_marcia.h"
#include "scenario/marcia/prestazioni.h"

// Fills c.velocita and c.tempo from c.soffitto and c.frenata. Returns why
// the train cannot go on, with the position: a climb it cannot keep moving on.
std::optional<std::string> integra_in_avanti(const linea_marcia& l, const prestazioni& p, const tratta_marcia& t,
                                             corsa& c);

// Adds `passo` to `t` `volte` times, one addition after another, writing
// each sum to `somme`, and returns the last: the same bits as the additions
// one by one, without waiting for each before the next.
double somma_ripetuta(double* somme, size_t volte, double t, double passo);

#endif
