/*
 * Dispatches the tool's command line. The first word picks a row of the table from
 * comandi_scenario, and the remaining words are parsed by a CLI11 subcommand built for that row.
 * esegui_scenario answers --help, -h, /?, --version and help itself, before anything is parsed.
 * Any other name goes to esegui_comando, which looks it up; esegui_voce then builds a fresh
 * riga_di_comando, parses, and runs the row's execution. Usage errors go to the error stream with
 * the general help or the command's usage line and return 2. Help and version go to the output
 * stream and return 0.
 */
#include "scenario/comandi.h"

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "scenario/comando.h"
#include "scenario/compila.h"
#include "scenario/decompila.h"
#include "scenario/differenze.h"
#include "scenario/init.h"
#include "scenario/ispeziona.h"
#include "scenario/lsp.h"
#include "scenario/marcia/comando_timing.h"
#include "scenario/mappa.h"
#include "scenario/osserva.h"
#include "scenario/servi.h"
#include "scenario/spiega.h"
#include "scenario/verifica.h"
#include "versione.h"

namespace {

// Exact match by name, in table order. The returned pointer points into the static table, so it
// stays valid for the whole run. nullptr means no row has that name, and callers treat that as a
// usage error or fall back to the bare name.
const voce_comando* voce_di(const std::string& nome) {
  for (const voce_comando& v : comandi_scenario()) {
    if (nome == v.nome) return &v;
  }
  return nullptr;
}

// The help of a subcommand: its usage line first, as the tool's messages
// show it, then what CLI11 knows of its arguments and options.
class formato_aiuto : public CLI::Formatter {
 public:
  // In Sub mode CLI11 is listing a subcommand inside another help, so its expanded form is kept.
  // Otherwise the first line is the row's uso text; when the app's name has no row, the app's own
  // name stands in its place.
  std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode modo) const override {
    if (modo == CLI::AppFormatMode::Sub) return make_expanded(app);
    const voce_comando* v = voce_di(app->get_name());
    std::string s = "usage: scenario " + std::string(v ? v->uso : app->get_name().c_str()) + "\n\n";
    s += make_description(app);
    s += make_positionals(app);
    s += make_groups(app, modo);
    const std::string piede = make_footer(app);
    if (!piede.empty()) s += "\n" + piede;
    return s;
  }
};

std::string aiuto_generale() {
  std::string s =
      "usage: scenario <command> [arguments]\n"
      "\n"
      "The authors' tool: start from the built-in texts, compile your own, look\n"
      "into the compiled files.\n"
      "\n"
      "commands:\n";
  for (const voce_comando& v : comandi_scenario()) {
    std::string riga = "  " + std::string(v.nome);
    // Pads the name to at least 18 characters, with always at least one space after it. For
    // example, "  init" (6 characters) gets 12 spaces, so its summary starts in column 19, while a
    // 16-character "  " plus name gets just one space.
    riga.resize(std::max<size_t>(riga.size() + 1, 18), ' ');
    s += riga + v.sintesi + "\n";
  }
  s += "  help [COMMAND]   show this help, or a command's\n"
       "  --version        print the tool's version\n"
       "\n"
       "Run 'scenario COMMAND --help' for the arguments and options of a command.\n";
  return s;
}

// Prints the reason, a blank line, then the whole general help; 2 is the exit code of every usage
// error in this file.
int uso_generale(std::ostream& err, const std::string& perche) {
  err << "scenario: " << perche << "\n\n" << aiuto_generale();
  return 2;
}

// The tool's command line: one CLI11 subcommand for each row of the table.
struct riga_di_comando {
  // `sotto` pairs each subcommand with the execution its row's definisci returned, in table order.
  // The subcommand pointers are owned by `app`, so the pairs are only usable while this object
  // lives.
  CLI::App app{"", "scenario"};
  std::vector<std::pair<CLI::App*, esecuzione_comando>> sotto;

  // One formatter, with a 24-column name column, is shared by the top app and every subcommand.
  // definisci binds options to state its returned execution reads, so that execution must run
  // after the parse and while this object is alive.
  explicit riga_di_comando(flussi io) {
    auto formato = std::make_shared<formato_aiuto>();
    formato->column_width(24);
    app.formatter(formato);
    for (const voce_comando& v : comandi_scenario()) {
      CLI::App* s = app.add_subcommand(v.nome, v.sintesi);
      s->formatter(formato);
      sotto.emplace_back(s, v.definisci(*s, io));
    }
  }
};

// Parses and runs `scenario NAME argomenti...`; NAME is a known command.
int esegui_voce(const voce_comando& v, const std::vector<std::string>& argomenti, std::ostream& out,
                std::ostream& err) {
  // A whole command line is built for each run, so every option bound by definisci starts from its
  // default.
  riga_di_comando r({out, err});
  // The command's name is put back in front so that the parse selects this subcommand.
  std::vector<std::string> parole = {v.nome};
  parole.insert(parole.end(), argomenti.begin(), argomenti.end());
  // CLI11 takes the words last first.
  std::vector<std::string> rovesciate(parole.rbegin(), parole.rend());
  CLI::App* sub = r.app.get_subcommand(v.nome);
  // "/?" anywhere among the arguments shows the subcommand's help without parsing, so other wrong
  // words beside it cause no error.
  for (const std::string& a : argomenti) {
    if (a == "/?") {
      out << sub->help();
      return 0;
    }
  }
  // --help and -h raise CallForHelp and count as success. Every other parse error becomes a usage
  // message with exit code 2.
  try {
    r.app.parse(rovesciate);
  } catch (const CLI::CallForHelp&) {
    out << sub->help();
    return 0;
  } catch (const CLI::ParseError& e) {
    return uso_sbagliato(v.nome, e.what(), err);
  }
  // Runs only the execution paired with the parsed subcommand; if no pair matches, 2 is returned,
  // as for a usage error.
  for (auto& [s, esegui] : r.sotto) {
    if (s == sub) return esegui();
  }
  return 2;
}

