#ifndef SCENARIO_TOOLS_FILE_TOML_H
#define SCENARIO_TOOLS_FILE_TOML_H

// The train data file as TOML (toml++), read once the same way by each table's
// reader ([prestazioni], [documenti]).

#include <optional>
#include <string>

#include <toml++/toml.h>

#include "scenario/marcia/errore_dati.h"

// The error at the start of `s`.
errore_dati_treno errore_a(const toml::source_region& s, std::string messaggio);

// The text parsed into `t`, or the parser's error at its line and column.
std::optional<errore_dati_treno> leggi_toml(const std::string& testo, toml::table& t);

#endif
