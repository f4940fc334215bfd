// The table [documenti] of the train data file: what it reads, the errors at
// their line and column, and the text init writes reading back the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "scenario/documenti/dati_documenti.h"
#include "scenario/documenti/documenti_predefiniti.h"

namespace {

TEST(DatiDocumenti, ErrorsStandAtTheirLineAndColumn) {
  struct caso {
    const char* testo;
    int riga, colonna;
    const char* parola;  // a part of the message
  };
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
    const std::optional<errore_dati_treno> e = leggi_documenti(c.testo, d);
    ASSERT_TRUE(e) << c.testo;
    EXPECT_EQ(e->riga, c.riga) << c.testo;
    EXPECT_EQ(e->colonna, c.colonna) << c.testo;
    EXPECT_NE(e->messaggio.find(c.parola), std::string::npos) << e->messaggio;
  }
}

TEST(DatiDocumenti, OtherTablesAreLeftAloneAndMissingKeysNamed) {
  dati_documenti d;
  ASSERT_FALSE(leggi_documenti("[prestazioni]\nmassa_t = 3\n[altro]\nx = 1\n", d));
  EXPECT_FALSE(d.presente);
  ASSERT_FALSE(leggi_documenti("[documenti]\nda = \"ALBA\"\nparagrafi = []\n", d));
  EXPECT_TRUE(d.presente);
  const std::vector<std::string> mancano = chiavi_mancanti(d);
  EXPECT_EQ(std::count(mancano.begin(), mancano.end(), "da"), 0);
  EXPECT_EQ(std::count(mancano.begin(), mancano.end(), "paragrafi"), 0);
  EXPECT_EQ(std::count(mancano.begin(), mancano.end(), "a"), 1);
  EXPECT_EQ(mancano.size(), 13u);
}

TEST(DatiDocumenti, TheWrittenTableReadsBackTheSame) {
  const dati_documenti d = documenti_predefiniti();
  const std::string testo = testo_documenti(d);
  dati_documenti letti;
  const std::optional<errore_dati_treno> e = leggi_documenti(testo, letti);
  ASSERT_FALSE(e) << e->riga << ":" << e->colonna << " " << e->messaggio;
  EXPECT_EQ(testo_documenti(letti), testo);
  EXPECT_EQ(letti.paragrafi, d.paragrafi);  // the accented letters back in Windows-1252
  ASSERT_EQ(letti.righe.size(), d.righe.size());
  EXPECT_EQ(letti.righe[5].localita, std::optional<std::string>("CALE'/KALTIG"));
  EXPECT_TRUE(chiavi_mancanti(letti).empty());
}

}  // namespace
