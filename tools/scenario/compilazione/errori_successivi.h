#ifndef SCENARIO_TOOLS_ERRORI_SUCCESSIVI_H
#define SCENARIO_TOOLS_ERRORI_SUCCESSIVI_H

#include <cstdint>
#include <string>
#include <vector>

#include "model/diagnostica.h"
#include "model/modello.h"
#include "scenario/compilazione/rapporto.h"

// The errors after a compile's first. The compile stops at its first error;
// to find the next, the record that caused it is set aside and the texts are
// compiled again, from private copies, until one compiles without an error,
// an error has no record to set aside, or there are `massimo` errors in all.
// The first error, and everything done with it, is the compile's own.

constexpr int errori_massimi = 20;

// The text with the fields of record `r` blanked: every character from the
// record's keyword field to the end of its last value becomes a blank, line
// ends kept, so that every other place stays where it was and the reader
// reads empty fields where the record stood. Unchanged when `r` has no place.
std::string senza_record(const std::string& byte, const record_letto& r);

// The errors found after the first, each with a note that says the records
// of the errors before it were set aside; the source line shown is the text
// as written. `nome_scenario` and `codice_treno` name the texts as the
// compile does.
std::vector<messaggio_errore> errori_successivi(const modello& primo, const diagnostica& traccia,
                                                const testo_autore& linea, const testo_autore& treno,
                                                int32_t genera_linea, int massimo = errori_massimi);

#endif
