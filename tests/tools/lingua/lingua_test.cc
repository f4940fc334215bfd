// The language of the messages: how it is chosen, the catalogue the build
// compiles from po/it.po, and a check in Italian.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "scenario/anteprima/parole_anteprima.h"
#include "scenario/base/parole_autore.h"
#include "scenario/comandi/catalogo_pot.h"
#include "scenario/comandi/comandi.h"
#include "scenario/compilazione/avvisi_danni.h"
#include "scenario/compilazione/comando_documenti.h"
#include "scenario/compilazione/avvisi_marcia.h"
#include "scenario/compilazione/avvisi_plausibili.h"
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

// Every text the messages translate has its Italian, naming the same values;
// a text that counts has both forms in both languages.
TEST(Lingua, EveryTranslatedTextHasItsItalianWithTheSameNames) {
  const std::vector<testo_da_tradurre> tutti = testi_del_catalogo();
  ASSERT_FALSE(tutti.empty());
  for (const testo_da_tradurre& t : tutti) {
    // In the catalogue, with an Italian of its own (which may read as the
    // English does: "1 file").
    const bool c_e = std::any_of(catalogo_it, catalogo_it + voci_catalogo_it, [&](const voce_catalogo& v) {
      return std::string_view(v.contesto) == t.contesto && std::string_view(v.inglese) == t.inglese &&
             !v.inglese_plurale == !t.plurale && (!t.plurale || std::string_view(v.inglese_plurale) == t.plurale) &&
             *v.italiano && (!v.italiano_plurale || *v.italiano_plurale);
    });
    EXPECT_TRUE(c_e) << t.contesto << ": " << t.inglese;
    if (!t.plurale) {
      EXPECT_EQ(prova::nomi_tra_graffe(traduci(lingua::it, t.contesto, t.inglese)), prova::nomi_tra_graffe(t.inglese))
          << t.contesto << ": " << t.inglese;
      EXPECT_EQ(traduci(lingua::en, t.contesto, t.inglese), std::string(t.inglese));
      continue;
    }
    EXPECT_EQ(prova::nomi_tra_graffe(t.plurale), prova::nomi_tra_graffe(t.inglese)) << t.contesto << ": " << t.inglese;
    for (const long long n : {0, 1, 2}) {
      const char* en = traduci_n(lingua::en, t.contesto, t.inglese, t.plurale, n);
      EXPECT_STREQ(en, n == 1 ? t.inglese : t.plurale);
      EXPECT_EQ(prova::nomi_tra_graffe(traduci_n(lingua::it, t.contesto, t.inglese, t.plurale, n)),
                prova::nomi_tra_graffe(t.inglese))
          << t.contesto << ": " << t.inglese << " (" << n << ")";
    }
  }
}

// Every kind of the registry says its words in the catalogue's sentences: a
// kind added with words of its own and no sentences listed fails here; the
// sentences listed are held to the test above (testi_del_catalogo takes them
// from the registry).
TEST(Lingua, EveryKindOfTheRegistryListsItsSentences) {
  for (const genere_avviso* g : generi_avviso()) {
    EXPECT_TRUE(g->frase || g->testi) << g->codice;
    EXPECT_TRUE(!g->frase || !g->parole) << g->codice << ": one sentence, or words of its own, not both";
    if (!g->testi) continue;
    const std::vector<testo_da_tradurre> suoi = g->testi();
    EXPECT_TRUE(std::any_of(suoi.begin(), suoi.end(), [&](const testo_da_tradurre& t) {
      return std::string_view(t.contesto) == g->codice;
    })) << g->codice;
  }
}

// A count picks its form by the languages' rule (one form for 1, one for any
// other number); a text the catalogue lacks stays English in both forms.
TEST(Lingua, ACountPicksItsForm) {
  const struct {
    lingua l;
    long long n;
    const char* atteso;
  } casi[] = {
      {lingua::en, 0, "{n} errors"}, {lingua::en, 1, "{n} error"},  {lingua::en, 2, "{n} errors"},
      {lingua::it, 0, "{n} errori"}, {lingua::it, 1, "{n} errore"}, {lingua::it, 21, "{n} errori"},
  };
  for (const auto& c : casi) {
    EXPECT_STREQ(traduci_n(c.l, "osserva", "{n} error", "{n} errors", c.n), c.atteso) << c.n;
  }
  EXPECT_STREQ(traduci_n(lingua::it, "osserva", "{n} cat", "{n} cats", 3), "{n} cats");
  EXPECT_STREQ(traduci_n(lingua::it, "nessuno", "{n} error", "{n} errors", 1), "{n} error");
  // A plural message is no plain text: looked up alone it is not found.
  EXPECT_STREQ(traduci(lingua::it, "osserva", "{n} error"), "{n} error");
}

