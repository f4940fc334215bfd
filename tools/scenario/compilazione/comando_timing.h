#ifndef SCENARIO_TOOLS_MARCIA_COMANDO_TIMING_H
#define SCENARIO_TOOLS_MARCIA_COMANDO_TIMING_H

#include <string>

#include "scenario/base/comando.h"
#include "scenario/marcia/orario_marcia.h"

// `scenario timing LINE_TEXT TRAIN_TEXT [--train-data FILE] [--json]
// [--csv FILE] [--step N]`: compiles the texts in memory, runs the train over
// the line and prints, for each station, the scheduled and the earliest
// times, the margin and the running time. Exit status:
//   0  every margin 0 or more
//   1  a margin below 0
//   2  usage error, a text or data file that cannot be read, or a compile
//      that cannot be timed (an error recorded, fewer than two stations)
esecuzione_comando definisci_timing(CLI::App& sub, flussi io);

// Its row of the command table: name, summary, usage line, definition.
extern const voce_comando voce_timing;

// The kilometre of a line position by the progressives ("12.450"); where the
// line gives none, the position's own kilometre.
std::string chilometro_progressive(const modello& m, int64_t p);

// The run as the JSON object `timing --json` prints (`passo`: metres between
// the regular points of the profile).
std::string orario_json(const modello& m, const orario_marcia& o, int64_t passo);

#endif
