#ifndef SCENARIO_TOOLS_MARCIA_AVVISI_MARCIA_H
#define SCENARIO_TOOLS_MARCIA_AVVISI_MARCIA_H

// The warnings the running of the train gives a compile: a station the train
// cannot reach by its scheduled arrival, and a slowdown whose advance warning
// stands too close to brake down to it.

#include <vector>

#include "formato/codifiche.h"
#include "model/diagnostica.h"
#include "model/modello.h"
#include "scenario/marcia/prestazioni.h"
#include "scenario/compilazione/rapporto.h"

extern const genere_avviso avviso_frenata_rallentamento;

// The advance warning of a slowdown stands this far before its start.
constexpr double distanza_avviso_m = distanza_avviso_rallentamento;

// The warnings of the run over a compile that ended without an error, with
// the performance `dati`. `dati.da_file` decides their wording.
std::vector<messaggio_avviso> avvisi_della_marcia(const modello& m, const diagnostica& d, const testo_autore& linea,
                                                  const testo_autore& treno, const prestazioni_lette& dati);

// The warning comes from the running of the train (these are counted by
// --strict only when the author gave a data file).
bool avviso_della_marcia(const messaggio_avviso& a);

// How many of `avvisi` --strict counts: all of them with a data file, else
// all but those of the running of the train.
size_t avvisi_contati(const std::vector<messaggio_avviso>& avvisi, bool da_file);

// The words that say which performance a figure comes from.
std::string con_quali_prestazioni(const prestazioni_lette& d, lingua l = lingua::en);

#endif
