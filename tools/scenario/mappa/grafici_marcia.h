#ifndef SCENARIO_TOOLS_GRAFICI_MARCIA_H
#define SCENARIO_TOOLS_GRAFICI_MARCIA_H

// The train's earliest run under the charts of the line: its speed drawn
// over the ceiling it runs under, with the points where it starts braking,
// and the train graph (time against distance), the earliest run beside the
// timetable's times.

#include <optional>

#include "scenario/marcia/linea_marcia.h"
#include "scenario/marcia/prestazioni.h"
#include "scenario/mappa/oggetti_mappa.h"
#include "scenario/mappa/svg.h"

// The line as the run sees it, from what the drawing holds: the limits and
// gradients of the cells, the stations of the point table, the slowdowns
// from their cells (to the cell: a compiled file keeps no closer place).
linea_marcia linea_della_vista(const vista_scenario& s, const oggetti_mappa& o);

// Draws both charts over the metres of `f` from height `alto` down, the run
// made with `dati` (the defaults of the train's coaches and braked mass when
// none). Returns the y below them.
double disegna_grafici_marcia(scrittore_svg& svg, const vista_scenario& s, const oggetti_mappa& o,
                              const finestra_mappa& f, const prestazioni_lette* dati, double alto);

#endif
