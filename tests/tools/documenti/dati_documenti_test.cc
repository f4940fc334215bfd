// The table [documenti] of the train data file: what it reads, the errors at
// their line and column, and the text init writes reading back the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "scenario/compilazione/compilazione_autore.h"
#include "scenario/documenti/dati_documenti.h"
#include "scenario/documenti/documenti_predefiniti.h"

namespace {

// Each case gives one malformed table and the line, column and part of the message expected for
// its first error.
TEST(DatiDocumenti, ErrorsStandAtTheirLineAndColumn) {
  struct caso {
    const char* testo;
    int riga, colonna;
    const char* parola;  // a part of the message
  };
  // The last case is an unterminated string, the TOML parser's own error; its empty parola always
  // matches, since find("") returns 0.
  const caso casi[] = {
      {"[documenti]\nnumero = \"1\"\n", 2, 1, "unknown key \"numero\" in [documenti]"},
      {"[documenti]\nda = 3\n", 2, 6, "\"da\" takes a text"},
      {"[documenti]\nparagrafi = \"uno\"\n", 2, 13, "takes a list of texts"},
      {"[documenti]\nscenari_precedenti = [\"a\", 2]\n", 2, 28, "\"scenari_precedenti\" takes a text"},
      {"[documenti]\nautore = \"\xCE\xA9mega\"\n", 2, 10, "Windows-1252"},
      {"documenti = 3\n", 1, 13, "must be a table"},
      {"[documenti]\n[[documenti.righe]]\nkm = \"1.000\"\n", 2, 1, "needs \"posizione_m\""},
      {"[documenti]\n[[documenti.righe]]\nposizione_m = -50\n", 3, 15, "0 or more"},
      {"[documenti]\n[[documenti.righe]]\nposizione_m = 50\nvelocita = \"1\"\n", 4, 1,
       "unknown key \"velocita\" in a row"},
      {"[documenti]\n[[documenti.righe]]\nposizione_m = 50\nomessa = 1\n", 4, 10, "true or false"},
      {"[documenti]\nda = \"x\n", 2, 8, ""},  // TOML's own error
  };
  for (const caso& c : casi) {
    dati_documenti d;
    // leggi_documenti returns the first error it meets, or nothing when the text reads cleanly.
    const std::optional<errore_dati_treno> e = leggi_documenti(c.testo, d);
    ASSERT_TRUE(e) << c.testo;
    EXPECT_EQ(e->riga, c.riga) << c.testo;
    EXPECT_EQ(e->colonna, c.colonna) << c.testo;
    EXPECT_NE(e->messaggio.find(c.parola), std::string::npos) << e->messaggio;
  }
}

// The table's errors as the commands print them, every one, in language `l`.
std::string errori_stampati(const std::string& testo, lingua l) {
  dati_documenti d;
  std::vector<errore_dati_treno> altri;
  // Passing &altri collects the errors after the first; without it only the first would be
  // returned.
  std::optional<errore_dati_treno> e = leggi_documenti(testo, d, &altri);
  // A text without errors prints as an empty string.
  if (!e) return "";
  // The first error is put at the front, so the printed list follows the file's order.
  altri.insert(altri.begin(), *e);
  // rifiuto_dati ties the errors to the made-up path "t/M_R.toml", and testo_rifiuto prints them
  // in language l, one per line.
  return testo_rifiuto(rifiuto_dati(altri, "t/M_R.toml"), {}, l);
}

TEST(DatiDocumenti, TheErrorsSpeakTheAuthorsLanguageAndEnglishStaysAsItWas) {
  struct caso {
    const char* testo;
    const char* inglese;
    const char* italiano;
  };
  const caso casi[] = {
      {"[documenti]\nnumero = \"1\"\n", "t/M_R.toml:2:1: error: unknown key \"numero\" in [documenti]",
       "t/M_R.toml:2:1: errore: chiave sconosciuta \"numero\" in [documenti]"},
      {"[documenti]\nda = 3\n", "t/M_R.toml:2:6: error: \"da\" takes a text in double quotes",
       "t/M_R.toml:2:6: errore: \"da\" vuole un testo tra virgolette doppie"},
      {"[documenti]\nparagrafi = \"uno\"\n", "t/M_R.toml:2:13: error: \"paragrafi\" takes a list of texts [\"...\", ...]",
       "t/M_R.toml:2:13: errore: \"paragrafi\" vuole un elenco di testi [\"...\", ...]"},
      {"[documenti]\nautore = \"\xCE\xA9mega\"\n",
       "t/M_R.toml:2:10: error: \"autore\" holds a character the documents cannot print (they are Windows-1252 text)",
       "t/M_R.toml:2:10: errore: \"autore\" contiene un carattere che i documenti non possono stampare (sono testi "
       "Windows-1252)"},
      {"documenti = 3\n", "t/M_R.toml:1:13: error: \"documenti\" must be a table: write [documenti] on a line of its own",
       "t/M_R.toml:1:13: errore: \"documenti\" deve essere una tabella: scrivi [documenti] su una riga a sé"},
      {"[documenti]\nrighe = 3\n",
       "t/M_R.toml:2:9: error: \"righe\" takes rows, each written [[documenti.righe]] with its keys",
       "t/M_R.toml:2:9: errore: \"righe\" vuole delle righe, ciascuna scritta [[documenti.righe]] con le sue chiavi"},
      {"[documenti]\nrighe = [3]\n", "t/M_R.toml:2:10: error: a row of [documenti] is a table: write [[documenti.righe]]",
       "t/M_R.toml:2:10: errore: una riga di [documenti] è una tabella: scrivi [[documenti.righe]]"},
      {"[documenti]\n[[documenti.righe]]\nkm = \"1.000\"\n",
       "t/M_R.toml:2:1: error: a row of [documenti] needs \"posizione_m\", the line position of the row it fills",
       "t/M_R.toml:2:1: errore: a una riga di [documenti] manca \"posizione_m\", la progressiva della riga che "
       "completa"},
      // Every mistake at once, the rows' too, in the file's order.
      {"[documenti]\nda = 3\nnumero = \"1\"\n[[documenti.righe]]\nposizione_m = -50\nomessa = 1\nvelocita = 2\n",
       "t/M_R.toml:2:6: error: \"da\" takes a text in double quotes\n"
       "t/M_R.toml:3:1: error: unknown key \"numero\" in [documenti]\n"
       "t/M_R.toml:5:15: error: \"posizione_m\" takes a whole number of metres, 0 or more\n"
       "t/M_R.toml:6:10: error: \"omessa\" takes true or false\n"
       "t/M_R.toml:7:1: error: unknown key \"velocita\" in a row of [documenti]; a row takes posizione_m, localita, "
       "km, no_rs, rec and omessa",
       "t/M_R.toml:2:6: errore: \"da\" vuole un testo tra virgolette doppie\n"
       "t/M_R.toml:3:1: errore: chiave sconosciuta \"numero\" in [documenti]\n"
       "t/M_R.toml:5:15: errore: \"posizione_m\" vuole un numero intero di metri, da 0 in su\n"
       "t/M_R.toml:6:10: errore: \"omessa\" vuole true o false\n"
       "t/M_R.toml:7:1: errore: chiave sconosciuta \"velocita\" in una riga di [documenti]; una riga prende "
       "posizione_m, localita, km, no_rs, rec e omessa"},
  };
  // The English and the Italian text of each case must match in full, not just in part.
  for (const caso& c : casi) {
    EXPECT_EQ(errori_stampati(c.testo, lingua::en), c.inglese) << c.testo;
    EXPECT_EQ(errori_stampati(c.testo, lingua::it), c.italiano) << c.testo;
  }
}

TEST(DatiDocumenti, OtherTablesAreLeftAloneAndMissingKeysNamed) {
  dati_documenti d;
  // A file without [documenti] is not an error: the other tables are ignored and presente stays
  // false.
  ASSERT_FALSE(leggi_documenti("[prestazioni]\nmassa_t = 3\n[altro]\nx = 1\n", d));
  EXPECT_FALSE(d.presente);
  // presente turns true as soon as the table appears, even with only two keys.
  ASSERT_FALSE(leggi_documenti("[documenti]\nda = \"ALBA\"\nparagrafi = []\n", d));
  EXPECT_TRUE(d.presente);
  // chiavi_mancanti names each key the table leaves out: da and paragrafi are given, even as an
  // empty list, so they are not named, "a" is named once, and 13 are named in all.
  const std::vector<std::string> mancano = chiavi_mancanti(d);
  EXPECT_EQ(std::count(mancano.begin(), mancano.end(), "da"), 0);
  EXPECT_EQ(std::count(mancano.begin(), mancano.end(), "paragrafi"), 0);
  EXPECT_EQ(std::count(mancano.begin(), mancano.end(), "a"), 1);
  EXPECT_EQ(mancano.size(), 13u);
}

TEST(DatiDocumenti, TheWrittenTableReadsBackTheSame) {
  const dati_documenti d = documenti_predefiniti();
  // Round trip: the text written from the defaults must read back without error and be written
  // again byte for byte the same.
  const std::string testo = testo_documenti(d);
  dati_documenti letti;
  const std::optional<errore_dati_treno> e = leggi_documenti(testo, letti);
  // On failure e holds an error, so its line, column and message can be printed.
  ASSERT_FALSE(e) << e->riga << ":" << e->colonna << " " << e->messaggio;
  EXPECT_EQ(testo_documenti(letti), testo);
  EXPECT_EQ(letti.paragrafi, d.paragrafi);  // the accented letters back in Windows-1252
  ASSERT_EQ(letti.righe.size(), d.righe.size());
  // The row at index 5 keeps its localita text exactly as written.
  EXPECT_EQ(letti.righe[5].localita, std::optional<std::string>("CALE'/KALTIG"));
  // The defaults fill every key, so none is reported missing.
  EXPECT_TRUE(chiavi_mancanti(letti).empty());
}

}  // namespace
