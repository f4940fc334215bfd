/*
 * Tests the `init` command through `prova::esegui`, which reports status, standard output and
 * standard error. The command writes a line text, a train text and a data file into a folder,
 * refuses existing files unless `--force` is given, and fails with status 2 and a usage line on
 * bad arguments. `--list` names the starters, and the minimal starter is checked by compiling it
 * with `comando_compile` and loading it with `memorizza_percorso`. The language option changes the
 * starter's comments but not the built-in texts or the compiled files.
 */
#include "scenario/esempi/init.h"
#include "scenario/comandi/comandi.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/memorizza_percorso.h"
#include "scenario/compilazione/compila.h"
#include "scenario/riferimento/riferimento.h"
#include "text/archivio.h"
#include "tools/aiuti_prova.h"

namespace {

using prova::cartella_temporanea;
using prova::leggi_file;
namespace fs = std::filesystem;

// The built-in file names, shared by the first group of tests.
const char* const linea = "Morsalo_Torvia_linea.txt";
const char* const treno = "Morsalo_Torvia_R20417-.txt";

// "a/b" does not exist yet, so the command creates both levels. The output names the three files
// in the order line, train, data.
TEST(Init, WritesTheBuiltInTextsIntoANewFolder) {
  cartella_temporanea t;
  const std::string dir = t / "a/b";
  const prova::uscita u = prova::esegui(comando_init, {dir});
  EXPECT_EQ(u.stato, 0);
  EXPECT_EQ(u.err, "");
  const std::string dati = "Morsalo_Torvia_R20417.toml";
  EXPECT_EQ(u.out, "wrote " + prova::unisci(dir, linea) + "\nwrote " + prova::unisci(dir, treno) + "\nwrote " +
                       prova::unisci(dir, dati) + "\n");
  // Exactly the bytes the builder writes, and the train's data file, which
  // shows the default figures and states none.
  EXPECT_TRUE(leggi_file(fs::path(dir) / linea) == prova::testo_linea_incorporato());
  EXPECT_TRUE(leggi_file(fs::path(dir) / treno) == prova::testo_treno_incorporato());
  const std::string toml = leggi_file(fs::path(dir) / dati);
  EXPECT_NE(toml.find("[prestazioni]\n# massa_t = 180 "), std::string::npos) << toml;
  EXPECT_NE(toml.find("# decelerazione_ms2 = 0.63 "), std::string::npos) << toml;
  // Only the three files are in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
}

// An existing file stops the command before anything is written; --force
// replaces both.
TEST(Init, RefusesToReplaceAFileUnlessForced) {
  cartella_temporanea t;
  // Only the train file exists beforehand.
  prova::scrivi_file(t.percorso() / treno, "my own train");
  prova::uscita u = prova::esegui(comando_init, {t.percorso().string()});
  EXPECT_EQ(u.stato, 2);
  EXPECT_EQ(u.out, "");
  EXPECT_EQ(u.err, "scenario init: " + (t / treno) + " already exists; use --force to replace it\n");
  EXPECT_EQ(leggi_file(t.percorso() / treno), "my own train");
  // The refusal comes before any writing, so the line file is never created.
  EXPECT_FALSE(fs::exists(t.percorso() / linea));

  // `--force` is accepted before the folder here and after it in the next test.
  u = prova::esegui(comando_init, {"--force", t.percorso().string()});
  EXPECT_EQ(u.stato, 0);
  EXPECT_TRUE(leggi_file(t.percorso() / linea) == prova::testo_linea_incorporato());
  EXPECT_TRUE(leggi_file(t.percorso() / treno) == prova::testo_treno_incorporato());
}

TEST(Init, RefusesWhatItCannotWrite) {
  cartella_temporanea t;
  prova::scrivi_file(t.percorso() / "file", "x");
  // A folder with the line file's name, which `--force` cannot replace.
  fs::create_directories(t.percorso() / "d" / linea);
  struct caso {
    std::vector<std::string> argomenti;
    std::string errore;
  };
  // File errors end with the message alone; argument errors add the usage line. Every case exits
  // with status 2 and prints nothing to standard output.
  const caso casi[] = {
      {{t / "file"}, "scenario init: cannot write into " + (t / "file") + ": it is not a folder\n"},
      {{t / "d", "--force"}, "scenario init: cannot write " + prova::unisci(t / "d", linea) + ": it is a folder\n"},
      {{}, "scenario init: no folder given\nusage: scenario init DIR [--example NAME] [--force]  (see 'scenario init --help')\n"},
      {{"a", "b"}, "scenario init: one folder only\nusage: scenario init DIR [--example NAME] [--force]  (see 'scenario init --help')\n"},
      {{"a", "--forse"},
       "scenario init: The following argument was not expected: --forse\nusage: scenario init DIR [--example NAME] [--force]  (see 'scenario init --help')\n"},
  };
  for (const caso& c : casi) {
    const prova::uscita u = prova::esegui(comando_init, c.argomenti);
    EXPECT_EQ(u.stato, 2);
    EXPECT_EQ(u.out, "");
    EXPECT_EQ(u.err, c.errore);
  }
  // The failure on the line file leaves the train file unwritten.
  EXPECT_FALSE(fs::exists(t.percorso() / "d" / treno));
}

}  // namespace

