#ifndef SCENARIO_TOOLS_COMANDO_H
#define SCENARIO_TOOLS_COMANDO_H

#include <CLI/CLI.hpp>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "scenario/lingua/lingua.h"

// The streams a subcommand prints to, and the language its help and usage
// errors speak (from --lang, SCENARIO_LANG or the locale).
struct flussi {
  std::ostream& out;
  std::ostream& err;
  lingua l = lingua::en;
};

// What runs a subcommand once its command line is parsed: returns the exit
// status.
using esecuzione_comando = std::function<int()>;

// Defines a subcommand's arguments and options on `sub` (created with its name
// and one-line description) and returns what runs it.
using definizione_comando = esecuzione_comando (*)(CLI::App& sub, flussi io);

// A row of the tool's table of subcommands: the help and the dispatch both
// come from it.
struct voce_comando {
  const char* nome;
  const char* sintesi;  // one line, for the list of commands
  const char* uso;      // the usage line after "usage: scenario "
  definizione_comando definisci;
};

// The options of the commands that compile two texts, which name the
// scenario and read the texts: --scenario, --train-code and --encoding. What
// they return tells, once parsed, whether a name was given.
struct opzioni_nomi {
  CLI::Option* scenario;
  CLI::Option* codice;
};
opzioni_nomi definisci_nomi_e_codifica(CLI::App& sub, std::string& scenario, std::string& codice,
                                       std::string& codifica);

// A usage error of a subcommand: "scenario NAME: why", then its usage line;
// returns 2. Given the streams, the words are in their language; `perche`
// is looked up under context "uso".
int uso_sbagliato(const voce_comando& v, const std::string& perche, std::ostream& err);
// The usage line after it, as the catalogue keys it under "uso".
extern const char* const riga_dell_uso;
int uso_sbagliato(const voce_comando& v, const std::string& perche, flussi io);

// A command's usage line, after "usage: scenario ", with "[options]" in
// language `l`.
std::string uso_del_comando(lingua l, const voce_comando& v);

// The --lang option, for a command whose messages speak: it|en.
CLI::Option* definisci_lingua(CLI::App& sub, std::string& lingua_scelta);

// The language that option chooses, once parsed (empty when not given: then
// SCENARIO_LANG, then the locale).
lingua lingua_dell_opzione(const std::string& lingua_scelta);

#endif
