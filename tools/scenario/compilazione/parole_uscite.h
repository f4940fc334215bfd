#ifndef SCENARIO_TOOLS_PAROLE_USCITE_H
#define SCENARIO_TOOLS_PAROLE_USCITE_H

#include <string>
#include <vector>

#include "scenario/base/sostituzione_insieme.h"
#include "scenario/compilazione/rapporto.h"

// What compile, documents and timing say of the files they write, and of the
// compile they run, as the catalogue keys them (under contesto_sostituzione,
// with the whole-set replacement's own sentences).
inline constexpr const char* uscita_scritto = "wrote {file}";
inline constexpr const char* uscita_non_cartella = "cannot write into {cartella}: it is not a folder";
inline constexpr const char* uscita_e_cartella = "cannot write {file}: it is a folder";
inline constexpr const char* uscita_e_il_testo = "cannot write {file}: it is the text {testo} being compiled";
inline constexpr const char* uscita_non_creata = "cannot create the folder {cartella}: {perche}";
inline constexpr const char* uscita_non_scritto = "cannot write {file}";
inline constexpr const char* uscita_fallita = "the compile failed after reading the texts: {perche}";
inline constexpr const char* uscita_senza_documenti = "no crew document written: the compile recorded an error";
inline constexpr const char* uscita_errore_documenti = "the compile recorded an error, so no document is written";
inline constexpr const char* uscita_errore_marcia = "the compile recorded an error, so the run is not timed";
inline constexpr const char* uscita_senza_linea = "the compile left no line to run on";

// One of the sentences above in language `l`, its values put in.
std::string parole_uscita(lingua l, const char* modello, const argomenti& a = {});

// The sentences of `timing`'s table (comando_timing.cc).
extern const std::vector<const char*> parole_timing;

// Every sentence here, the replacement's and the timing table's, for the
// catalogue.
std::vector<testo_da_tradurre> testi_da_tradurre_delle_uscite();

#endif
