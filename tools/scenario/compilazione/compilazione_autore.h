#ifndef SCENARIO_TOOLS_COMPILAZIONE_AUTORE_H
#define SCENARIO_TOOLS_COMPILAZIONE_AUTORE_H

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "scenario/base/sostituzione_insieme.h"
#include "core/memorizza_percorso.h"
#include "model/diagnostica.h"
#include "model/modello.h"
#include "scenario/marcia/prestazioni.h"
#include "scenario/base/fallimento.h"
#include "scenario/base/nomi_scenario.h"
#include "scenario/compilazione/rapporto.h"
#include "scenario/lingua/lingua.h"
#include "text/archivio.h"
#include "text/codifica_sorgente.h"

// The compile of an author's two texts in memory, shared by `compile` and
// `check`: the texts are read and converted, compiled from private copies,
// and every diagnostic is gathered. Nothing is written to disk here.

struct richiesta_compilazione {
  std::string percorso_linea;  // UTF-8, as given
  std::string percorso_treno;
  std::optional<std::string> scenario;
  std::optional<std::string> codice_treno;
  int32_t genera_linea = 1;
  codifica_richiesta codifica = codifica_richiesta::automatica;
  // A text held in memory (an editor's buffer) in place of the file at its
  // path: its bytes, read as `codifica_dati` asks.
  std::optional<std::string> dati_linea, dati_treno;
  codifica_richiesta codifica_dati = codifica_richiesta::utf_8;
  // The train's data file (--train-data); else NAME_CODE.toml beside the
  // train text, when there is one.
  std::optional<std::string> percorso_dati_treno;
  // Run the train over the line and warn where it cannot keep the timetable
  // (check); the other commands leave that to check and timing.
  bool con_marcia = false;
  // The language of the messages (--lang, SCENARIO_LANG, the locale).
  lingua lingua_messaggi = lingua::en;
};

// How one text was read.
struct lettura_testo {
  codifica_letta codifica = codifica_letta::windows_1252;
  bool con_marca = false;
};

struct compilazione_autore {
  nomi_scenario nomi;
  testo_autore linea, treno;  // bytes as the compile reads them
  lettura_testo letta_linea, letta_treno;
  modello m;
  archivio_memoria memoria;  // the private copies of the texts
  diagnostica traccia;
  esito_compilazione esito;
  messaggio_errore errore;
  // The errors found after the first, each with the records of the errors
  // before it set aside (errori_successivi.h); the first is `errore`.
  std::vector<messaggio_errore> errori_dopo;
  lingua lingua_messaggi = lingua::en;  // as the request asked
  // The records that only the compiles after the first error read: those
  // past the point where the first stopped.
  std::vector<record_letto> record_oltre;
  std::vector<messaggio_avviso> avvisi;
  // The train's data file as read (empty path: none), and the performance
  // the running of the train took, once compiled.
  std::string percorso_dati, testo_dati;
  prestazioni_lette dati;
  bool con_marcia = false;
};

// Why a compile could not start: a usage error (the names) or a text that
// cannot be read or converted. Both end the command with status 2.
struct rifiuto_compilazione {
  bool uso = false;       // print the usage line after it
  std::string messaggio;  // the words alone: no command's name, no place; in English
  bool con_luogo = false;
  // With con_luogo: the text at fault (its path as given) and the place.
  std::string file;
  luogo_carattere luogo;
  // The words' sentence, keyed in the catalogue under "rifiuto", and the
  // values it names, when the tool made them: another language takes its
  // own words from them.
  const char* modello = nullptr;
  argomenti valori{};
  // The errors after this one in the same file (the train's data file shows
  // all its mistakes at once), each at its place.
  std::vector<rifiuto_compilazione> seguenti{};
};

// The train data file's errors (at least one) as one refusal: the first in
// the file, with the others after it.
rifiuto_compilazione rifiuto_dati(std::vector<errore_dati_treno> errori, const std::string& percorso);

// The refusal's words in language `l`.
std::string parole_rifiuto(const rifiuto_compilazione& r, lingua l);

// The refusal as printed: "FILE:LINE:COLUMN: error: ..." at a place, else
// after the command's name ("scenario check: ..."), in language `l`; the
// errors that follow it each on a line of its own after it.
std::string testo_rifiuto(const rifiuto_compilazione& r, const std::string& comando, lingua l = lingua::en);

// The sentences of the refusals, for the catalogue.
std::vector<testo_da_tradurre> testi_da_tradurre_dei_rifiuti();

// Works out the names and reads both texts into `c`.
std::optional<rifiuto_compilazione> prepara_compilazione(const richiesta_compilazione& r, compilazione_autore& c);

// Compiles the texts read into `c`, in memory, and gathers the diagnostics.
// Fails, with the failure's words, when the compile itself failed after
// reading the texts.
fallimento esegui_compilazione(compilazione_autore& c, int32_t genera_linea);

// The compile left a grid and may write its files (no error code like 26,
// 1250 or 1251 in esito.errore).
bool file_da_scrivere(const compilazione_autore& c);

// Replaces the binary files of a compile that may write them in the folder of
// `disco`, as one set or not at all, each produced by the builder's own writer
// as it is written (the line profile in pieces). `scritti` gets the names of
// the files put in place; nothing for a compile that may not write. Fails
// with why no file was replaced (the file, the cause, what to do). The files
// of `in_piu` (the crew documents) join the same set, after the binary ones.
fallimento sostituisci_file_compilazione(const compilazione_autore& c, const archivio_disco& disco,
                                         std::vector<std::string>& scritti,
                                         const std::vector<file_insieme>& in_piu = {});

// The compile recorded an error (a code in the model, or files it could not
// write at all), or what the author wrote is lost (errori_dell_autore).
bool con_errore(const compilazione_autore& c);

// The diagnostics of grade errore among the warnings: what the builder would
// compile, but not as the author wrote it.
size_t errori_dell_autore(const compilazione_autore& c);

// Every error: the compile's first, those found after it, and what the
// texts lose.
size_t numero_errori(const compilazione_autore& c);

// Prints the notes on the texts' encodings, the warnings and the error, in
// the order of the texts (the line text first), to `err`.
void stampa_diagnostiche(const compilazione_autore& c, std::ostream& err);

// The result as one JSON object. `scritti` are the files written (names in
// Windows-1252); without `con_file` the keys "files" and "kept" are left out.
// The messages are in language `l` (the preview's page asks for its own).
std::string risultato_json(const compilazione_autore& c, bool con_file, const std::vector<std::string>& scritti,
                           lingua l = lingua::en);
// The same object, before it is written out.
nlohmann::ordered_json valore_risultato(const compilazione_autore& c, bool con_file, const std::vector<std::string>& scritti,
                      lingua l = lingua::en);

// The note on a text that was converted, or nothing.
std::optional<std::string> nota_codifica(const lettura_testo& l);

#endif
