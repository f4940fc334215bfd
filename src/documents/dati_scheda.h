#ifndef SCENARIO_DOCUMENTS_DATI_SCHEDA_H
#define SCENARIO_DOCUMENTS_DATI_SCHEDA_H

#include <string>
#include <vector>

#include "documents/impaginazione.h"
#include "model/modello.h"
#include "text/archivio.h"

// The data of the built-in train's timetable card, written by hand for the
// real train. No value comes from the compiled scenario.
scheda_treno scheda_predefinita();

// The built-in card, 47 lines, followed by the end marker.
std::vector<std::string> elenco_scheda();

// Writes the timetable card as nome_scenario + "_" + codice_treno +
// "_scheda_treno.txt".
void dati_scheda(const modello& m, archivio& a);

#endif