// Every message of the catalogue is a text the program lists: one it does
// not would be dropped from it.po by the next msgmerge with the template
// (a list of texts left out of testi_del_catalogo, or a text since changed).
TEST(Lingua, EveryMessageOfTheCatalogueIsATextOfTheProgram) {
  const std::vector<testo_da_tradurre> tutti = testi_del_catalogo();
  for (const voce_catalogo* v = catalogo_it; v != catalogo_it + voci_catalogo_it; ++v) {
    EXPECT_TRUE(std::any_of(tutti.begin(), tutti.end(), [&](const testo_da_tradurre& t) {
      return std::string_view(t.contesto) == v->contesto && std::string_view(t.inglese) == v->inglese &&
             !t.plurale == !v->inglese_plurale;
    })) << v->contesto << ": " << v->inglese;
  }
}

// The translators' template lists every text of the program as it is now:
// regenerate it with the build's target catalogo_pot.
TEST(Lingua, TheTemplateOfTheTextsIsUpToDate) {
  std::ifstream f(SCENARIO_PO_DIR "/scenario.pot", std::ios::binary);
  ASSERT_TRUE(f) << SCENARIO_PO_DIR "/scenario.pot";
  std::stringstream letto;
  letto << f.rdbuf();
  EXPECT_TRUE(letto.str() == modello_pot())
      << "po/scenario.pot is out of date: run cmake --build build/default --target catalogo_pot";
}

