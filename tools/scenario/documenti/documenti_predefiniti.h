#ifndef SCENARIO_TOOLS_DOCUMENTI_DOCUMENTI_PREDEFINITI_H
#define SCENARIO_TOOLS_DOCUMENTI_DOCUMENTI_PREDEFINITI_H

#include "scenario/documenti/dati_documenti.h"

// The table [documenti] of the built-in scenario: its head and notes are
// those the builder prints; its rows say what the built-in texts cannot (the
// speed changes' texts, the second speeds, Crespa and TORVIA scalo, the
// kilometres given by hand).
dati_documenti documenti_predefiniti();

// The table of a minimal starter: the head from its scenario name and train
// code, the rest for the author to write.
dati_documenti documenti_minimi(const std::string& numero_treno, const std::string& da,
                                const std::string& a);

#endif
