#ifndef SCENARIO_TOOLS_RIFERIMENTO_H
#define SCENARIO_TOOLS_RIFERIMENTO_H

// The reference of the two source texts as data: how a text is read, every
// record kind with its values, and what to change for each error code.
// `scenario explain` prints from these tables, the pages of doc/ are made
// from them, and an editor's hovers and completion can read them too.

#include <cstdint>
#include <string>
#include <vector>

#include "scenario/compilazione/rapporto.h"
#include "scenario/lingua/lingua.h"
#include "scenario/riferimento/voci_riferimento.h"

// The file a text is, in words: "line text" or "train text".
const char* nome_testo(testo_di t, lingua l = lingua::en);

// The words of the reference in language `l`: every text of the tables, and
// every sentence `explain` and the pages put around them, is keyed in the
// catalogue by the context "riferimento". The English as given otherwise.
extern const char* const riferimento_ctx;
const char* nel_riferimento(lingua l, const char* testo);

// Every text of the tables that another language needs words for: records,
// values, rules, remedies. The examples and the names of the texts' own
// keywords and headers are not among them: they stay as the texts write them.
std::vector<testo_da_tradurre> testi_da_tradurre_delle_tabelle();

// Quoted words joined as a list: "a", "b" and "c" (in Italian "e").
std::string citate(const std::vector<const char*>& parole, lingua l);
// The keyword rule of a record kind, in one sentence or more.
std::string regola_parola_chiave(const record_testo& r, lingua l);

// The headers of the built-in texts, in their order: the line text's, then
// the train text's ("generale" and "fine" in both).
const std::vector<intestazione_sezione>& intestazioni_sezioni();

// Every record kind: the line text's general keys and body records, then the
// train text's records, in the order the compile tests them.
const std::vector<record_testo>& record_dei_testi();

// The rules of reading a text, in the order a reader needs them.
const std::vector<regola_lettura>& regole_di_lettura();

// One entry for every code of the error table, in the same order.
const std::vector<rimedio_errore>& rimedi_errori();

// nullptr when a code has no entry.
const rimedio_errore* cerca_rimedio(int32_t codice);

// The record kinds whose keyword rule a field satisfies, as the compile would
// test it (letter case as the kind's rule says). A curve keyword needs no
// class digit here: "curva" alone names the kind.
std::vector<const record_testo*> record_per_campo(const std::string& campo);

// The record kind of that keyword name (letter case ignored); nullptr if none.
const record_testo* record_per_nome(const std::string& nome);

#endif
