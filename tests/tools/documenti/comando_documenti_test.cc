// `scenario documents` and `compile --documents` on the built-in texts: the
// files written as one set, the data file's errors at their place, rows of
// the table that name nothing, and a compile with an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scenario/comandi/comandi.h"
#include "scenario/documenti/documenti_predefiniti.h"
#include "tools/aiuti_prova.h"

namespace {

namespace fs = std::filesystem;

// The three crew documents a documents run writes; scritti checks for all of them, and
// documenti[0] is the train card read by the tests.
const char* const documenti[] = {"Morsalo_Torvia_R20417_scheda_treno.txt",
                                 "Morsalo_Torvia_R20417_rallentamenti.txt",
                                 "Morsalo_Torvia_R20417_note.txt"};

struct testi {
  prova::cartella_temporanea t;
  std::string linea, treno;

  // When dati is empty no .toml data file is written at all, which is how a test gets the warning
  // for a missing table; tr changes the train text.
  explicit testi(const std::optional<std::string>& dati, const prova::modifiche& tr = {}) {
    linea = t.scrivi("Morsalo_Torvia_linea.txt", prova::testo_linea_incorporato());
    treno = t.scrivi("Morsalo_Torvia_R20417-.txt",
                     prova::modificato(prova::testo_treno_incorporato(), tr));
    if (dati) t.scrivi("Morsalo_Torvia_R20417.toml", *dati);
  }
  // Wraps esegui_comando with the command's name, so one helper runs documents, compile and check
  // on the same two texts.
  prova::uscita esegui(const std::string& comando, std::vector<std::string> opzioni) const {
    std::vector<std::string> a = {linea, treno};
    a.insert(a.end(), opzioni.begin(), opzioni.end());
    return prova::esegui([&](const std::vector<std::string>& x, std::ostream& o,
                             std::ostream& e) { return esegui_comando(comando, x, o, e); },
                         a);
  }
  // True only when all three documents are in the folder; a single missing one gives false.
  bool scritti(const std::string& cartella) const {
    for (const char* n : documenti) {
      if (!fs::exists(t.percorso() / cartella / n)) return false;
    }
    return true;
  }
};

TEST(ComandoDocumenti, WritesTheThreeOrSaysWhatIsLeftBlank) {
  // With the default table written out as text, the three documents are written with status 0 and
  // nothing on stderr.
  testi con(testo_documenti(documenti_predefiniti()));
  prova::uscita u = con.esegui("documents", {"-o", con.t / "out"});
  EXPECT_EQ(u.stato, 0) << u.err;
  EXPECT_TRUE(con.scritti("out"));
  EXPECT_EQ(u.err, "");

  // Without the data file the documents are still written, but status 1 and a warning say what was
  // left blank.
  testi senza(std::nullopt);
  u = senza.esegui("documents", {"-o", senza.t / "out"});
  EXPECT_EQ(u.stato, 1) << u.err;
  EXPECT_TRUE(senza.scritti("out"));
  EXPECT_NE(u.err.find("warning: no table [documenti]"), std::string::npos) << u.err;

  // No -o is a usage error, status 2, and the message names the -o OUTDIR it needs.
  u = senza.esegui("documents", {});
  EXPECT_EQ(u.stato, 2);
  EXPECT_NE(u.err.find("-o OUTDIR"), std::string::npos) << u.err;
}

// In Italian the lines of what it wrote say "scritto", each document's path.
TEST(ComandoDocumenti, SaysWhatItWroteInItalian) {
  testi con(testo_documenti(documenti_predefiniti()));
  const prova::uscita u = con.esegui("documents", {"-o", con.t / "out", "--lang", "it"});
  EXPECT_EQ(u.stato, 0) << u.err;
  std::string righe;
  // The expected stdout is one "scritto" line per document, in the order of the list.
  for (const char* n : documenti) righe += "scritto " + prova::unisci(con.t / "out", n) + "\n";
  EXPECT_EQ(u.out, righe);
}

TEST(ComandoDocumenti, AWrongTableWritesNothingAndSaysWhere) {
  struct caso {
    const char* dati;
    const char* errore;
  };
  // A value of the wrong type, and a row whose posizione_m matches no station.
  const caso casi[] = {
      {"[documenti]\nda = 3\n", "Morsalo_Torvia_R20417.toml:2:6: error: \"da\" takes a text"},
      {"[documenti]\n[[documenti.righe]]\nposizione_m = 3000\n",
       "the row of [documenti] at line 2, posizione_m = 3000, names no station"},
  };
  for (const caso& c : casi) {
    testi d(c.dati);
    prova::uscita u = d.esegui("documents", {"-o", d.t / "out"});
    EXPECT_EQ(u.stato, 2);
    EXPECT_NE(u.err.find(c.errore), std::string::npos) << u.err;
    // These errors stop the run before anything is written: the output folder is not even created.
    EXPECT_FALSE(fs::exists(d.t.percorso() / "out"));
    // compile --documents writes none of the six.
    u = d.esegui("compile", {"-o", d.t / "set", "--documents"});
    EXPECT_EQ(u.stato, 2);
    EXPECT_NE(u.err.find(c.errore), std::string::npos) << u.err;
    EXPECT_FALSE(fs::exists(d.t.percorso() / "set" / "Morsalo_Torvia_R20417.sim"));
    EXPECT_FALSE(d.scritti("set"));
  }
}

TEST(ComandoDocumenti, CheckStopsAtAWrongKeyOfTheTableAsAtOneOfThePerformance) {
  // check writes nothing, yet it reads the data file and rejects an unknown key with status 2.
  testi d("[documenti]\nnome = \"x\"\n");
  const prova::uscita u = d.esegui("check", {});
  EXPECT_EQ(u.stato, 2);
  EXPECT_NE(u.err.find("Morsalo_Torvia_R20417.toml:2:1: error: unknown key \"nome\" in [documenti]"),
            std::string::npos)
      << u.err;
}

TEST(ComandoDocumenti, CheckShowsTheMistakesOfBothTablesAtOnceInTheAuthorsLanguage) {
  // Each table's errors are all reported, in the file's order, and --lang it changes every message
  // while the places stay the same.
  testi d("[prestazioni]\nmassa_t = \"x\"\nfoo = 1\n[documenti]\nnome = \"x\"\n");
  const std::string f = (d.t / "Morsalo_Torvia_R20417.toml");
  prova::uscita u = d.esegui("check", {});
  EXPECT_EQ(u.stato, 2);
  EXPECT_EQ(u.err, f + ":2:11: error: \"massa_t\" takes a number, in tonnes; write it without quotes or unit\n" + f +
                       ":3:1: error: unknown key \"foo\" in [prestazioni]\n" + f +
                       ":5:1: error: unknown key \"nome\" in [documenti]\n");
  u = d.esegui("check", {"--lang", "it"});
  EXPECT_EQ(u.stato, 2);
  EXPECT_EQ(u.err, f + ":2:11: errore: \"massa_t\" vuole un numero, in tonnellate: scrivilo senza virgolette né unità\n" +
                       f + ":3:1: errore: chiave sconosciuta \"foo\" in [prestazioni]\n" + f +
                       ":5:1: errore: chiave sconosciuta \"nome\" in [documenti]\n");
}

TEST(ComandoDocumenti, ARowOfTheTableLeavesOutOrAddsAStation) {
  dati_documenti dati = documenti_predefiniti();
  // Crespa's row gone: its station has no time and no stop, so it leaves the
  // card; Pradella's marked left out leaves it too.
  dati.righe.erase(dati.righe.begin() + 9);
  riga_data via;
  // 7800 m is the position of Pradella's station record in the train text; omessa marks the row as
  // left out.
  via.posizione = 7800;
  via.omessa = true;
  dati.righe.push_back(via);
  testi d(testo_documenti(dati));
  ASSERT_EQ(d.esegui("documents", {"-o", d.t / "out"}).stato, 0);
  const std::string scheda = prova::leggi_file(d.t.percorso() / "out" / documenti[0]);
  EXPECT_EQ(scheda.find("CRESPA"), std::string::npos);
  EXPECT_EQ(scheda.find("PRADELLA"), std::string::npos);
  // Sorvino still on the card shows that only the two stations were removed.
  EXPECT_NE(scheda.find("SORVINO/SORWEIN"), std::string::npos);
}

TEST(ComandoDocumenti, CompileWritesTheSixAsOneSetOrTheBinaryFilesAlone) {
  testi d(testo_documenti(documenti_predefiniti()));
  prova::uscita u = d.esegui("compile", {"-o", d.t / "out", "--documents"});
  EXPECT_EQ(u.stato, 0) << u.err;
  EXPECT_TRUE(d.scritti("out"));
  EXPECT_TRUE(fs::exists(d.t.percorso() / "out" / "Morsalo_Torvia_R20417.sim"));

  // Without --documents the compile writes only the binary files and no document.
  u = d.esegui("compile", {"-o", d.t / "plain"});
  EXPECT_EQ(u.stato, 0) << u.err;
  EXPECT_FALSE(fs::exists(d.t.percorso() / "plain" / documenti[0]));

  // A compile with an error, written all the same, has no run for documents.
  testi e(testo_documenti(documenti_predefiniti()),
          {{"velocita,       0,    30", "velocita,       0,    30\r\nvelocita,  999999,    30"}});
  u = e.esegui("compile", {"-o", e.t / "out", "--documents", "--write-on-error"});
  EXPECT_EQ(u.stato, 1) << u.err;
  EXPECT_FALSE(fs::exists(e.t.percorso() / "out" / documenti[0]));
  // --write-on-error still writes the binary files, but the documents are skipped and stderr says
  // so.
  EXPECT_NE(u.err.find("no crew document written"), std::string::npos) << u.err;
}

}  // namespace
