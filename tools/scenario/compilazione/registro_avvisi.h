#ifndef SCENARIO_TOOLS_REGISTRO_AVVISI_H
#define SCENARIO_TOOLS_REGISTRO_AVVISI_H

#include <vector>

#include "scenario/compilazione/rapporto.h"

// Every kind of warning the tool gives, each with its code; explain and the
// reference list them from here.
const std::vector<const genere_avviso*>& generi_avviso();

// Every sentence of every kind, each under the context the catalogue keys it
// by: a kind's one sentence, or the sentences its words are made of.
std::vector<testo_da_tradurre> testi_dei_generi();

#endif
