#include "scenario/comandi/comandi.h"

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "scenario/base/comando.h"
#include "scenario/compilazione/compila.h"
#include "scenario/compilati/decompila.h"
#include "scenario/compilati/differenze.h"
#include "scenario/esempi/init.h"
#include "scenario/compilati/ispeziona.h"
#include "scenario/lsp/lsp.h"
#include "scenario/compilazione/comando_documenti.h"
#include "scenario/compilazione/comando_timing.h"
#include "scenario/mappa/mappa.h"
#include "scenario/osserva/osserva.h"
#include "scenario/anteprima/anteprima.h"
#include "scenario/riferimento/spiega.h"
#include "scenario/compilazione/verifica.h"
#include "versione.h"

namespace {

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
    riga.resize(std::max<size_t>(riga.size() + 1, 18), ' ');
    s += riga + v.sintesi + "\n";
  }
  s += "  help [COMMAND]   show this help, or a command's\n"
       "  --version        print the tool's version\n"
       "\n"
       "Run 'scenario COMMAND --help' for the arguments and options of a command.\n";
  return s;
}

int uso_generale(std::ostream& err, const std::string& perche) {
  err << "scenario: " << perche << "\n\n" << aiuto_generale();
  return 2;
}

// The tool's command line: one CLI11 subcommand for each row of the table.
struct riga_di_comando {
  CLI::App app{"", "scenario"};
  std::vector<std::pair<CLI::App*, esecuzione_comando>> sotto;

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
  riga_di_comando r({out, err});
  std::vector<std::string> parole = {v.nome};
  parole.insert(parole.end(), argomenti.begin(), argomenti.end());
  // CLI11 takes the words last first.
  std::vector<std::string> rovesciate(parole.rbegin(), parole.rend());
  CLI::App* sub = r.app.get_subcommand(v.nome);
  for (const std::string& a : argomenti) {
    if (a == "/?") {
      out << sub->help();
      return 0;
    }
  }
  try {
    r.app.parse(rovesciate);
  } catch (const CLI::CallForHelp&) {
    out << sub->help();
    return 0;
  } catch (const CLI::ParseError& e) {
    return uso_sbagliato(v, e.what(), err);
  }
  for (auto& [s, esegui] : r.sotto) {
    if (s == sub) return esegui();
  }
  return 2;
}

std::string aiuto_di(const voce_comando& v) {
  riga_di_comando r({std::cout, std::cerr});
  return r.app.get_subcommand(v.nome)->help();
}

}  // namespace

const std::vector<voce_comando>& comandi_scenario() {
  static const std::vector<voce_comando> voci = {voce_init,    voce_compile, voce_check,     voce_watch,
                                                 voce_serve,   voce_timing,  voce_documents, voce_inspect, voce_map,       voce_explain,
                                                 voce_decompile, voce_diff,  voce_lsp};
  return voci;
}

int esegui_comando(const std::string& nome, const std::vector<std::string>& argomenti, std::ostream& out,
                   std::ostream& err) {
  const voce_comando* v = voce_di(nome);
  if (!v) return uso_generale(err, "unknown command '" + nome + "'");
  return esegui_voce(*v, argomenti, out, err);
}

int esegui_scenario(int argc, char** argv) { return esegui_scenario(argc, argv, std::cout, std::cerr); }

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

int comando_compile(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  return esegui_comando("compile", a, out, err);
}
int comando_check(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  return esegui_comando("check", a, out, err);
}
int comando_init(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  return esegui_comando("init", a, out, err);
}
int comando_diff(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  return esegui_comando("diff", a, out, err);
}
int comando_decompile(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  return esegui_comando("decompile", a, out, err);
}
int comando_explain(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  return esegui_comando("explain", a, out, err);
}
int ispeziona(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  return esegui_comando("inspect", a, out, err);
}
int mappa(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  return esegui_comando("map", a, out, err);
}
