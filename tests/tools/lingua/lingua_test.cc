// The language of the messages: how it is chosen, the catalogue the build
// compiles from po/it.po, and a check in Italian.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "scenario/anteprima/parole_anteprima.h"
#include "scenario/comandi/comandi.h"
#include "scenario/compilazione/rapporto.h"
#include "scenario/compilazione/registro_avvisi.h"
#include "scenario/lingua/catalogo.h"
#include "scenario/lingua/lingua.h"
#include "scenario/mappa/parole_mappa.h"
#include "scenario/osserva/osserva.h"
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

// A browser's Accept-Language: the Italian or English range it prefers most,
// by q and then by order; what names neither asks for nothing.
TEST(Lingua, AcceptLanguageChoosesTheMostPreferredOfItalianAndEnglish) {
  const struct {
    const char* intestazione;
    std::optional<lingua> attesa;
  } casi[] = {
      {"", std::nullopt},
      {"it", lingua::it},
      {"it-IT,it;q=0.9,en-US;q=0.8,en;q=0.7", lingua::it},
      {"en-GB,en;q=0.9,it;q=0.8", lingua::en},
      {"de-DE,de;q=0.9,it;q=0.5,en;q=0.4", lingua::it},  // the first the tool speaks
      {"de, fr", std::nullopt},
      {"*", std::nullopt},
      {"en;q=0.5, it;q=0.8", lingua::it},                // q over order
      {"it;q=0.5, en;q=0.5", lingua::it},                // a tie: the earlier
      {"it;q=0, en;q=0.1", lingua::en},                  // q=0: not acceptable
      {"it;q=0", std::nullopt},
      {"IT-ch ; Q=1.0", lingua::it},                     // case and blanks
      {"it;q=abc, en", lingua::en},                      // a malformed q asks for nothing
      {"it;q=1.5, en;q=0.2", lingua::en},
      {"its, ital, en", lingua::en},                     // "its" is no Italian
      {"it-IT;level=1;q=0.8, en;q=0.7", lingua::it},
      {",,it,", lingua::it},
  };
  for (const auto& c : casi) EXPECT_EQ(lingua_accettata(c.intestazione), c.attesa) << c.intestazione;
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
  std::vector<testo_da_tradurre> tutti = testi_da_tradurre();
  for (const genere_avviso* g : generi_avviso()) {
    if (g->frase) tutti.push_back({g->codice, g->frase});
  }
  for (const testo_da_tradurre& t : testi_da_tradurre_del_giro()) tutti.push_back(t);
  for (const testo_da_tradurre& t : testi_da_tradurre_della_pagina()) tutti.push_back(t);
  for (const testo_da_tradurre& t : testi_da_tradurre_della_mappa()) tutti.push_back(t);
  for (const testo_da_tradurre& t : tutti) {
    const std::string it = traduci(lingua::it, t.contesto, t.inglese);
    // In the catalogue, with an Italian of its own (which may read as the
    // English does: "1 file").
    const bool c_e = std::any_of(catalogo_it, catalogo_it + voci_catalogo_it, [&](const voce_catalogo& v) {
      return std::string_view(v.contesto) == t.contesto && std::string_view(v.inglese) == t.inglese && *v.italiano;
    });
    EXPECT_TRUE(c_e) << t.contesto << ": " << t.inglese;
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

// Error 25's headline names the value and its unit in the author's language.
TEST(Lingua, ARunTimeFailureNamesTheValueInItalian) {
  testi d(modifiche{{"stazione,    7800,", "stazione,    PRADELLA,"}});
  const prova::uscita u = prova::esegui(comando_check, {d.linea, d.treno, "--lang", "it"});
  EXPECT_NE(u.err.find(d.treno + ":22:14: errore 25: la posizione di stazione deve essere un numero intero di metri, "
                                 "non \"PRADELLA\"\n"),
            std::string::npos)
      << u.err;
  const prova::uscita e = prova::esegui(comando_check, {d.linea, d.treno, "--lang", "en"});
  EXPECT_NE(e.err.find(d.treno + ":22:14: error 25: the position of stazione must be a whole number of metres, not "
                                 "\"PRADELLA\"\n"),
            std::string::npos)
      << e.err;
}

// A watch round's verdict, in each case of its counts and files.
TEST(Lingua, TheVerdictOfAWatchRound) {
  EXPECT_EQ(verdetto_del_giro(lingua::en, 1, 2, 0, true, true),
            "compiled, 1 error, 2 warnings, no file written (the last good files stay), the map drawn");
  EXPECT_EQ(verdetto_del_giro(lingua::en, 0, 1, 3, true, false), "compiled, 0 errors, 1 warning, 3 files and the map written");
  EXPECT_EQ(verdetto_del_giro(lingua::it, 1, 2, 0, true, true),
            "compilato, 1 errore, 2 avvisi, nessun file scritto (restano gli ultimi file buoni), mappa disegnata");
  EXPECT_EQ(verdetto_del_giro(lingua::it, 0, 1, 3, false, false), "compilato, 0 errori, 1 avviso, 3 file scritti");
}

// A warning and an error of the tool's own in Italian, each at its place;
// JSON keeps the English words for scripts.
TEST(Lingua, WarningsAndTheToolsErrorsInItalian) {
  testi d(modifiche{{"velocita,   16550,   120", "velocita,   16550,   122"}, {"segnale,    1350,", "segnal,    1350,"}});
  const prova::uscita u = prova::esegui(comando_check, {d.linea, d.treno, "--lang", "it"});
  EXPECT_EQ(u.stato, 1);
  EXPECT_NE(u.err.find(d.treno + ":13:22: avviso: \"122\": una velocità limite si memorizza a passi di 5 km/h, quindi "
                                 "questa diventa 120 km/h; scrivi un multiplo di 5 da 0 a 1275\n"),
            std::string::npos)
      << u.err;
  EXPECT_NE(u.err.find(d.treno + ":36:1: errore: \"segnal\" non è una parola chiave, quindi questa riga non viene "
                                 "letta: si perdono questo campo e altri 11 che lo seguono; forse volevi scrivere "
                                 "\"segnale\"?\n"),
            std::string::npos)
      << u.err;
  const prova::uscita j = prova::esegui(comando_check, {d.linea, d.treno, "--lang", "it", "--json"});
  EXPECT_NE(j.out.find("a speed limit is stored in steps of 5 km/h"), std::string::npos) << j.out;
}

}  // namespace