// The help comes from a freshly defined subcommand, so it lists the same options a run would
// accept.
std::string aiuto_di(const voce_comando& v) {
  riga_di_comando r({std::cout, std::cerr});
  return r.app.get_subcommand(v.nome)->help();
}

}  // namespace

// Adds the three options shared by commands that take a pair of texts. Only the --scenario and
// --train-code option handles are returned for later use; --encoding is bound to its string alone.
opzioni_nomi definisci_nomi_e_codifica(CLI::App& sub, std::string& scenario, std::string& codice,
                                       std::string& codifica) {
  opzioni_nomi o{};
  o.scenario = sub.add_option("--scenario", scenario, "the scenario name (overrides the file names)")->type_name("NAME");
  o.codice = sub.add_option("--train-code", codice, "the train code (overrides the train text's name)")->type_name("CODE");
  sub.add_option("--encoding", codifica, "auto (the default), windows-1252 or utf-8")->type_name("ENC");
  return o;
}

// A known name also gets its usage line and a pointer to its --help; an unknown one gets only the
// reason. Returns 2.
int uso_sbagliato(const std::string& nome, const std::string& perche, std::ostream& err) {
  const voce_comando* v = voce_di(nome);
  err << "scenario " << nome << ": " << perche << "\n";
  if (v) err << "usage: scenario " << v->uso << "  (see 'scenario " << nome << " --help')\n";
  return 2;
}

// A function-local static, built on the first call, so row addresses stay stable. Its order is the
// order of the general help and of the subcommands.
const std::vector<voce_comando>& comandi_scenario() {
  static const std::vector<voce_comando> voci = {
      {"init", "write a starter's line and train texts into DIR", "init DIR [--example NAME] [--force]",
       definisci_init},
      {"compile", "compile a line text and a train text into the binary files",
       "compile LINE_TEXT TRAIN_TEXT -o OUTDIR [options]", definisci_compile},
      {"check", "compile two texts in memory and report every error and warning",
       "check LINE_TEXT TRAIN_TEXT [options]", definisci_check},
      {"watch", "compile again on every save of the texts, and redraw the map",
       "watch LINE_TEXT TRAIN_TEXT -o OUTDIR [--map FILE.svg] [options]", definisci_watch},
      {"serve", "watch the texts and show each compile live in the browser",
       "serve LINE_TEXT TRAIN_TEXT [-o OUTDIR] [--port N] [options]", definisci_serve},
      {"timing", "run the train over the line: earliest times and margins",
       "timing LINE_TEXT TRAIN_TEXT [--json] [--csv FILE] [options]", definisci_timing},
      {"inspect", "show what a compiled .sim, .dat or _linea.dat holds", "inspect FILE... [--json]",
       definisci_inspect},
      {"map", "draw the line, its objects and its profiles as SVG", "map DIR|FILES -o MAP.svg", definisci_map},
      {"explain", "what an error code, a keyword or a rule of the texts means", "explain [TOPIC...]",
       definisci_explain},
      {"decompile", "write line and train texts that compile to the same files",
       "decompile DIR|FILES -o TEXTDIR [options]", definisci_decompile},
      {"diff", "show what differs between two compiled scenarios", "diff A B [--json]", definisci_diff},
      {"lsp", "a language server for editors, on standard input and output", "lsp", definisci_lsp},
  };
  return voci;
}

int esegui_comando(const std::string& nome, const std::vector<std::string>& argomenti, std::ostream& out,
                   std::ostream& err) {
  const voce_comando* v = voce_di(nome);
  if (!v) return uso_generale(err, "unknown command '" + nome + "'");
  return esegui_voce(*v, argomenti, out, err);
}

int esegui_scenario(int argc, char** argv) { return esegui_scenario(argc, argv, std::cout, std::cerr); }

// Only argv[1] can be --help, -h, /?, --version or help; after the command's name those words
// belong to the subcommand. "help" and "help help" print the general help, "help NAME" prints that
// command's help, and more words after help are an error.
int esegui_scenario(int argc, char** argv, std::ostream& out, std::ostream& err) {
  if (argc < 2) return uso_generale(err, "no command given");
  const std::string comando = argv[1];
  const std::vector<std::string> argomenti(argv + 2, argv + argc);

  // "/?" is how cmd asks a program for its help.
  if (comando == "--help" || comando == "-h" || comando == "/?") {
    out << aiuto_generale();
    return 0;
  }
  if (comando == "--version") {
    out << "scenario " << versione_progetto << '\n';
    return 0;
  }
  if (comando == "help") {
    if (argomenti.empty() || argomenti[0] == "help") {
      if (argomenti.size() > 1) return uso_generale(err, "help takes one command at most");
      out << aiuto_generale();
      return 0;
    }
    if (argomenti.size() > 1) return uso_generale(err, "help takes one command at most");
    const voce_comando* v = voce_di(argomenti[0]);
    if (!v) return uso_generale(err, "unknown command '" + argomenti[0] + "'");
    out << aiuto_di(*v);
    return 0;
  }
  return esegui_comando(comando, argomenti, out, err);
}
