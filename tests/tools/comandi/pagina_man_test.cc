// The manual page and the command table agree: every command of the table has
// its synopsis in the page, with every option its definition gives, and the
// page names no command that the table lacks.

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "scenario/comandi/comandi.h"

namespace {

std::string pagina_man() {
  const std::filesystem::path p =
      std::filesystem::path(SCENARIO_GOLDEN_DIR).parent_path().parent_path() / "doc" / "scenario.1";
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A word as roff writes it: every "-" escaped.
std::string in_roff(const std::string& parola) {
  std::string r;
  for (char c : parola) r += c == '-' ? std::string("\\-") : std::string(1, c);
  return r;
}

// `parola` stands in `testo` as a word of its own, not as the start of a
// longer one ("\-\-to" is not in "\-\-train\-code").
bool c_e_parola(const std::string& testo, const std::string& parola) {
  for (size_t i = testo.find(parola); i != std::string::npos; i = testo.find(parola, i + 1)) {
    const char dopo = i + parola.size() < testo.size() ? testo[i + parola.size()] : '\n';
    if (!std::isalnum(static_cast<unsigned char>(dopo)) && dopo != '\\') return true;
  }
  return false;
}

// The synopsis of one command: its lines from ".B scenario NAME" up to the
// next ".br".
std::string sinossi_di(const std::string& pagina, const std::string& nome) {
  std::string tutta;
  const std::string testa = ".B scenario " + nome;
  for (size_t i = pagina.find(testa); i != std::string::npos; i = pagina.find(testa, i + 1)) {
    const char dopo = pagina[i + testa.size()];
    if (dopo != '\n' && dopo != ' ') continue;
    const size_t fine = pagina.find("\n.br\n", i);
    tutta += pagina.substr(i, fine == std::string::npos ? std::string::npos : fine - i) + "\n";
  }
  return tutta;
}

TEST(PaginaMan, EveryCommandAndOptionOfTheTableIsInTheSynopsis) {
  const std::string pagina = pagina_man();
  const size_t inizio = pagina.find(".SH SYNOPSIS"), fine = pagina.find(".SH DESCRIPTION");
  ASSERT_NE(inizio, std::string::npos);
  ASSERT_NE(fine, std::string::npos);
  const std::string sinossi = pagina.substr(inizio, fine - inizio);
  std::ostringstream out, err;
  for (const voce_comando& v : comandi_scenario()) {
    const std::string sua = sinossi_di(sinossi, v.nome);
    ASSERT_FALSE(sua.empty()) << v.nome << " has no synopsis in doc/scenario.1";
    CLI::App app;
    CLI::App* sub = app.add_subcommand(v.nome, v.sintesi);
    v.definisci(*sub, {out, err});
    for (const CLI::Option* o : sub->get_options()) {
      // An option is there by any of its names: "-o" or "--output".
      std::vector<std::string> nomi;
      for (const std::string& lungo : o->get_lnames()) nomi.push_back("--" + lungo);
      for (const std::string& corto : o->get_snames()) nomi.push_back("-" + corto);
      if (nomi.empty() || nomi[0] == "--help") continue;
      bool c = false;
      for (const std::string& n : nomi) c = c || c_e_parola(sua, in_roff(n));
      EXPECT_TRUE(c) << "scenario " << v.nome << " " << nomi[0] << " is not in its synopsis";
    }
  }
  // No command in the page that the table does not have.
  std::set<std::string> nomi = {"help", "--version"};
  for (const voce_comando& v : comandi_scenario()) nomi.insert(v.nome);
  const std::regex comando(R"(\n\.B scenario ([a-z\\-]+))");
  for (std::sregex_iterator i(sinossi.begin(), sinossi.end(), comando), e; i != e; ++i) {
    std::string n = (*i)[1];
    n = std::regex_replace(n, std::regex(R"(\\-)"), "-");
    EXPECT_EQ(nomi.count(n), 1u) << "the page names a command the table lacks: " << n;
  }
}

}  // namespace
