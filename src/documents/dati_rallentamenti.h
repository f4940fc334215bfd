#ifndef SCENARIO_DOCUMENTS_DATI_RALLENTAMENTI_H
#define SCENARIO_DOCUMENTS_DATI_RALLENTAMENTI_H

#include <string>
#include <vector>

#include "documents/impaginazione.h"
#include "model/modello.h"
#include "text/archivio.h"

// The data of the built-in train's slowdown order. No value comes from the
// compiled scenario.
ordine_rallentamento ordine_predefinito();

// The built-in order, 46 lines, followed by the end marker.
std::vector<std::string> elenco_rallentamenti();

// Writes the slowdown order as nome_scenario + "_" + codice_treno +
// "_rallentamenti.txt".
void dati_rallentamenti(const modello& m, archivio& a);

#endif
