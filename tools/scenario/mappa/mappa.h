#ifndef SCENARIO_TOOLS_MAPPA_H
#define SCENARIO_TOOLS_MAPPA_H

// `scenario map`: finds and reads the files of a compiled scenario and writes
// their drawing (disegno_mappa.h) as one SVG file.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "scenario/base/fallimento.h"
#include "scenario/base/comando.h"
#include "scenario/compilati/decodifica.h"
#include "scenario/compilati/lettura_scenario.h"
#include "scenario/mappa/disegno_mappa.h"
#include "scenario/mappa/svg.h"

// The drawing's view of a scenario's decoded files, as the one reader of a
// scenario's files gives them. The line profile may be missing.
vista_scenario vista_di(const scenario_binario& s);

// Writes the whole drawing. `celle` must hold at least two cells, as every
// decoded cell file does.
inline void disegna_mappa(const scenario_binario& s, std::ostream& svg) { svg << disegna_mappa(vista_di(s)).svg; }

// The usage error of a --from/--to pair (kilometres), or nothing.
std::string parte_sbagliata(std::optional<double> da, std::optional<double> a);

// Replaces the file at `percorso` (UTF-8) with the drawing, safely; fails
// with why it cannot be written.
fallimento scrivi_mappa(const std::string& percorso, const std::string& svg);

// The command: `map DIR | FILE... -o OUT.svg [--from KM] [--to KM] [--lang it|en]` (OUT "-"
// writes to `out`). Returns 0, 1 when the drawing cannot be written, 2 on a
// usage error or an input that cannot be read or does not fit its layout.
esecuzione_comando definisci_map(CLI::App& sub, flussi io);

// Its row of the command table: name, summary, usage line, definition.
extern const voce_comando voce_map;

#endif
