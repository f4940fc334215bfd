#ifndef SCENARIO_TOOLS_COMANDI_H
#define SCENARIO_TOOLS_COMANDI_H

#include <ostream>
#include <string>
#include <vector>

#include "scenario/base/comando.h"
#include "scenario/compilazione/rapporto.h"

// Runs the tool with its command line; returns the exit status.
int esegui_scenario(int argc, char** argv);

// The same, printing to the streams given: subcommands that print through
// them can be run from tests.
int esegui_scenario(int argc, char** argv, std::ostream& out, std::ostream& err);

// Every subcommand, in the order the help lists them.
const std::vector<voce_comando>& comandi_scenario();

// Runs one subcommand with the words after its name, as `scenario NAME ...`
// would; for the tests and the benchmarks.
int esegui_comando(const std::string& nome, const std::vector<std::string>& argomenti, std::ostream& out,
                   std::ostream& err);

// The same for one command each: `scenario compile argomenti...`, and so on.
int comando_compile(const std::vector<std::string>& argomenti, std::ostream& out, std::ostream& err);
int comando_check(const std::vector<std::string>& argomenti, std::ostream& out, std::ostream& err);
int comando_init(const std::vector<std::string>& argomenti, std::ostream& out, std::ostream& err);
int comando_diff(const std::vector<std::string>& argomenti, std::ostream& out, std::ostream& err);
int comando_decompile(const std::vector<std::string>& argomenti, std::ostream& out, std::ostream& err);
int comando_explain(const std::vector<std::string>& argomenti, std::ostream& out, std::ostream& err);
int ispeziona(const std::vector<std::string>& argomenti, std::ostream& out, std::ostream& err);
int mappa(const std::vector<std::string>& argomenti, std::ostream& out, std::ostream& err);

// The words of the tool's usage errors, for the catalogue.
std::vector<testo_da_tradurre> testi_da_tradurre_dell_uso();

#endif
