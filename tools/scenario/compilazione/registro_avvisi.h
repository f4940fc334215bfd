#ifndef SCENARIO_TOOLS_REGISTRO_AVVISI_H
#define SCENARIO_TOOLS_REGISTRO_AVVISI_H

#include <vector>

#include "scenario/compilazione/rapporto.h"

// Every kind of warning the tool gives, each with its code; explain and the
// reference list them from here.
const std::vector<const genere_avviso*>& generi_avviso();

#endif
