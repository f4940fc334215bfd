// A place along the line in words: the position written, or only its cell,
// by the rule of what stands there.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "formato/codifiche.h"
#include "model/modello.h"
#include "scenario/base/parole_autore.h"

namespace {

// A place is named by what is known of it: the position written, or only
// its cell; every rule, halves at a cell's edges, cells 0 and 1, and
// positions below 0.
TEST(Codifiche, NameOfAPlace) {
  const struct {
    int64_t p;
    int32_t regola;
    const char* nome;
  } scritti[] = {
      {7000, regola_oggetto, "at 7000 m (cell 141, which takes 6976 to 7024 m)"},
      {16000, regola_oggetto, "at 16000 m (cell 321, which takes 15976 to 16024 m)"},
      {25, regola_oggetto, "at 25 m (cell 2, which takes 25 to 75 m)"},     // 1.5 -> 2
      {75, regola_oggetto, "at 75 m (cell 2, which takes 25 to 75 m)"},     // 2.5 -> 2
      {125, regola_oggetto, "at 125 m (cell 4, which takes 125 to 175 m)"}, // 3.5 -> 4
      {0, regola_oggetto, "at 0 m (cell 1, which takes -24 to 24 m)"},
      {-25, regola_oggetto, "at -25 m (cell 0, which takes -75 to -25 m)"}, // 0.5 -> 0
      {-75, regola_oggetto, "at -75 m (cell 0, which takes -75 to -25 m)"}, // -0.5 -> 0
      {-76, regola_oggetto, "at -76 m (cell -1, which takes -124 to -76 m)"},
      {25, regola_tratto, "at 25 m (cell 0, which takes -25 to 25 m)"},     // 0.5 -> 0
      {26, regola_tratto, "at 26 m (cell 1, which takes 26 to 74 m)"},
      {-25, regola_tratto, "at -25 m (cell 0, which takes -25 to 25 m)"},
      {7200, regola_fine, "end at 7200 m (cell 143, which takes an end at 7176 to 7224 m)"},
      {125, regola_fine, "end at 125 m (cell 2, which takes an end at 125 to 175 m)"},  // 1.5 -> 2
      {75, regola_fine, "end at 75 m (cell 0, which takes an end at 25 to 75 m)"},      // 0.5 -> 0
  };
  for (const auto& x : scritti) {
    EXPECT_EQ(nome_del_luogo(luogo_scritto(x.p, x.regola)), x.nome);
    const auto q = static_cast<int32_t>(x.p);
    const int32_t k = x.regola == regola_oggetto  ? cella_oggetto(q)
                      : x.regola == regola_tratto ? cella_tratto(q)
                                                  : cella_fine(q);
    EXPECT_EQ(luogo_scritto(x.p, x.regola).cella, k) << x.nome;
  }
  const struct {
    int64_t k;
    std::optional<int32_t> regola;
    bool riportato;
    const char* nome;
  } celle[] = {
      {321, regola_oggetto, false, "cell 321, which takes 15976 to 16024 m"},
      {321, regola_oggetto, true, "cell 321, reported as 16050 m, takes 15976 to 16024 m of the text"},
      {143, regola_fine, true, "cell 143, reported as 7150 m, takes an end at 7176 to 7224 m of the text"},
      {0, regola_tratto, false, "cell 0, which takes -25 to 25 m"},
      {1, regola_tratto, true, "cell 1, reported as 50 m, takes 26 to 74 m of the text"},
      {200, std::nullopt, true, "cell 200, reported as 10000 m"},
      {11, std::nullopt, false, "cell 11"},
  };
  // A position its rule puts in another cell than the one named stands apart.
  EXPECT_EQ(nome_del_luogo({522, regola_fine, 25900, false}),
            "at 25900 m; cell 522, which takes an end at 26125 to 26175 m");
  for (const auto& x : celle) EXPECT_EQ(nome_del_luogo(luogo_della_cella(x.k, x.regola, x.riportato)), x.nome);
  // The whole-number rule is the compile's for every position it reads, and
  // names a cell for those it cannot.
  for (int32_t p = -1000; p <= 1000; ++p) {
    EXPECT_EQ(cella_della_regola(p, regola_oggetto), cella_oggetto(p)) << p;
    EXPECT_EQ(cella_della_regola(p, regola_tratto), cella_tratto(p)) << p;
    EXPECT_EQ(cella_della_regola(p, regola_fine), cella_fine(p)) << p;
  }
  EXPECT_EQ(cella_della_regola(int64_t{INT32_MAX} * 50 + 25, regola_tratto), int64_t{INT32_MAX} + 1);
  EXPECT_EQ(regola_del_tipo(fermata), regola_fine);
  EXPECT_EQ(regola_del_tipo(abbattimento_zero), regola_tratto);
  EXPECT_EQ(regola_del_tipo(avviso_rallentamento), regola_oggetto);
  EXPECT_FALSE(regola_del_tipo(riempimento_montagna).has_value());
}

}  // namespace
