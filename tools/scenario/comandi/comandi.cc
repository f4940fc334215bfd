/*
 * Dispatches the tool's command line in the author's language. esegui_scenario first takes every
 * --lang word out with separa_lingua, so the language is chosen before anything is parsed. It
 * answers --help, -h, /?, --version and help itself and passes other names to esegui_comando.
 * esegui_voce then builds a riga_di_comando in that language, parses with CLI11, and runs the
 * matching row's execution. Usage errors are composed from the catalogue's "uso" texts, written to
 * the error stream, and return 2; testi_da_tradurre_dell_uso lists those texts for the catalogue.
 */
#include "scenario/comandi/comandi.h"

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "scenario/base/comando.h"
#include "scenario/comandi/aiuto.h"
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

// Each English text is both the catalogue key and what is shown untranslated; the names in braces
// are filled in by componi.
constexpr const char* testo_comando_ignoto = "unknown command '{comando}'";
constexpr const char* testo_nessun_comando = "no command given";
constexpr const char* testo_un_comando = "help takes one command at most";
constexpr const char* testo_argomento_in_piu = "The following argument was not expected: {argomento}";
constexpr const char* testo_argomenti_in_piu = "The following arguments were not expected: {argomento}";

const voce_comando* voce_di(const std::string& nome) {
  for (const voce_comando& v : comandi_scenario()) {
    if (nome == v.nome) return &v;
  }
  return nullptr;
}

// A usage error of the tool as a whole: why (a text of context "uso", with
// {comando} put in), then the general help; returns 2.
int uso_generale(std::ostream& err, const char* perche, lingua l, const std::string& comando = "") {
  // Only {comando} is answered; every other name gets nullopt.
  const std::string parole = componi(traduci(l, "uso", perche), [&](std::string_view n) -> std::optional<std::string> {
    if (n == "comando") return comando;
    return std::nullopt;
  });
  err << "scenario: " << parole << "\n\n" << aiuto_generale(l, comandi_scenario());
  return 2;
}

// The tool's command line: one CLI11 subcommand for each row of the table.
// Every command takes --lang, for its help and its usage errors; the
// commands whose messages speak define it themselves, and read it.
struct riga_di_comando {
  CLI::App app{"", "scenario"};
  std::vector<std::pair<CLI::App*, esecuzione_comando>> sotto;
  // Holds the --lang value for commands that do not define --lang themselves; nothing in this file
  // reads it.
  std::string lingua_data;
  // The language chosen from the words before parsing, used to say a parse error.
  lingua lingua_parlata;

  explicit riga_di_comando(flussi io) : lingua_parlata(io.l) {
    auto formato = formato_aiuto(io.l, comandi_scenario());
    app.formatter(formato);
    for (const voce_comando& v : comandi_scenario()) {
      CLI::App* s = app.add_subcommand(v.nome, v.sintesi);
      s->formatter(formato);
      sotto.emplace_back(s, v.definisci(*s, io));
      // Added after definisci, so a command that already has its own --lang keeps it; the rest
      // still accept "--lang it" instead of rejecting it as an extra word. get_option_no_throw
      // returns null rather than throwing.
      if (!s->get_option_no_throw("--lang")) definisci_lingua(*s, lingua_data);
    }
  }
};

// What CLI11 says of a command line it cannot parse: words it did not
// expect are said in the author's language, the rest as CLI11 says it.
std::string perche_dell_errore(const CLI::ParseError& e, lingua l) {
  const std::string detto = e.what();
  const size_t due_punti = detto.find(": ");
  // Only extra-word errors whose message has ": " are rewritten; any other error keeps CLI11's
  // English.
  if (!dynamic_cast<const CLI::ExtrasError*>(&e) || due_punti == std::string::npos) return detto;
  const char* modello =
      detto.find("arguments were") != std::string::npos ? testo_argomenti_in_piu : testo_argomento_in_piu;
  const std::string argomento = detto.substr(due_punti + 2);
  return componi(traduci(l, "uso", modello), [&](std::string_view n) -> std::optional<std::string> {
    if (n == "argomento") return argomento;
    return std::nullopt;
  });
}

