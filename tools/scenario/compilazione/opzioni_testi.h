#ifndef SCENARIO_TOOLS_OPZIONI_TESTI_H
#define SCENARIO_TOOLS_OPZIONI_TESTI_H

// The options of every command that compiles an author's two texts (compile,
// check, timing, watch, serve), defined once: the two texts, --scenario,
// --train-code, --encoding and, where the command reads it, --train-data.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

#include "scenario/base/comando.h"
#include "scenario/compilazione/compilazione_autore.h"
#include "scenario/compilazione/rapporto.h"

struct opzioni_testi {
  std::vector<std::string> percorsi;  // the line text, then the train text
  std::string scenario, codice;
  std::string codifica = "auto";
  std::string dati_treno;  // --train-data, empty when not given
  opzioni_nomi nomi{};     // given or not, once parsed
  std::string lingua_scelta;  // --lang, empty when not given
};

// Adds the texts, --scenario, --train-code and --encoding to `sub`, and
// --train-data when `con_dati_treno`.
void definisci_testi(CLI::App& sub, opzioni_testi& o, bool con_dati_treno);

// The usage error of a command given other than two texts, or nothing.
// `fatto` says what the command does with them ("checked", "watched").
std::optional<std::string> testi_sbagliati(const opzioni_testi& o, const char* fatto);

// The language the command's words speak: --lang, SCENARIO_LANG, the locale.
lingua lingua_dei_testi(const opzioni_testi& o);

// The words of the usage errors these commands share, in English; shown
// through uso_sbagliato, which looks each up under "uso".
constexpr const char* uso_senza_cartella = "no output folder given (-o OUTDIR)";
constexpr const char* uso_passo = "--step takes a whole number of metres, 1 or more";
constexpr const char* uso_editor = "--editor-url must hold {path}";

// Those words, and every sentence of testi_sbagliati, for the catalogue.
std::vector<testo_da_tradurre> testi_da_tradurre_dell_uso_dei_testi();

// The compile's request for the texts and names given; the words of a usage
// error, or nothing.
std::optional<std::string> richiesta_dei_testi(const opzioni_testi& o, const char* fatto,
                                               richiesta_compilazione& r);

#endif