// A warning's words in each language, from its kind and values alone: the
// cases where a sentence is put together from pieces, a count picks its form
// or a value has words of its own.
TEST(Lingua, AWarningsWordsInItalian) {
  const struct {
    const genere_avviso* genere;
    argomenti valori;
    const char* inglese;
    const char* italiano;
  } casi[] = {
      {&avviso_codici_sovrascritti,
       {{"chi", "segnale"}, {"di", "stazione"}, {"dove", "t.txt:9"}, {"cella", "12"}, {"cella", "13"}},
       ": this signal's warning codes are written over the approach marks of the station at t.txt:9 (cells 12, 13), "
       "which the compiled files no longer hold; move one of the two so that their codes do not meet",
       ": i codici di preavviso di questo segnale si scrivono sopra i segni di avvicinamento della stazione in t.txt:9 "
       "(celle 12, 13), che i file compilati non contengono più; sposta uno dei due perché i loro codici non si "
       "incontrino"},
      {&avviso_numero_valori,
       {{"genere", "velocita"}, {"attesi", "2"}, {"scritti", "1"}},
       ": a speed limit takes 2 values, and this line has 1, so the 2nd is read from the line after; write 2 values "
       "on this line",
       ": una velocità limite prende 2 valori, e questa riga ne ha 1, quindi il valore n. 2 si legge dalla riga "
       "dopo; scrivi 2 valori su questa riga"},
      {&avviso_numero_valori,
       {{"genere", "sfondo"}, {"attesi", "1"}, {"scritti", "4"}},
       ": a background takes 1 value, and this line has 4; the 3 fields after the 1st are read as keyword fields, "
       "match no record and are passed over; write 1 value",
       ": uno sfondo prende 1 valore, e questa riga ne ha 4; i 3 campi dopo il valore n. 1 si leggono come campi di "
       "parola chiave, non corrispondono a nessun record e vengono saltati; scrivi 1 valore"},
      {&avviso_ora_fuori_campo,
       {{"parte", "minuti"}, {"valore", "75"}, {"che", "orologio"}, {"secondi", "40500"}, {"letta", "11:15:00"}},
       ": minutes 75 are not a minute of an hour, and the clock is stored as 40500 s, which reads as 11:15:00; write "
       "hours from 0 to 23, minutes and seconds from 0 to 59",
       ": 75 minuti non sono un minuto di un'ora, e l'orologio si memorizza come 40500 s, che si legge come 11:15:00; "
       "scrivi ore da 0 a 23, minuti e secondi da 0 a 59"},
      {&avviso_frenata_rallentamento,
       {{"in_forza", "120"}, {"avviso_m", "5000"}, {"velocita", "30"}, {"serve_m", "1500"}, {"decelerazione", "0.35"},
        {"massima", "105"}, {"vetture", "1"}},
       ": braking from 120 km/h, the speed in force at its advance warning (5000 m), down to 30 km/h needs 1500 m at "
       "0.35 m/s², with the default performance of a regional train of 1 coach; the warning stands 1200 m before, "
       "which allows 105 km/h at most",
       ": frenare da 120 km/h, la velocità in vigore al suo avviso (5000 m), fino a 30 km/h richiede 1500 m a 0.35 "
       "m/s², con le prestazioni predefinite di un treno regionale di 1 carrozza; l'avviso sta 1200 m prima, il che "
       "consente al più 105 km/h"},
      {&avviso_piu_record,
       {{"genere", "segnale"}, {"genere", "velocita"}, {"genere", "curva"}},
       " is read as a \"segnale\" record, then as a \"velocita\" record and then as a \"curva\" record, each "
       "reading its own values; write one keyword per record",
       " viene letto come un record \"segnale\", poi come un record \"velocita\" e poi come un record \"curva\", "
       "ciascuno con i propri valori; scrivi una parola chiave per record"},
      {&avviso_fuori_sezione,
       {{"intestazione", "[curve]"}, {"altri", "1"}},
       " is a record of the text's body, but it stands in the general section, where it is not read: a section "
       "header is missing before it (such as \"[curve]\"); 1 more record after it is lost with it",
       " è un record del corpo del testo, ma sta nella sezione generale, dove non viene letto: prima manca "
       "l'intestazione di una sezione (per esempio \"[curve]\"); con lui si perde anche 1 record che lo segue"},
      {&avviso_fermata_sopra_oggetto,
       {{"cella", "40"}, {"oggetto", "the start of a slowdown"}, {"dove", "t.txt:7"}},
       ": the stop cell of this station (cell 40) is written over the start of a slowdown placed by t.txt:7, which "
       "the compiled files no longer hold; move the station or the other record",
       ": la cella di fermata di questa stazione (cella 40) si scrive sopra l'inizio di un rallentamento, che viene "
       "dal record in t.txt:7 e che i file compilati non contengono più; sposta la stazione o l'altro record"},
  };
  for (const auto& c : casi) {
    messaggio_avviso a;
    a.genere = c.genere;
    a.valori = c.valori;
    EXPECT_EQ(seguito_avviso(a, lingua::en), c.inglese) << c.genere->codice;
    EXPECT_EQ(seguito_avviso(a, lingua::it), c.italiano) << c.genere->codice;
  }
}

// A place along the line, made of pieces, reads in Italian; its English is
// nome_del_luogo's, as every command writes it.
TEST(Lingua, APlaceAlongTheLineInItalian) {
  const struct {
    luogo posto;
    const char* italiano;
  } casi[] = {
      {luogo_della_cella(321, 1, true), "cella 321, riportata come 16050 m, occupa da 15976 a 16024 m del testo"},
      {luogo_scritto(7000, 1), "a 7000 m (cella 141, che occupa da 6976 a 7024 m)"},
      {luogo_della_cella(12, std::nullopt), "cella 12"},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(luogo_in_parole(c.posto, lingua::en), nome_del_luogo(c.posto));
    EXPECT_EQ(luogo_in_parole(c.posto, lingua::it), c.italiano) << nome_del_luogo(c.posto);
  }
}

