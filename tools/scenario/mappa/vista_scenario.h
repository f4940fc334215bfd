#ifndef SCENARIO_TOOLS_VISTA_SCENARIO_H
#define SCENARIO_TOOLS_VISTA_SCENARIO_H

#include <vector>

#include "model/modello.h"
#include "scenario/compilati/decodifica.h"
#include "scenario/lingua/lingua.h"
#include "scenario/marcia/prestazioni.h"

// What is drawn, from decoded files or straight from a compiled model. The
// line profile may be missing: the drawing then holds only what lies along
// the line.
struct provenienza_mappa;
struct vista_scenario {
  const tabella_punti& punti;
  const std::vector<cella>& celle;  // at least two cells, as every cell file holds
  const profilo_linea* profilo = nullptr;
  // For a map drawn from a compile: every object carries the place of its
  // record, and the curves and the changes of gradient, speed and adhesion
  // are marked too (provenienza_mappa.h).
  const provenienza_mappa* provenienza = nullptr;
  // The train's performance for its run, as the compile read it; the
  // defaults of the train's coaches and braked mass when null.
  const prestazioni_lette* dati = nullptr;
  // The language of the drawing's words.
  lingua parole = lingua::en;
};

#endif
