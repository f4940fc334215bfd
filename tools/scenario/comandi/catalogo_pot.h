#ifndef SCENARIO_TOOLS_CATALOGO_POT_H
#define SCENARIO_TOOLS_CATALOGO_POT_H

#include <string>
#include <vector>

#include "scenario/compilazione/rapporto.h"

// Every text the tool translates, each once, in the order the program lists
// them: the frame, the errors, the notes, every kind of warning, the
// summaries of compile and watch, the language server's, the preview's and
// the map's words, explain and the reference, the help.
std::vector<testo_da_tradurre> testi_del_catalogo();

// The translators' template of those texts (po/scenario.pot), in gettext's
// format: each text under its context, with an empty translation.
std::string modello_pot();

#endif
