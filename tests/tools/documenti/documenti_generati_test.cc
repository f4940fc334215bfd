// The crew documents of generated texts, row by row against the texts:
// stations with and without a stop or a time, names with and without "/",
// a line with one progressive and one whose second progressive jumps,
// slowdowns with and without prescription A.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "scenario/compilazione/comando_documenti.h"
#include "tools/aiuti_prova.h"

namespace {

// One station record of the train text. An absent `orario` is written as hour 0 and minute 0. The
// expected rows below give no row for Cima (no stop, no time) and a computed arrival for Seconda
// (a stop, no time).
struct stazione_testo {
  int posizione;
  int sosta;
  std::optional<std::pair<int, int>> orario;  // hours, minutes
  const char* nome;
};

// `tutto_il_treno` is written as the fourth field of the slowdown record, as 1 or 0. In both cases
// it matches the expected `prescrizione_a`: 2050 gives false and 5000 gives true.
struct rallentamento_testo {
  int posizione, velocita, lunghezza;
  bool tutto_il_treno;
};

// `progressive` holds up to three strings, one for each progressive line, and any left out is
// written as "0, 0, 0". `velocita` holds (position, speed) pairs.
struct testi_generati {
  std::vector<std::string> progressive;  // the three lines' values: "0, 20000, 1"
  std::vector<std::pair<int, int>> velocita;
  std::vector<stazione_testo> stazioni;
  std::vector<rallentamento_testo> rallentamenti;
};

// Builds a 12000 m line text with CRLF endings in which only the three progressive lines vary.
// Every other section is fixed: one flat gradient and no curves, stretches or boards.
std::string testo_linea(const testi_generati& t) {
  const char* quale[] = {"uno", "due", "tre"};
  std::string s = "[generale]\r\nlunghezza percorso,    12000\r\n";
  // Indexes beyond `t.progressive` fall back to "0, 0, 0", so a case can give one progressive or
  // two.
  for (size_t i = 0; i < 3; ++i) {
    s += std::string("progressiva chilometrica ") + quale[i] + ",    " +
         (i < t.progressive.size() ? t.progressive[i] : "0, 0, 0") + "\r\n";
  }
  s += "sfondo uno,    0\r\nsfondo due,    0\r\nsfondo tre,    1\r\n"
       "ripetizione segnali 4 codici,    0,    12000\r\n"
       "[curve]\r\n[pendenze]\r\npendenza,   0,    0\r\n[montagne]\r\n[cartelli]\r\n"
       "[indicazioni]\r\n[fine]\r\n";
  return s;
}

// Builds a train text with 3 cars, the clock at 7 58 0 and one adhesion record, then the speed,
// station and slowdown records of `t` in the order given.
std::string testo_treno(const testi_generati& t) {
  std::string s =
      "[generale]\r\nnumero vetture,    3\r\npercentuale massa frenata,    110\r\n"
      "sabbia,    200\r\norologio,    7  58  0\r\n[aderenze]\r\naderenza,       0,    60\r\n"
      "[vel_limite]\r\n";
  // `snprintf` cuts any formatted record at 199 bytes, so station names must keep their record
  // below that.
  char b[200];
  for (auto [p, v] : t.velocita) {
    std::snprintf(b, sizeof b, "velocita,    %d,    %d\r\n", p, v);
    s += b;
  }
  s += "[stazioni]\r\n";
  for (const stazione_testo& x : t.stazioni) {
    const int h = x.orario ? x.orario->first : 0, m = x.orario ? x.orario->second : 0;
    // After the position come fixed fields, then the stop, the hour and the minute; seconds are
    // always 0, and the name ends the record.
    std::snprintf(b, sizeof b,
                  "stazione,    %d, 12,  600,  0, 0, 0,  1,1,0,  2,1,1,    %d,   %d, %d, 0, %s\r\n",
                  x.posizione, x.sosta, h, m, x.nome);
    s += b;
  }
  s += "[rallentamenti]\r\n";
  for (const rallentamento_testo& r : t.rallentamenti) {
    std::snprintf(b, sizeof b, "rallentamento,    %d,    %d,  %d, %d,  1,  0\r\n", r.posizione,
                  r.velocita, r.lunghezza, r.tutto_il_treno ? 1 : 0);
    s += b;
  }
  s += "[segnali]\r\n[codici]\r\n[fine]\r\n";
  return s;
}

// The documents of `t`, or why they cannot be made.
std::optional<std::string> rifiuto_di(const testi_generati& t, documenti_scenario& d) {
  // No data file is written beside the two texts, which is why every case expects exactly one
  // warning about the blank head.
  prova::cartella_temporanea dir;
  richiesta_compilazione r;
  r.percorso_linea = dir.scrivi("Gen_linea.txt", testo_linea(t));
  r.percorso_treno = dir.scrivi("Gen_G1-.txt", testo_treno(t));
  compilazione_autore c;
  // The preparation and the run return false on success. These are EXPECTs, so the documents are
  // still built and returned when either fails.
  EXPECT_FALSE(prepara_compilazione(r, c));
  EXPECT_FALSE(esegui_compilazione(c, 0));
  EXPECT_EQ(c.m.numero_errore, 0);
  // Fills `d` and returns either an empty optional or the refusal message.
  return documenti_della_compilazione(c, d);
}

// Meant for cases that must succeed: a refusal fails the test and prints its message.
documenti_scenario documenti_di(const testi_generati& t) {
  documenti_scenario d;
  const std::optional<std::string> no = rifiuto_di(t, d);
  EXPECT_FALSE(no) << *no;
  return d;
}

// A card row as the texts give it; "*" stands for a passing time the run
// computes (checked only for its form).
struct riga_attesa {
  // Kilometres count down from the progressive in force. With "0, 20000, 1", position 4000 reads
  // 16.000. In the second case, from position 5000 the second progressive applies, so 6500 reads
  // 80000 - 1500 = 78.500. Speed changes get a "Km" row of their own and are the only rows with a
  // limit.
  const char *limite, *km, *localita, *arrivo, *passaggio, *partenza;
};

// Station names are split at "/" into `da`/`a` and the other language's `da_altra`/`a_altra`,
// which stay empty without a "/". `cippo` is the post before the slowdown. For example, 2050 m
// lies at km 17.950, so the post is 18; in the second case, 7050 m lies at 80000 - 2050 = 77950,
// so the post is 78.
struct rallentamento_atteso {
  const char *da, *a, *da_altra, *a_altra;
  int cippo, velocita, lunghezza;
  bool prescrizione_a;
};

struct caso {
  const char* titolo;
  testi_generati testi;
  std::vector<riga_attesa> righe;
  std::vector<rallentamento_atteso> rallentamenti;
};

TEST(DocumentiGenerati, EveryRowFollowsTheTexts) {
  const caso casi[] = {
      {"one progressive, stops and passes, names with and without /",
       {{"0,    20000,    1"},
        {{0, 60}, {1000, 100}, {6000, 80}},
        {{0, 1, std::pair{8, 0}, "Alba / Aube"},
         {4000, 30, std::pair{8, 5}, "Borgo"},
         {7000, 0, std::pair{8, 8}, "Erta/ Steil"},
         {8000, 0, std::nullopt, "Cima"},
         {10000, 0, std::pair{8, 12}, "Dora Baltea"}},
        {{2050, 60, 200, false}, {5000, 30, 100, true}}},
       {{"60", "20.000", "ALBA/AUBE", "", "", "08.00"},
        {"100", "19.000", "Km 19.000", "", "*", ""},
        {"", "16.000", "BORGO", "08.04+", "", "08.05"},
        {"80", "14.000", "Km 14.000", "", "*", ""},
        {"", "13.000", "ERTA/STEIL", "", "08.08", ""},
        {"", "10.000", "DORA BALTEA", "08.12", "", ""}},
       {{"ALBA", "BORGO", "AUBE", "", 18, 60, 200, false},
        {"BORGO", "ERTA", "", "STEIL", 15, 30, 100, true}}},
      {"a second progressive that jumps up, a stop without a time",
       {{"0,    30000,    0", "5000,    80000,    1"},
        {{0, 100}, {6500, 60}},
        {{0, 1, std::pair{9, 0}, "Prima"},
         {4000, 60, std::nullopt, "Seconda / Zweite"},
         {9000, 0, std::pair{9, 10}, "Terza"}},
        {{7050, 50, 300, false}}},
       {{"100", "30.000", "PRIMA", "", "", "09.00"},
        {"", "26.000", "SECONDA/ZWEITE", "*", "", ""},
        {"60", "78.500", "Km 78.500", "", "*", ""},
        {"", "76.000", "TERZA", "09.10", "", ""}},
       {{"SECONDA", "TERZA", "ZWEITE", "", 78, 50, 300, false}}},
  };
  for (const caso& c : casi) {
    SCOPED_TRACE(c.titolo);
    const documenti_scenario d = documenti_di(c.testi);
    // ASSERT ends the whole test on a count mismatch, before the rows are indexed.
    ASSERT_EQ(d.scheda.righe.size(), c.righe.size());
    for (size_t i = 0; i < c.righe.size(); ++i) {
      const riga_scheda& r = d.scheda.righe[i];
      const riga_attesa& e = c.righe[i];
      SCOPED_TRACE("row " + std::to_string(i + 1));
      EXPECT_EQ(r.velocita_limite, e.limite);
      EXPECT_EQ(r.progressiva, e.km);
      EXPECT_EQ(r.localita, e.localita);
      // A "*" cell only needs a time of the form "08.04" or "08.04+": at least five characters
      // with a dot third.
      auto controlla = [](const std::string& cella, const char* attesa) {
        if (std::string(attesa) == "*") {
          EXPECT_TRUE(cella.size() >= 5 && cella[2] == '.') << cella;
        } else {
          EXPECT_EQ(cella, attesa);
        }
      };
      controlla(r.arrivo, e.arrivo);
      controlla(r.passaggio, e.passaggio);
      controlla(r.partenza, e.partenza);
    }
    // The slowdowns of the order come in the order of the train text.
    ASSERT_EQ(d.ordine.rallentamenti.size(), c.rallentamenti.size());
    for (size_t i = 0; i < c.rallentamenti.size(); ++i) {
      const voce_rallentamento& r = d.ordine.rallentamenti[i];
      const rallentamento_atteso& e = c.rallentamenti[i];
      SCOPED_TRACE("slowdown " + std::to_string(i + 1));
      EXPECT_EQ(r.da, e.da);
      EXPECT_EQ(r.a, e.a);
      EXPECT_EQ(r.da_altra_lingua, e.da_altra);
      EXPECT_EQ(r.a_altra_lingua, e.a_altra);
      EXPECT_EQ(r.cippo, e.cippo);
      EXPECT_EQ(r.velocita, e.velocita);
      EXPECT_EQ(r.lunghezza, e.lunghezza);
      EXPECT_EQ(r.prescrizione_a, e.prescrizione_a);
    }
    // Without a data file the head is blank, and said so once.
    EXPECT_EQ(d.avvisi.size(), 1u);
    EXPECT_EQ(impagina_scheda(d.scheda).size(), 48u);  // 47 lines and the end marker
  }
}

TEST(DocumentiGenerati, MoreRowsOrSlowdownsThanTheDocumentsHoldIsAnError) {
  // Two stations with times, at 0 and 11000 m. Speed records are added below.
  testi_generati molte{{"0,    20000,    1"},
                       {},
                       {{0, 1, std::pair{8, 0}, "Alba"}, {11000, 0, std::pair{8, 20}, "Borgo"}},
                       {}};
  // 60 and 80 km/h in turn every 500 m: 21 changes between the two stations.
  for (int p = 0; p <= 10500; p += 500) molte.velocita.push_back({p, p % 1000 ? 80 : 60});
  documenti_scenario d;
  EXPECT_EQ(rifiuto_di(molte, d),
            "scenario documents: the card has room for 21 rows; the texts give 23 (stations with a "
            "time or a stop, and changes of the speed limit)");
  molte.velocita.resize(19);  // 18 changes and two stations: 20 rows fit
  EXPECT_EQ(rifiuto_di(molte, d), std::nullopt);
  EXPECT_EQ(d.scheda.righe.size(), 20u);

  testi_generati rallentamenti{{"0,    20000,    1"},
                               {{0, 100}},
                               {{0, 1, std::pair{8, 0}, "Alba"}, {11000, 0, std::pair{8, 20}, "Borgo"}},
                               {}};
  // This adds positions 1300, 2400, …, 10100, which is (10100 - 1300) / 1100 + 1 = 9 slowdowns,
  // one more than the order holds.
  for (int p = 1300; p <= 10100; p += 1100) rallentamenti.rallentamenti.push_back({p, 60, 100, false});
  EXPECT_EQ(rifiuto_di(rallentamenti, d),
            "scenario documents: the slowdown order has room for 8 slowdowns; the train text gives 9");
}

// Names are uppercased, spaces around "/" are dropped and outer spaces are trimmed, but inner
// double spaces are kept.
TEST(DocumentiGenerati, NamesTimesAndPostsAsTheCardPrintsThem) {
  struct nome {
    const char *testo, *stampato;
  };
  const nome nomi[] = {
      {"Pradella / Pradl", "PRADELLA/PRADL"},
      {"Cal\xE9/ Kaltig", "CAL\xC9/KALTIG"},
      {"  Bivio  Ganzena ", "BIVIO  GANZENA"},
      {"\x9A\x9C\x9E\xFF\xF7", "\x8A\x8C\x8E\x9F\xF7"},
  };
  for (const nome& n : nomi) EXPECT_EQ(nome_in_scheda(n.testo), n.stampato) << n.testo;
  struct ora {
    double secondi;
    const char* stampata;
  };
  // Times round to the nearest half minute, and "+" marks the half. 45780 s is 12:43:00. 45795 s
  // is 12:43:15, which shows "12.43+". 45825 s is 12:43:45, which already shows "12.44".
  const ora ore[] = {{45780, "12.43"}, {45794.9, "12.43"}, {45795, "12.43+"},
                     {45824.9, "12.43+"}, {45825, "12.44"}, {8 * 3600 + 5 * 60, "08.05"}};
  for (const ora& o : ore) EXPECT_EQ(ora_scheda(o.secondi), o.stampata) << o.secondi;
  // Counting down, the post passed before a point is the kilometre above it.
  EXPECT_EQ(cippo_prima(145800), 146);
  EXPECT_EQ(cippo_prima(132200), 133);
  // A point exactly on a kilometre gives that kilometre, not the one above.
  EXPECT_EQ(cippo_prima(146000), 146);
  EXPECT_EQ(cippo_prima(1), 1);
}

}  // namespace
