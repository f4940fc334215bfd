#ifndef SCENARIO_TOOLS_MAPPA_LEGENDA_MAPPA_H
#define SCENARIO_TOOLS_MAPPA_LEGENDA_MAPPA_H

// The map's legend: a symbol and its words for each kind of mark the
// drawing holds, and for no other.

#include "scenario/lingua/lingua.h"
#include "scenario/mappa/grafici_mappa.h"
#include "scenario/mappa/svg.h"

// The height of one row of the legend; the drawing keeps room for two.
inline constexpr double altezza_riga_legenda = 16;

// The legend from height y, in rows of the charts' width.
void legenda(scrittore_svg& svg, double y, const segni_mappa& segni, lingua l);

#endif
