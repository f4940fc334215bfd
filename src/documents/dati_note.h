#ifndef SCENARIO_DOCUMENTS_DATI_NOTE_H
#define SCENARIO_DOCUMENTS_DATI_NOTE_H

#include <string>
#include <vector>

#include "documents/impaginazione.h"
#include "model/modello.h"
#include "text/archivio.h"

// The data of the built-in scenario's notes. No value comes from the
// compiled scenario.
note_scenario note_predefinite();

// The built-in notes, 33 lines of Windows-1252 text, followed by the end
// marker.
std::vector<std::string> elenco_note();

// Writes the notes as nome_scenario + "_" + codice_treno + "_note.txt".
void dati_note(const modello& m, archivio& a);

#endif
