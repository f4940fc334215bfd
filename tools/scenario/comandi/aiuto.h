#ifndef SCENARIO_TOOLS_AIUTO_H
#define SCENARIO_TOOLS_AIUTO_H

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scenario/base/comando.h"
#include "scenario/lingua/lingua.h"

// The help of the tool and of each command, in the author's language: the
// commands define their options in English, and the help's words are looked
// up in the catalogue (context "aiuto") as they are shown.

// The formatter every subcommand's help is made with, in language `l`.
std::shared_ptr<CLI::Formatter> formato_aiuto(lingua l, const std::vector<voce_comando>& comandi);

// The help of the whole tool: its commands, each with its line.
std::string aiuto_generale(lingua l, const std::vector<voce_comando>& comandi);

// A command line's words of --lang ("--lang it", "--lang=it") apart from the
// rest: the help and the usage errors speak the language before the words are
// parsed, and --lang may stand anywhere, the command's name included.
struct parole_e_lingua {
  std::vector<std::string> resto;   // the other words, in their order
  std::vector<std::string> lingua;  // the words of --lang, in their order
  std::optional<std::string> scelta;  // the last value given
};
parole_e_lingua separa_lingua(const std::vector<std::string>& argomenti);

// The value of --lang among a command's words, if given.
std::optional<std::string> lingua_degli_argomenti(const std::vector<std::string>& argomenti);

// Every English text the help shows, for the catalogue: the tool's own words,
// and each command's line, description, footer and option descriptions.
std::vector<std::string> testi_da_tradurre_dell_aiuto(const std::vector<voce_comando>& comandi);

#endif