// The tests expect today's English whatever the machine's locale: the
// language is English unless a test asks for another.
class inglese_per_le_prove : public ::testing::Environment {
 public:
  void SetUp() override { prova::metti_ambiente("SCENARIO_LANG", "en"); }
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
  prova::metti_ambiente("LANG", "it_IT.UTF-8");
  for (const char* n : {"LC_ALL", "LC_MESSAGES", "SCENARIO_LANG"}) prova::metti_ambiente(n, nullptr);
  const prova::uscita dal_locale = prova::esegui(comando_check, {d.linea, d.treno});
  const prova::uscita inglese = prova::esegui(comando_check, {d.linea, d.treno, "--lang", "en"});
  prova::metti_ambiente("LANG", prima ? vecchio.c_str() : nullptr);
  prova::metti_ambiente("SCENARIO_LANG", "en");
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
  // The run's warnings and their notes, with a count's form and a note's values.
  EXPECT_NE(u.err.find(d.treno + ":22:63: avviso: \"12\": il treno arriva alle 12:49:24 al più presto, 54 s dopo "
                                 "l'arrivo previsto alle 12:48:30 (l'orario scritto meno la sosta di 30 s), con le "
                                 "prestazioni predefinite di un treno regionale di 4 carrozze; dai al treno più tempo, "
                                 "o una sosta più breve prima\n"),
            std::string::npos)
      << u.err;
  EXPECT_NE(u.err.find(d.treno + ":22:58: nota: il tratto che costa più tempo rispetto ai soli limiti di velocità è "
                                 "la fermata di Pradella / Pradl (7800 m): avviamento e frenatura: 57 s\n"),
            std::string::npos)
      << u.err;
  // Nothing of the frame is left in English.
  for (const char* inglese : {": warning: ", ": note: ", ": error: ", " the train ", " with the "}) {
    EXPECT_EQ(u.err.find(inglese), std::string::npos) << inglese << "\n" << u.err;
  }
  const prova::uscita j = prova::esegui(comando_check, {d.linea, d.treno, "--lang", "it", "--json"});
  EXPECT_NE(j.out.find("a speed limit is stored in steps of 5 km/h"), std::string::npos) << j.out;
}

// The tool's own refusals, with and without a place, in Italian; the
// English stays as it was.
TEST(Lingua, TheToolsRefusalsInItalian) {
  testi d(modifiche{});
  const std::string cartella = d.t / "Morsalo_Torvia_linea.txt.d";
  std::filesystem::create_directory(cartella);
  const prova::uscita it = prova::esegui(comando_check, {cartella, d.treno, "--lang", "it"});
  EXPECT_EQ(it.stato, 2);
  EXPECT_EQ(it.err, "scenario check: impossibile leggere " + cartella + ": è una cartella\n");
  const prova::uscita en = prova::esegui(comando_check, {cartella, d.treno, "--lang", "en"});
  EXPECT_EQ(en.err, "scenario check: cannot read " + cartella + ": it is a folder\n");

  // watch's own: its output folder is a file.
  std::ostringstream w;
  EXPECT_FALSE(prepara_uscita("watch", d.linea, w, lingua::it));
  EXPECT_EQ(w.str(), "scenario watch: impossibile scrivere in " + d.linea + ": non è una cartella\n");
  EXPECT_EQ(elenco_file({"a", "b", "c"}, lingua::it), "a, b e c");

  // A crew documents' warning names the keys it lacks.
  documenti_scenario doc;
  doc.avvisi = {"[documenti] does not give numero_treno, da: left blank"};
  doc.frasi_avvisi = {{frasi_avvisi_documenti[1], "numero_treno, da"}};
  EXPECT_EQ(avvisi_dei_documenti(doc, lingua::en), "warning: [documenti] does not give numero_treno, da: left blank\n");
  EXPECT_EQ(avvisi_dei_documenti(doc, lingua::it), "avviso: [documenti] non dà numero_treno, da: restano vuoti\n");

  // A character with no Windows-1252 byte, at its place.
  const std::string treno = d.t.scrivi("Morsalo_Torvia_R20418-.txt", "[generale]\n\xe2\x82\xac\xe2\x86\x92\n");
  const prova::uscita c = prova::esegui(comando_compile, {d.linea, treno, "-o", d.t / "out", "--lang", "it"});
  EXPECT_EQ(c.stato, 2);
  EXPECT_NE(c.err.find(treno + ":2:2: errore: il carattere \"\xe2\x86\x92\" (U+2192) non ha un byte in "
                               "Windows-1252"),
            std::string::npos)
      << c.err;
}

}  // namespace
