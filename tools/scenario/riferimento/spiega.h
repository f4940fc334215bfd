#ifndef SCENARIO_TOOLS_SPIEGA_H
#define SCENARIO_TOOLS_SPIEGA_H

#include <ostream>
#include <string>
#include <vector>

#include "scenario/base/comando.h"
#include "scenario/riferimento/riferimento.h"

// `scenario explain [TOPIC...]`: what an error code, a keyword of the texts,
// a rule of reading them or a warning code means, from the reference tables.
// With no topic it lists the topics; `--page line|train|errors` prints a
// reference page in Markdown (the pages of doc/ are that output). Exit
// status: 0, or 2 on a usage error or a topic it does not know.
esecuzione_comando definisci_explain(CLI::App& sub, flussi io);

// Its row of the command table: name, summary, usage line, definition.
extern const voce_comando voce_explain;


// The entries as `explain` prints them in language `l`, each line ended by a
// newline.
void spiega_record(const record_testo& r, std::ostream& out, lingua l = lingua::en);
void spiega_regola(const regola_lettura& r, std::ostream& out, lingua l = lingua::en);
// False when the code is not in the error table.
bool spiega_errore(int32_t codice, std::ostream& out, lingua l = lingua::en);
void elenca_argomenti(std::ostream& out, lingua l = lingua::en);

// Every text `explain` and the reference pages need in another language:
// the sentences, the tables, the warnings' descriptions, the pages' prose.
std::vector<testo_da_tradurre> testi_da_tradurre_di_explain();

#endif
