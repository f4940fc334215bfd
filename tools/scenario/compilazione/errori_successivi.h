#ifndef SCENARIO_TOOLS_ERRORI_SUCCESSIVI_H
#define SCENARIO_TOOLS_ERRORI_SUCCESSIVI_H

#include <cstdint>
#include <optional>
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
// record's keyword field to the end of its last value's line becomes a
// blank, line ends kept, so that every other place stays where it was and the reader
// reads empty fields where the record stood. Unchanged when `r` has no place.
std::string senza_record(const std::string& byte, const record_letto& r);

// What the search after the first error found.
struct errori_dopo_la_prima {
  // The errors found after the first, each with a note that says the
  // records of the errors before it were set aside; the source line shown
  // is the text as written.
  std::vector<messaggio_errore> errori;
  // The last compile that read the texts beyond the first's error, when
  // there was one: its model and its trace, whose source lines are the texts
  // as written. What it read past the first compile's stop (records, and
  // what the analyses find in them) is the author's too.
  bool oltre = false;
  modello m;
  diagnostica traccia;
};

// `nome_scenario` and `codice_treno` of `primo` name the texts as the
// compile does.
errori_dopo_la_prima errori_successivi(const modello& primo, const diagnostica& traccia, const testo_autore& linea,
                                       const testo_autore& treno, int32_t genera_linea,
                                       int massimo = errori_massimi);

// How far a compile read each text: the key of its last record there.
struct fine_della_lettura {
  std::optional<luogo_sorgente> ultimo[3];  // by testo_sorgente; none when it read nothing of that text
};
fine_della_lettura fine_lettura(const diagnostica& d);

// Whether place `a` of a text lies after everything read of that text: past
// the key of its last record, or in a text not read at all.
bool oltre_la_lettura(const fine_della_lettura& f, const luogo_sorgente& a);

#endif
