#ifndef SCENARIO_TOOLS_FILE_TOML_H
#define SCENARIO_TOOLS_FILE_TOML_H

// The train data file as TOML (toml++), read once the same way by each table's
// reader ([prestazioni], [documenti]).

#include <optional>
#include <string>
#include <vector>

#include <toml++/toml.h>

#include "scenario/marcia/errore_dati.h"

// The error at the start of `s`: the sentence `modello` with its values.
errore_dati_treno errore_a(const toml::source_region& s, const char* modello, std::vector<valore_dati> valori = {});

// The text parsed into `t`, or the parser's error at its line and column.
std::optional<errore_dati_treno> leggi_toml(const std::string& testo, toml::table& t);

// The sentences the tables' readers share.
extern const char* const dati_non_tabella;    // {tabella}
extern const char* const dati_chiave_ignota;  // {chiave}, {tabella}
extern const char* const dati_toml;          // {motivo}: the parser's words

#endif
