// Every error in one run: after the compile's first error, the record that
// caused it is set aside and the texts are compiled again, so that the
// author sees each independent error at once, in both texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/diagnostica.h"
#include "scenario/comandi/comandi.h"
#include "scenario/compilazione/errori_successivi.h"
#include "tools/aiuti_prova.h"
#include "tools/json_prova.h"

namespace {

using prova::modifiche;

struct testi {
  prova::cartella_temporanea t;
  std::string linea, treno;
  testi(const modifiche& l, const modifiche& tr) {
    linea = t.scrivi("Morsalo_Torvia_linea.txt", prova::modificato(prova::testo_linea_incorporato(), l));
    treno = t.scrivi("Morsalo_Torvia_R20417-.txt", prova::modificato(prova::testo_treno_incorporato(), tr));
  }
  prova::uscita esegui(std::vector<std::string> opzioni = {}) const {
    std::vector<std::string> a = {linea, treno};
    a.insert(a.end(), opzioni.begin(), opzioni.end());
    return prova::esegui(comando_check, a);
  }
};

// Three stations off the 50 m step in the train text: the first is the
// compile's own error, and the next two each say how they were found.
TEST(ErroriSuccessivi, ThreeIndependentErrorsInOneTextAreAllReported) {
  testi d({}, {{"stazione,    7800,", "stazione,    7810,"},
               {"stazione,   31300,", "stazione,   31320,"},
               {"stazione,   46000,", "stazione,   46010,"}});
  const prova::uscita u = d.esegui();
  EXPECT_EQ(u.stato, 1);
  const std::string atteso =
      "{T}:22:14: error 8 at 7810 m: a station position is not a multiple of 50\n"
      "stazione,    7810, 24,  200,  0, 0, 0,  0,0,0,  3,1,1,   30,  12,49, 0, Pradella / Pradl\n"
      "             ^\n"
      "note: write 7800 or 7850, the nearest multiples of 50\n"
      "{T}:27:13: error 8 at 31320 m: a station position is not a multiple of 50\n"
      "stazione,   31320, 12,  700,  0, 0, 0,  1,1,0,  4,1,1,   30,  13,10, 0, Pianoldo / Planold\n"
      "            ^\n"
      "note: write 31300 or 31350, the nearest multiples of 50\n"
      "note: found with the record of the error before it set aside\n";
  const std::string err = prova::sostituisci(u.err, d.treno, "{T}");
  EXPECT_NE(err.find(atteso), std::string::npos) << err;
  EXPECT_NE(err.find("{T}:29:13: error 8 at 46010 m"), std::string::npos) << err;
  EXPECT_NE(err.find("note: found with the records of the errors before it set aside"), std::string::npos) << err;

  const auto j = prova::leggi_json(d.esegui({"--json"}).out);
  ASSERT_TRUE(j.has_value());
  EXPECT_EQ((*j)["numero_errore"], 8);
  EXPECT_EQ((*j)["line"], 22);
  ASSERT_EQ((*j)["errors"].size(), 2u) << j->dump();
  EXPECT_EQ((*j)["errors"][0]["numero_errore"], 8);
  EXPECT_EQ((*j)["errors"][0]["posizione_errore"], 31320);
  EXPECT_EQ((*j)["errors"][0]["line"], 27);
  EXPECT_EQ((*j)["errors"][1]["line"], 29);
  EXPECT_EQ((*j)["errors"][1]["notes"].back()["message"], "found with the records of the errors before it set aside");
}

// An error in the line text no longer hides the train text's.
TEST(ErroriSuccessivi, AnErrorInEachTextGivesBoth) {
  testi d({{"pendenza,  16600,   -4", "pendenza,  16600,   -4x"}}, {{"stazione,    7800,", "stazione,    7810,"}});
  const prova::uscita u = d.esegui();
  EXPECT_EQ(u.stato, 1);
  EXPECT_NE(u.err.find(d.linea + ":32:21: error 25"), std::string::npos) << u.err;
  EXPECT_NE(u.err.find(d.treno + ":22:14: error 8 at 7810 m"), std::string::npos) << u.err;
  // The texts without an error give no list of errors to follow.
  testi buoni({}, {});
  const auto j = prova::leggi_json(buoni.esegui({"--json"}).out);
  ASSERT_TRUE(j.has_value());
  EXPECT_TRUE((*j)["errors"].empty());
}

// The first compile stops at the line text's error and never reads the train
// text; what the compiles after it read is checked too: a misspelt keyword
// and a rounded speed in the train text, and a warning past the stop in the
// line text, each once.
TEST(ErroriSuccessivi, WhatOnlyTheLaterCompilesReadIsCheckedToo) {
  testi d({{"pendenza,  16600,   -4", "pendenza,  16600,   -4x"}, {"pendenza,  31700,   -1", "pendenza,  31700,   200"}},
          {{"aderenza,   16500", "aderenz,   16500"}, {"velocita,   16550,   120", "velocita,   16550,   122"}});
  const prova::uscita u = d.esegui();
  EXPECT_EQ(u.stato, 1);
  auto volte = [&](const std::string& s) {
    size_t n = 0;
    for (size_t i = u.err.find(s); i != std::string::npos; i = u.err.find(s, i + 1)) ++n;
    return n;
  };
  EXPECT_EQ(volte(d.linea + ":32:21: error 25"), 1u) << u.err;
  EXPECT_EQ(volte(d.linea + ":34:21: warning: \"200\""), 1u) << u.err;
  EXPECT_EQ(volte(d.treno + ":8:1: error: \"aderenz\" is no keyword"), 1u) << u.err;
  EXPECT_EQ(volte(d.treno + ":13:22: warning: \"122\""), 1u) << u.err;
  // Each with the line as written.
  EXPECT_NE(u.err.find("aderenz,   16500,    70\n^\n"), std::string::npos) << u.err;
}

// Setting a record aside blanks its fields to the end of its last line and
// nothing else: every other byte, and every line end of any kind, stays
// where it was.
TEST(ErroriSuccessivi, ARecordSetAsideKeepsEveryOtherPlace) {
  auto record = [](int32_t riga, int32_t colonna, int32_t riga_fine, int32_t colonna_fine, std::string ultimo) {
    record_letto r;
    r.chiave.luogo = {testo_treno, riga, colonna};
    r.chiave.testo = "velocita";
    campo_letto v;
    v.luogo = {testo_treno, riga_fine, colonna_fine};
    v.testo = std::move(ultimo);
    r.valori.push_back(v);
    return r;
  };
  struct caso {
    std::string testo;
    record_letto r;
    std::string atteso;
  };
  const std::vector<caso> casi = {
      {"a\r\nvelocita, 100, 80\r\nb", record(2, 1, 2, 16, "80"), "a\r\n                 \r\nb"},
      {"a\nvelocita, 100,\n 80, x\n", record(2, 1, 3, 2, "80"), "a\n              \n      \n"},
      // A record that failed part way: the rest of its line goes with it.
      {"a\r\nvelocita, 1x, 80\r\nb", record(2, 1, 2, 11, "1x"), "a\r\n                \r\nb"},
      {"a\rvelocita, 1\rb", record(2, 1, 2, 11, "1"), "a\r           \rb"},
      // No place: nothing is set aside.
      {"velocita, 1", record(0, 0, 0, 0, "1"), "velocita, 1"},
  };
  for (const caso& c : casi) {
    EXPECT_EQ(senza_record(c.testo, c.r), c.atteso) << c.testo;
    EXPECT_EQ(senza_record(c.testo, c.r).size(), c.testo.size());
  }
}

}  // namespace