// Parses and runs `scenario NAME argomenti...`; NAME is a known command.
int esegui_voce(const voce_comando& v, const std::vector<std::string>& argomenti, std::ostream& out,
                std::ostream& err) {
  // The language comes from the arguments before they are parsed. esegui_scenario appends the
  // --lang words to these arguments, so a --lang given before the command name counts here too.
  riga_di_comando r({out, err, lingua_del_processo(lingua_degli_argomenti(argomenti))});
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
    // The error is said in the language chosen before the parse, because the parse did not finish.
    return uso_sbagliato(v, perche_dell_errore(e, r.lingua_parlata), {out, err, r.lingua_parlata});
  }
  for (auto& [s, esegui] : r.sotto) {
    if (s == sub) return esegui();
  }
  return 2;
}

std::string aiuto_di(const voce_comando& v, lingua l) {
  riga_di_comando r({std::cout, std::cerr, l});
  return r.app.get_subcommand(v.nome)->help();
}

// `scenario help [COMMAND]`.
int aiuto_richiesto(const std::vector<std::string>& argomenti, lingua l, std::ostream& out, std::ostream& err) {
  // The arguments come without --lang words, so "help compile --lang it" arrives here as
  // {"compile"}. "help" and "help help" print the general help; an unknown name is named in the
  // error.
  if (argomenti.size() > 1) return uso_generale(err, testo_un_comando, l);
  if (argomenti.empty() || argomenti[0] == "help") {
    out << aiuto_generale(l, comandi_scenario());
    return 0;
  }
  const voce_comando* v = voce_di(argomenti[0]);
  if (!v) return uso_generale(err, testo_comando_ignoto, l, argomenti[0]);
  out << aiuto_di(*v, l);
  return 0;
}

}  // namespace

// A function-local static, so row addresses stay stable; its order is that of the general help and
// of the subcommands.
const std::vector<voce_comando>& comandi_scenario() {
  static const std::vector<voce_comando> voci = {voce_init,    voce_compile, voce_check,     voce_watch,
                                                 voce_serve,   voce_timing,  voce_documents, voce_inspect, voce_map,       voce_explain,
                                                 voce_decompile, voce_diff,  voce_lsp};
  return voci;
}

int esegui_comando(const std::string& nome, const std::vector<std::string>& argomenti, std::ostream& out,
                   std::ostream& err) {
  const voce_comando* v = voce_di(nome);
  // The error about an unknown name is said in the language from that command's own arguments.
  if (!v) return uso_generale(err, testo_comando_ignoto, lingua_del_processo(lingua_degli_argomenti(argomenti)), nome);
  return esegui_voce(*v, argomenti, out, err);
}

int esegui_scenario(int argc, char** argv) { return esegui_scenario(argc, argv, std::cout, std::cerr); }

int esegui_scenario(int argc, char** argv, std::ostream& out, std::ostream& err) {
  // "scenario --lang it check ..." is "scenario check ... --lang it".
  const parole_e_lingua p = separa_lingua(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
  const lingua l = lingua_del_processo(p.scelta);
  if (p.resto.empty()) return uso_generale(err, testo_nessun_comando, l);
  const std::string comando = p.resto[0];
  std::vector<std::string> argomenti(p.resto.begin() + 1, p.resto.end());
  // The --lang words go after the other arguments. For example, "scenario --lang it check a b"
  // runs check with {"a","b","--lang","it"}.
  argomenti.insert(argomenti.end(), p.lingua.begin(), p.lingua.end());

  // "/?" is how cmd asks a program for its help.
  if (comando == "--help" || comando == "-h" || comando == "/?") {
    out << aiuto_generale(l, comandi_scenario());
    return 0;
  }
  if (comando == "--version") {
    out << "scenario " << versione_progetto << '\n';
    return 0;
  }
  // "help compile --lang it": the language is not a command.
  if (comando == "help") return aiuto_richiesto(std::vector<std::string>(p.resto.begin() + 1, p.resto.end()), l, out, err);
  return esegui_comando(comando, argomenti, out, err);
}

// Each of these wrappers runs its named row through esegui_comando, so "--help" among its words
// shows that command's help, not the general one.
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

// Every "uso" text of this file, plus riga_dell_uso, is listed under context "uso" for the
// catalogue.
std::vector<testo_da_tradurre> testi_da_tradurre_dell_uso() {
  std::vector<testo_da_tradurre> t;
  for (const char* x : {testo_comando_ignoto, testo_nessun_comando, testo_un_comando, testo_argomento_in_piu,
                        testo_argomenti_in_piu, riga_dell_uso}) {
    t.push_back({"uso", x});
  }
  return t;
}
