/*
 * Renders the tool's help in the author's language. Each English text is looked up under the
 * catalogue context "aiuto" at the moment it is shown, and testi_da_tradurre_dell_aiuto gathers
 * those same English texts so the catalogue can list them. formato is a CLI11 formatter that
 * translates each subcommand's usage line, description, footer, option descriptions and group
 * titles. aiuto_generale builds the top-level help from the command table. separa_lingua takes the
 * --lang words out of a command line, so the language is known before CLI11 parses anything.
 */
#include "scenario/comandi/aiuto.h"

#include <algorithm>
#include <iostream>
#include <set>

namespace {

const char* parola(lingua l, const char* inglese) { return traduci(l, "aiuto", inglese); }

// An empty text is returned as it is and never looked up.
std::string parola(lingua l, const std::string& inglese) {
  if (inglese.empty()) return inglese;
  return traduci(l, "aiuto", inglese.c_str());
}

// The words of the general help, in the order it shows them.
constexpr const char* testa_generale =
    "The authors' tool: start from the built-in texts, compile your own, look\n"
    "into the compiled files.";
constexpr const char* riga_help = "show this help, or a command's";
constexpr const char* riga_versione = "print the tool's version";
constexpr const char* piede_generale = "Run 'scenario COMMAND --help' for the arguments and options of a command.";
constexpr const char* parola_uso = "usage: ";
constexpr const char* parola_comandi = "commands:";
// CLI11's own description of its help flag, which make_option_desc also translates; it is listed
// so the catalogue holds it.
constexpr const char* aiuto_cli11 = "Print this help message and exit";
// The group titles CLI11 passes to make_group, listed for the catalogue.
constexpr const char* gruppi[] = {"Options", "Positionals"};
constexpr const char* uso_generale = "<command> [arguments]";

// The help of a subcommand: its usage line first, as the tool's messages
// show it, then what CLI11 knows of its arguments and options, each
// description in the author's language.
class formato : public CLI::Formatter {
 public:
  formato(lingua l, const std::vector<voce_comando>& comandi) : l_(l), comandi_(comandi) {
    // Positional groups reach make_group through this label, already translated, which is why
    // make_group leaves them as given.
    label("Positionals", parola(l, "Positionals"));
  }

  std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode modo) const override {
    if (modo == CLI::AppFormatMode::Sub) return make_expanded(app);
    const voce_comando* v = nullptr;
    // There is no break, so the last row with the name wins; when no row matches, the app's name
    // is shown instead.
    for (const voce_comando& c : comandi_) {
      if (app->get_name() == c.nome) v = &c;
    }
    std::string s = parola(l_, parola_uso) + std::string("scenario ") + (v ? uso_del_comando(l_, *v) : app->get_name()) + "\n\n";
    s += make_description(app);
    s += make_positionals(app);
    s += make_groups(app, modo);
    const std::string piede = make_footer(app);
    if (!piede.empty()) s += "\n" + piede;
    return s;
  }
  std::string make_group(std::string gruppo, bool posizionale, std::vector<const CLI::Option*> opzioni) const override {
    return CLI::Formatter::make_group(posizionale ? gruppo : parola(l_, gruppo), posizionale, opzioni);
  }
  // Every option description, CLI11's help flag included, goes through the catalogue.
  std::string make_option_desc(const CLI::Option* o) const override { return parola(l_, o->get_description()); }
  std::string make_description(const CLI::App* app) const override {
    const std::string d = app->get_description();
    if (d.empty()) return "";
    return parola(l_, d) + "\n";
  }
  std::string make_footer(const CLI::App* app) const override {
    const std::string p = app->get_footer();
    if (p.empty()) return "";
    return parola(l_, p) + "\n";
  }

 private:
  lingua l_;
  const std::vector<voce_comando>& comandi_;
};

}  // namespace

std::shared_ptr<CLI::Formatter> formato_aiuto(lingua l, const std::vector<voce_comando>& comandi) {
  auto f = std::make_shared<formato>(l, comandi);
  f->column_width(24);
  return f;
}

std::string aiuto_generale(lingua l, const std::vector<voce_comando>& comandi) {
  std::string s = parola(l, parola_uso) + std::string("scenario ") + parola(l, uso_generale) + "\n\n" +
                  parola(l, testa_generale) + "\n\n" + parola(l, parola_comandi) + "\n";
  auto riga = [&s](std::string nome, const char* sintesi) {
    nome = "  " + nome;
    // Same layout as the command rows: "  map" (5 characters) is padded with 13 spaces to 18, so
    // the summary starts in column 19.
    nome.resize(std::max<size_t>(nome.size() + 1, 18), ' ');
    s += nome + sintesi + "\n";
  };
  for (const voce_comando& v : comandi) riga(v.nome, parola(l, v.sintesi));
  s += "  help [COMMAND]   " + std::string(parola(l, riga_help)) + "\n";
  s += "  --version        " + std::string(parola(l, riga_versione)) + "\n";
  s += "\n" + std::string(parola(l, piede_generale)) + "\n";
  return s;
}

// "--lang" takes the next word as its value whatever it is. A final "--lang" with no value is kept
// in `lingua` and leaves `scelta` as it was. "--lang=" gives an empty value, and a later value
// replaces an earlier one. For example, {"check","--lang","it","a.txt"} gives resto
// {"check","a.txt"}, lingua {"--lang","it"} and scelta "it".
parole_e_lingua separa_lingua(const std::vector<std::string>& argomenti) {
  parole_e_lingua r;
  for (size_t i = 0; i < argomenti.size(); ++i) {
    const std::string& a = argomenti[i];
    if (a == "--lang") {
      r.lingua.push_back(a);
      if (i + 1 < argomenti.size()) {
        r.scelta = argomenti[++i];
        r.lingua.push_back(*r.scelta);
      }
    } else if (a.rfind("--lang=", 0) == 0) {
      r.lingua.push_back(a);
      r.scelta = a.substr(7);
    } else {
      r.resto.push_back(a);
    }
  }
  return r;
}

std::optional<std::string> lingua_degli_argomenti(const std::vector<std::string>& argomenti) {
  return separa_lingua(argomenti).scelta;
}

// Each command is defined on a throwaway App whose streams both write to a discarded string
// stream. Its description, footer and every non-empty option description are then collected, and
// repeats are dropped, keeping the first occurrence.
std::vector<std::string> testi_da_tradurre_dell_aiuto(const std::vector<voce_comando>& comandi) {
  std::vector<std::string> testi = {testa_generale, riga_help, riga_versione, piede_generale,
                                    parola_uso,     parola_comandi, aiuto_cli11, "Positionals", "[options]", uso_generale};
  for (const char* g : gruppi) testi.push_back(g);
  std::ostringstream muto;
  for (const voce_comando& v : comandi) {
    testi.push_back(v.sintesi);
    CLI::App app;
    CLI::App* sub = app.add_subcommand(v.nome, v.sintesi);
    v.definisci(*sub, {muto, muto});
    if (!sub->get_description().empty()) testi.push_back(sub->get_description());
    if (!sub->get_footer().empty()) testi.push_back(sub->get_footer());
    for (const CLI::Option* o : sub->get_options()) {
      if (!o->get_description().empty()) testi.push_back(o->get_description());
    }
  }
  std::set<std::string> visti;
  std::vector<std::string> unici;
  for (std::string& t : testi) {
    if (visti.insert(t).second) unici.push_back(std::move(t));
  }
  return unici;
}
