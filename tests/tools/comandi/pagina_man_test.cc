// The manual pages (English and Italian) and the command table agree: every
// command of the table has its synopsis in each page, with every option its
// definition gives, and its entry among the commands; a page names no command
// that the table lacks; the two pages give the same synopsis.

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

// A page and the headers of its sections, in its language.
struct pagina_man {
  const char* file;  // under doc/
  const char* sinossi;
  const char* descrizione;
  const char* comandi;
  const char* stato_di_uscita;  // the section after the commands
};

const pagina_man pagine[] = {
    {"scenario.1", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH COMMANDS", ".SH EXIT STATUS"},
    {"it/scenario.1", ".SH SINTASSI", ".SH DESCRIZIONE", ".SH COMANDI", ".SH \"STATO DI USCITA\""},
};

void PrintTo(const pagina_man& m, std::ostream* os) { *os << "doc/" << m.file; }

std::string leggi_pagina(const pagina_man& m) {
  const std::filesystem::path p =
      std::filesystem::path(SCENARIO_GOLDEN_DIR).parent_path().parent_path() / "doc" / m.file;
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text between two section headers; empty when either is missing.
std::string sezione(const std::string& pagina, const std::string& da, const std::string& a) {
  const size_t inizio = pagina.find(da + "\n");
  const size_t fine = inizio == std::string::npos ? std::string::npos : pagina.find(a + "\n", inizio);
  return fine == std::string::npos ? std::string() : pagina.substr(inizio + da.size(), fine - inizio - da.size());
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

class PaginaMan : public ::testing::TestWithParam<pagina_man> {};

TEST_P(PaginaMan, EveryCommandAndOptionOfTheTableIsInTheSynopsis) {
  const pagina_man& m = GetParam();
  const std::string sinossi = sezione(leggi_pagina(m), m.sinossi, m.descrizione);
  ASSERT_FALSE(sinossi.empty()) << "doc/" << m.file << " lacks " << m.sinossi << " or " << m.descrizione;
  std::ostringstream out, err;
  std::string lingua_data;
  for (const voce_comando& v : comandi_scenario()) {
    const std::string sua = sinossi_di(sinossi, v.nome);
    ASSERT_FALSE(sua.empty()) << v.nome << " has no synopsis in doc/" << m.file;
    CLI::App app;
    CLI::App* sub = app.add_subcommand(v.nome, v.sintesi);
    v.definisci(*sub, {out, err});
    // The command line gives --lang to the commands that do not define it.
    if (!sub->get_option_no_throw("--lang")) definisci_lingua(*sub, lingua_data);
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
    EXPECT_EQ(nomi.count(n), 1u) << "doc/" << m.file << " names a command the table lacks: " << n;
  }
}

// Each form of a command is a line of its own: a ".br" ends every one before
// the next, else the two run together when the page is rendered.
TEST_P(PaginaMan, EverySynopsisLineEndsBeforeTheNextStarts) {
  const pagina_man& m = GetParam();
  const std::string sinossi = sezione(leggi_pagina(m), m.sinossi, m.descrizione);
  ASSERT_FALSE(sinossi.empty());
  size_t righe = 0;
  for (size_t i = sinossi.find("\n.B scenario "); i != std::string::npos;
       i = sinossi.find("\n.B scenario ", i + 1), ++righe) {
    if (righe == 0) continue;
    const size_t riga = sinossi.rfind('\n', i - 1);
    EXPECT_EQ(sinossi.substr(riga + 1, i - riga - 1), ".br")
        << "doc/" << m.file << ": no .br before " << sinossi.substr(i + 1, sinossi.find('\n', i + 1) - i - 1);
  }
  EXPECT_GE(righe, comandi_scenario().size());
}

// Every command of the table has its own entry among the commands: a ".TP"
// whose tag starts with the command's name.
TEST_P(PaginaMan, EveryCommandOfTheTableHasItsEntry) {
  const pagina_man& m = GetParam();
  const std::string comandi = sezione(leggi_pagina(m), m.comandi, m.stato_di_uscita);
  ASSERT_FALSE(comandi.empty()) << "doc/" << m.file << " lacks " << m.comandi << " or " << m.stato_di_uscita;
  std::set<std::string> voci;
  const std::regex voce(R"(\n\.TP\n\.B[IR]? "?([a-z]+)[ "\n])");
  for (std::sregex_iterator i(comandi.begin(), comandi.end(), voce), e; i != e; ++i) voci.insert((*i)[1]);
  for (const voce_comando& v : comandi_scenario()) {
    EXPECT_EQ(voci.count(v.nome), 1u) << "doc/" << m.file << ": " << v.nome << " has no entry of its own";
  }
}

INSTANTIATE_TEST_SUITE_P(Pagine, PaginaMan, ::testing::ValuesIn(pagine),
                         [](const ::testing::TestParamInfo<pagina_man>& i) {
                           return std::string(i.param.file) == "scenario.1" ? std::string("en") : std::string("it");
                         });

// The Italian page gives the English synopsis word for word: the names of
// commands and options are the same in both languages.
TEST(PaginaManLingue, TheItalianSynopsisIsTheEnglishOne) {
  const std::string en = sezione(leggi_pagina(pagine[0]), pagine[0].sinossi, pagine[0].descrizione);
  const std::string it = sezione(leggi_pagina(pagine[1]), pagine[1].sinossi, pagine[1].descrizione);
  ASSERT_FALSE(en.empty());
  EXPECT_EQ(it, en);
}

}  // namespace