namespace {

using prova::cartella_temporanea;
namespace fs = std::filesystem;

TEST(Init, ListNamesTheStarters) {
  const prova::uscita u = prova::esegui(comando_init, {"--list"});
  EXPECT_EQ(u.stato, 0);
  EXPECT_EQ(u.err, "");
  EXPECT_EQ(u.out.rfind("  builtin   the built-in scenario", 0), 0u) << u.out;
  EXPECT_NE(u.out.find("\n  minimal   a 5 km line"), std::string::npos) << u.out;

  // `--list` with a folder and an unknown example name both fail with status 2 and a message.
  for (const std::vector<std::string>& a : {std::vector<std::string>{"--list", "dir"}, {"--example", "nuovo", "d"}}) {
    const prova::uscita v = prova::esegui(comando_init, a);
    EXPECT_EQ(v.stato, 2);
    EXPECT_EQ(v.out, "");
    EXPECT_NE(v.err, "");
  }
}

// The minimal starter holds what a first scenario needs, with every section
// opened by a comment, and compiles with neither error nor warning.
TEST(Init, MinimalStarterCompilesCleanAndHoldsEveryKind) {
  cartella_temporanea t;
  const prova::uscita u = prova::esegui(comando_init, {t / "mio", "--example", "minimal"});
  ASSERT_EQ(u.stato, 0) << u.err;
  // The minimal starter uses the scenario name Minimo and the train code M100.
  const std::string linea = prova::unisci(t / "mio", "Minimo_linea.txt");
  const std::string treno = prova::unisci(t / "mio", "Minimo_M100-.txt");
  EXPECT_EQ(u.out, "wrote " + linea + "\nwrote " + treno + "\nwrote " + prova::unisci(t / "mio", "Minimo_M100.toml") +
                       "\n");

  // Compiling gives three files in `out`.
  const prova::uscita c = prova::esegui(comando_compile, {linea, treno, "-o", t / "out"});
  EXPECT_EQ(c.stato, 0) << c.err;
  EXPECT_EQ(c.err, "");
  EXPECT_EQ(std::distance(fs::directory_iterator(t / "out"), fs::directory_iterator()), 3);

  std::map<std::string, int> quanti;
  for (const std::string& percorso : {linea, treno}) {
    const std::string testo = prova::leggi_file(percorso);
    std::vector<std::string> righe;
    // Splits at CRLF; a last line without CRLF is not counted.
    for (size_t da = 0, a; (a = testo.find("\r\n", da)) != std::string::npos; da = a + 2) {
      righe.push_back(testo.substr(da, a - da));
    }
    for (size_t i = 0; i < righe.size(); ++i) {
      const std::string& r = righe[i];
      if (r.find(',') != std::string::npos) {
        // The name before the first comma can match several records, and each one is counted.
        for (const record_testo* k : record_per_campo(r.substr(0, r.find(',')))) quanti[k->nome] += 1;
      }
      // A header opens a section; the comment after it is one field, so it
      // holds no comma, and one comment is within every limit.
      if (r.front() != '[' || r == "[fine]" || r == "[codici]") continue;
      // Ensures the line after a header exists before it is read.
      ASSERT_LT(i + 1, righe.size()) << r;
      EXPECT_NE(righe[i + 1].find('-'), std::string::npos) << r;
      EXPECT_EQ(righe[i + 1].find(','), std::string::npos) << righe[i + 1];
    }
  }
  for (const char* k : {"pendenza", "curva", "montagna", "indicatori_vmax", "cartello_indicatore", "segnale",
                        "rallentamento", "lunghezza percorso"}) {
    EXPECT_GE(quanti[k], 1) << k;
  }
  // Exactly two stations, which the model below holds as points 1 and 2.
  EXPECT_EQ(quanti["stazione"], 2);
  EXPECT_GE(quanti["velocita"], 2);

  // Both stations have a scheduled time.
  const modello m = [&] {
    modello x;
    x.nome_scenario = "Minimo";
    x.codice_treno = "M100";
    archivio_memoria a;
    a.scrivi("Minimo_linea.txt", prova::leggi_file(linea));
    a.scrivi("Minimo_M100-.txt", prova::leggi_file(treno));
    memorizza_percorso(x, a, 1);
    return x;
  }();
  EXPECT_EQ(m.numero_errore, 0);
  // 8:00 and 8:05 are 28800 and 29100 seconds after midnight.
  EXPECT_EQ(m.punti[1].orario, 8 * 3600);
  EXPECT_EQ(m.punti[2].orario, 8 * 3600 + 5 * 60);
}

// In Italian the minimal starter's comments read in Italian (Windows-1252,
// no comma), and the texts compile clean to the same files as in English;
// the built-in texts stay the builder's, byte for byte.
TEST(Init, TheMinimalStartersCommentsSpeakTheAuthorsLanguage) {
  cartella_temporanea t;
  // Each language and example gets its own folder, such as "it/minimal".
  auto in = [&t](const std::string& l, const std::string& e) { return t / (l + "/" + e); };
  for (const char* l : {"en", "it"}) {
    for (const char* e : {"minimal", "builtin"}) {
      const prova::uscita u = prova::esegui(comando_init, {in(l, e), "--example", e, "--lang", l});
      ASSERT_EQ(u.stato, 0) << u.err;
    }
  }
  const std::string treno_it = prova::leggi_file(prova::unisci(in("it", "minimal"), "Minimo_M100-.txt"));
  EXPECT_EQ(treno_it.rfind("- Il treno M100 sulla linea minima\r\n", 0), 0u) << treno_it.substr(0, 60);
  EXPECT_NE(treno_it.find("\r\n- i limiti di velocit\xe0: 60 km/h da 0 m e 100 km/h da 1000 m\r\n"), std::string::npos);
  // The built-in texts do not change with the language.
  for (const char* f : {"Morsalo_Torvia_linea.txt", "Morsalo_Torvia_R20417-.txt"}) {
    EXPECT_EQ(prova::leggi_file(prova::unisci(in("it", "builtin"), f)), prova::leggi_file(prova::unisci(in("en", "builtin"), f)))
        << f;
  }
  for (const char* l : {"en", "it"}) {
    const std::string d = in(l, "minimal");
    // `--strict` is given, and the compile must still succeed with no output on standard error in
    // either language.
    const prova::uscita c = prova::esegui(
        comando_compile, {prova::unisci(d, "Minimo_linea.txt"), prova::unisci(d, "Minimo_M100-.txt"), "-o", d + "/out",
                          "--strict", "--lang", l});
    EXPECT_EQ(c.stato, 0) << l << c.err;
    EXPECT_EQ(c.err, "") << l;
  }
  // The comments' language leaves the compiled files unchanged.
  for (const char* f : {"Minimo_linea.dat", "Minimo_M100.sim", "Minimo_M100.dat"}) {
    EXPECT_EQ(prova::leggi_file(prova::unisci(in("it", "minimal/out"), f)),
              prova::leggi_file(prova::unisci(in("en", "minimal/out"), f)))
        << f;
  }
}

}  // namespace
