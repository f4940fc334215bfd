#ifndef SCENARIO_TOOLS_COMPILAZIONE_COMANDO_DOCUMENTI_H
#define SCENARIO_TOOLS_COMPILAZIONE_COMANDO_DOCUMENTI_H

#include <optional>
#include <string>
#include <vector>

#include "scenario/base/comando.h"
#include "scenario/base/sostituzione_insieme.h"
#include "scenario/compilazione/compilazione_autore.h"
#include "scenario/documenti/documenti_scenario.h"

// `scenario documents LINE_TEXT TRAIN_TEXT -o OUTDIR [--train-data FILE]`:
// compiles the texts in memory, runs the train over the line and writes the
// timetable card, the slowdown order and the notes, as one set. Exit status:
//   0  the three documents written
//   1  written, with something left blank (each said once as a warning)
//   2  usage error, a text or data file that cannot be read or is wrong, or
//      a compile the documents cannot be made of
//   3  the documents could not be written
esecuzione_comando definisci_documenti(CLI::App& sub, flussi io);

extern const voce_comando voce_documents;

// The documents of a compile that recorded no error: the line, the earliest
// run and the table [documenti] of its data file. The reason when they
// cannot be made: `in_file` then names a place in the data file
// ("FILE:LINE:COLUMN: error: ...").
std::optional<std::string> documenti_della_compilazione(const compilazione_autore& c,
                                                        documenti_scenario& d);

// The three documents as files of a set, their Windows-1252 bytes in `byte`
// (which must outlive the set).
std::vector<file_insieme> file_dei_documenti(const modello& m, const documenti_scenario& d,
                                             std::vector<std::string>& byte);

// The documents' warnings as printed, "warning: ..." each on its line, in
// language `l`.
std::string avvisi_dei_documenti(const documenti_scenario& d, lingua l);

#endif
