#ifndef SCENARIO_TOOLS_GRAFICI_MAPPA_H
#define SCENARIO_TOOLS_GRAFICI_MAPPA_H

// The charts along the line under the plan: the speed limit with the dips of
// the slowdowns, the gradient and the adhesion, and the distance axis.

#include <cstddef>

#include "scenario/mappa/oggetti_mappa.h"
#include "scenario/mappa/svg.h"

// The kinds of mark a drawing holds: its legend names these and no other.
struct segni_mappa {
  bool stazione = false, segnale = false, rallentamento = false, rallentamento_grafico = false, cartello = false,
       indicatori = false, gruppo = false, curva = false, cambio = false, fine_linea = false, coda = false;
  segni_mappa& operator|=(const segni_mappa& o) {
    stazione |= o.stazione;
    segnale |= o.segnale;
    rallentamento |= o.rallentamento;
    rallentamento_grafico |= o.rallentamento_grafico;
    cartello |= o.cartello;
    indicatori |= o.indicatori;
    gruppo |= o.gruppo;
    curva |= o.curva;
    cambio |= o.cambio;
    fine_linea |= o.fine_linea;
    coda |= o.coda;
    return *this;
  }
};

// Draws the charts over the metres of `f` from height `alto` down; with
// `con_nomi` (no plan above them) the station names head them. Returns the y
// below them; adds the labels left out to `omesse` and the marks drawn to
// `segni`.
double disegna_grafici(scrittore_svg& svg, const vista_scenario& s, const oggetti_mappa& o, const finestra_mappa& f,
                       bool con_nomi, double alto, size_t& omesse, segni_mappa& segni);

// The band of the tail past the line's end, where `f` draws it narrow,
// shaded from height `alto` to `basso` (a rect of class "tail"); nothing
// where the tail is at full scale.
void disegna_coda(scrittore_svg& svg, const vista_scenario& s, const finestra_mappa& f, double alto, double basso);

#endif
