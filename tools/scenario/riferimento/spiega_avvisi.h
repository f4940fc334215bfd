#ifndef SCENARIO_TOOLS_SPIEGA_AVVISI_H
#define SCENARIO_TOOLS_SPIEGA_AVVISI_H

#include <ostream>
#include <string>
#include <vector>

#include "scenario/compilazione/rapporto.h"
#include "scenario/lingua/lingua.h"

// The warning codes of the compile, for `scenario explain`, from the table of
// the kinds of warning: `explain` asks here before it tries the keywords, and
// lists what `elenca_avvisi` prints among its topics.

// Prints the entry of the warning code `argomento`; false when it is none.
bool spiega_avviso(const std::string& argomento, std::ostream& out, lingua l = lingua::en);

// The warning codes as a topic list: one line, or nothing while there are none.
void elenca_avvisi(std::ostream& out, lingua l = lingua::en);

// The codes that have a sentence on what to change.
std::vector<std::string> codici_rimedi_avvisi();

// The descriptions of the kinds of warning are keyed in the catalogue by this
// context; they, and the sentences here, need words in every language.
extern const char* const descrizione_avviso_ctx;
std::vector<testo_da_tradurre> testi_da_tradurre_degli_avvisi();

#endif
