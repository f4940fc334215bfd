#ifndef SCENARIO_TOOLS_LSP_SUGGERIMENTI_H
#define SCENARIO_TOOLS_LSP_SUGGERIMENTI_H

// What the editor writes beside a compiled text without it being part of the
// text: after every position, its kilometre by the progressives; after a
// station's time, the earliest arrival of the train's run and the margin;
// and a line above each station with the same figures.

#include <string>

#include "scenario/base/json.h"
#include "scenario/lsp/lsp_diagnostiche.h"
#include "scenario/lsp/lsp_posizioni.h"

// The InlayHint[] of the text at `percorso` that fall within `dove`.
json suggerimenti_del_testo(const compilazione_lsp& c, const std::string& percorso, const intervallo_editor& dove,
                            unita_colonna u);

// The CodeLens[] of the text at `percorso`: one on each station of the run,
// "earliest 12:48:10 · margin +20 s".
json lenti_del_testo(const compilazione_lsp& c, const std::string& percorso, unita_colonna u);

// The words of the hints and lenses, for the catalogue.
std::vector<testo_da_tradurre> testi_da_tradurre_dei_suggerimenti();

#endif
