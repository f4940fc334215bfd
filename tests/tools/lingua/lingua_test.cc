// The language of the messages: how it is chosen, the catalogue the build
// compiles from po/it.po, and a check in Italian.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include "scenario/comandi/comandi.h"
#include "scenario/compilazione/rapporto.h"
#include "scenario/lingua/lingua.h"
#include "tools/aiuti_prova.h"

namespace {

using prova::modifiche;

// --lang, then SCENARIO_LANG, then the locale; English when none says Italian.
TEST(Lingua, TheFirstSettingThatNamesALanguageDecides) {
  using o = std::optional<std::string>;
  const struct {
    o opzione, ambiente, locale;
    lingua attesa;
  } casi[] = {
      {{}, {}, {}, lingua::en},
      {{}, {}, "it_IT.UTF-8", lingua::it},
      {{}, {}, "it", lingua::it},
      {{}, {}, "Italian_Italy.1252", lingua::it},
      {{}, {}, "de_DE.UTF-8", lingua::en},
      {{}, {}, "C", lingua::en},
      {{}, {}, "C.UTF-8", lingua::en},
      {{}, "it", "en_GB.UTF-8", lingua::it},
      {{}, "en", "it_IT.UTF-8", lingua::en},
      {{}, "", "it_IT.UTF-8", lingua::it},
      {"en", "it", "it_IT.UTF-8", lingua::en},
      {"it", "en", "en_US", lingua::it},
      // "itx" names no Italian: a word must be "it" or begin "it_", "it-", "it.".
      {{}, {}, "itx", lingua::en},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(scegli_lingua({c.opzione, c.ambiente, c.locale}), c.attesa)
        << c.opzione.value_or("-") << " " << c.ambiente.value_or("-") << " " << c.locale.value_or("-");
  }
}

TEST(Lingua, NamedValuesArePutInTheirPlaces) {
  auto valore = [](std::string_view n) -> std::optional<std::string> {
    if (n == "a") return "1";
    if (n == "b") return "due";
    return std::nullopt;
  };
  EXPECT_EQ(componi("{b} e {a}, {a}", valore), "due e 1, 1");
  EXPECT_EQ(componi("{{a}} {c} {", valore), "{a} {c} {");
  EXPECT_EQ(componi("", valore), "");
}

// The names in braces of a text.
std::set<std::string> nomi(const std::string& s) {
  std::set<std::string> r;
  const std::regex graffe(R"(\{([a-z_]+)\})");
  for (auto i = std::sregex_iterator(s.begin(), s.end(), graffe); i != std::sregex_iterator(); ++i) r.insert((*i)[1]);
  return r;
}

// Every text the messages translate has its Italian, naming the same values.
TEST(Lingua, EveryTranslatedTextHasItsItalianWithTheSameNames) {
  for (const testo_da_tradurre& t : testi_da_tradurre()) {
    const std::string it = traduci(lingua::it, t.contesto, t.inglese);
    EXPECT_NE(it, t.inglese) << t.contesto << ": " << t.inglese;
    EXPECT_EQ(nomi(it), nomi(t.inglese)) << t.contesto << ": " << t.inglese;
    EXPECT_EQ(traduci(lingua::en, t.contesto, t.inglese), std::string(t.inglese));
  }
}

// Sets (or, given nothing, removes) a variable of the environment.
void metti_ambiente(const char* nome, const char* valore) {
#ifdef _WIN32
  _putenv_s(nome, valore ? valore : "");
#else
  if (valore) {
    setenv(nome, valore, 1);
  } else {
    unsetenv(nome);
  }
#endif
}

// The tests expect today's English whatever the machine's locale: the
// language is English unless a test asks for another.
class inglese_per_le_prove : public ::testing::Environment {
 public:
  void SetUp() override { metti_ambiente("SCENARIO_LANG", "en"); }
};
const ::testing::Environment* const ambiente_inglese = ::testing::AddGlobalTestEnvironment(new inglese_per_le_prove);

struct testi {
  prova::cartella_temporanea t;
  std::string linea, treno;
  explicit testi(const modifiche& tr) {
    linea = t.scrivi("Morsalo_Torvia_linea.txt", prova::testo_linea_incorporato());
    treno = t.scrivi("Morsalo_Torvia_R20417-.txt", prova::modificato(prova::testo_treno_incorporato(), tr));
  }
};

// An error in Italian keeps its place and its code; --lang en, or nothing
// that says Italian, keeps today's English.
TEST(Lingua, CheckSpeaksItalianWithTheSamePlaceAndCode) {
  testi d(modifiche{{"stazione,    7800,", "stazione,    7810,"}});
  const prova::uscita it = prova::esegui(comando_check, {d.linea, d.treno, "--lang", "it"});
  EXPECT_EQ(it.stato, 1);
  EXPECT_NE(it.err.find(d.treno + ":22:14: errore 8 a 7810 m: la posizione di una stazione non è un multiplo di 50\n"
                                  "stazione,    7810,"),
            std::string::npos)
      << it.err;
  EXPECT_NE(it.err.find("nota: scrivi 7800 o 7850, i multipli di 50 più vicini\n"), std::string::npos) << it.err;

  // The locale, when nothing else is said; --lang over it.
  const char* prima = std::getenv("LANG");
  const std::string vecchio = prima ? prima : "";
  metti_ambiente("LANG", "it_IT.UTF-8");
  for (const char* n : {"LC_ALL", "LC_MESSAGES", "SCENARIO_LANG"}) metti_ambiente(n, nullptr);
  const prova::uscita dal_locale = prova::esegui(comando_check, {d.linea, d.treno});
  const prova::uscita inglese = prova::esegui(comando_check, {d.linea, d.treno, "--lang", "en"});
  metti_ambiente("LANG", prima ? vecchio.c_str() : nullptr);
  metti_ambiente("SCENARIO_LANG", "en");
  EXPECT_EQ(dal_locale.err, it.err);
  EXPECT_NE(inglese.err.find(d.treno + ":22:14: error 8 at 7810 m: a station position is not a multiple of 50\n"),
            std::string::npos)
      << inglese.err;
  EXPECT_EQ(inglese.stato, it.stato);
}

}  // namespace
