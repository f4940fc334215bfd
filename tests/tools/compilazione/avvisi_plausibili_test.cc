// Warnings for texts that compile as written and yet cannot be meant: the
// edges of each rule, by the kinds of warning an edit of the built-in texts
// gives and the place and arguments of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scenario/compilazione/avvisi_plausibili.h"
#include "scenario/compilazione/compilazione_autore.h"
#include "tools/aiuti_prova.h"

namespace {

using prova::modifiche;

std::vector<messaggio_avviso> avvisi(const modifiche& linea, const modifiche& treno) {
  prova::cartella_temporanea dir;
  richiesta_compilazione r;
  r.percorso_linea =
      dir.scrivi("Morsalo_Torvia_linea.txt", prova::modificato(prova::testo_linea_incorporato(), linea));
  r.percorso_treno =
      dir.scrivi("Morsalo_Torvia_R20417-.txt", prova::modificato(prova::testo_treno_incorporato(), treno));
  compilazione_autore a;
  EXPECT_FALSE(prepara_compilazione(r, a));
  (void)esegui_compilazione(a, 1);
  return a.avvisi;
}

// "code@LINE:COLUMN" of each warning, in the order given.
std::vector<std::string> codici(const std::vector<messaggio_avviso>& v) {
  std::vector<std::string> s;
  for (const messaggio_avviso& a : v) {
    s.push_back(std::string(a.genere->codice) + "@" + std::to_string(a.luogo.riga) + ":" +
                std::to_string(a.luogo.colonna));
  }
  std::sort(s.begin(), s.end());
  return s;
}

struct caso {
  const char* nome;
  modifiche linea, treno;
  std::vector<std::string> attesi;  // sorted
};

TEST(AvvisiPlausibili, TheEdgesOfEachRule) {
  const std::vector<caso> casi = {
      // A slowdown against the limit in force at its start cell.
      {"slowdown just below the limit", {}, {{"rallentamento,    4500,    40", "rallentamento,    4500,    145"}}, {}},
      {"slowdown at the limit", {}, {{"rallentamento,    4500,    40", "rallentamento,    4500,    150"}},
       {"slowdown_not_below_limit@33:28"}},
      // The limit drops to 100 at the slowdown's own position: 100 is in force there.
      {"a limit that changes where the slowdown starts", {},
       {{"velocita,   16550,   120", "velocita,   4500,   100\r\nvelocita,   16550,   120"},
        {"rallentamento,    4500,    40", "rallentamento,    4500,    120"}},
       {"slowdown_not_below_limit@34:28"}},
      // A limit of 0 between the first station and the last.
      {"zero before the first record", {}, {{"velocita,       0,    30", "velocita,       100,    30"}},
       {"speed_limit_zero@10:17"}},
      {"zero set by a record", {}, {{"velocita,   16550,   120", "velocita,   16550,   0"}},
       {"speed_limit_zero@13:22"}},
      {"zero from the last station on", {}, {{"velocita,   52950,    75", "velocita,   55500,    0"}}, {}},
      {"zero beyond the last station", {}, {{"velocita,   52950,    75", "velocita,   56000,    0"}}, {}},
      {"no speed limit at all", {},
       {{"velocita,       0,    30", ""}, {"velocita,     700,   100", ""}, {"velocita,    1400,   150", ""},
        {"velocita,   16550,   120", ""}, {"velocita,   18500,   150", ""}, {"velocita,   31800,   135", ""},
        {"velocita,   39150,   120", ""}, {"velocita,   41750,   135", ""}, {"velocita,   52950,    75", ""}},
       {"speed_limit_zero@20:17"}},
      // Speeds no train runs, and a position and a speed the wrong way round.
      {"a limit of 400", {}, {{"velocita,     700,   100", "velocita,     700,   400"}}, {}},
      {"a limit of 405", {}, {{"velocita,     700,   100", "velocita,     700,   405"}}, {"speed_above_400@11:22"}},
      {"a slowdown of 401", {}, {{"rallentamento,    4500,    40", "rallentamento,    4500,    401"}},
       {"speed_above_400@33:28"}},
      {"swapped at 99 m", {}, {{"rallentamento,    4500,    40,  100, 0,  1", "rallentamento,    99,    1000,  100, 0,  0"}},
       {"position_and_speed_swapped@33:19"}},
      {"100 m is a position", {},
       {{"rallentamento,    4500,    40,  100, 0,  1", "rallentamento,    100,    1000,  100, 0,  0"}},
       {"speed_above_400@33:27"}},
      // The limit of 0 before it is part of the same mistake.
      {"a swapped speed limit", {}, {{"velocita,       0,    30", "velocita,       30,    1000"}},
       {"position_and_speed_swapped@10:17"}},
      // A curve's side letter.
      {"l for left", {{"curvas3,  1700", "curval3,  1700"}}, {}, {"curve_side_not_s_or_d@14:1"}},
      {"no side letter", {{"curvas3,  1700", "Curva3,  1700"}}, {}, {"curve_side_not_s_or_d@14:1"}},
      {"d after a blank", {{"curvas3,  1700", "curva d3,  1700"}}, {}, {}},
      {"an s elsewhere is told once", {{"curvas3,  1700", "curvals3,  1700"}}, {}, {"curve_side_by_letter@14:1"}},
      // A line's values against its record's.
      {"one value too many", {}, {{"3,0,0, 0\r\nsegnale,    7100", "3,0,0, 0, 7\r\nsegnale,    7100"}},
       {"value_count_differs@37:54"}},
      {"a trailing comma is no value", {}, {{"3,0,0, 0\r\nsegnale,    7100", "3,0,0, 0,\r\nsegnale,    7100"}}, {}},
      {"a comment after the values", {},
       {{"3,0,0, 0\r\nsegnale,    7100", "3,0,0, 0, -- home\r\nsegnale,    7100"}}, {}},
      {"the line length's text is told once", {{"lunghezza percorso,    62000", "lunghezza percorso,    62000 m"}}, {},
       {"line_length_with_text@2:30"}},
      {"a station's name cut at a comma is not counted: it is an error of its own", {},
       {{"MORSALO / MORSK", "MORSALO, MORSK"}}, {"text_cut_at_comma@20:82"}},
      {"a gradient with three values", {{"pendenza,  16600,   -4", "pendenza,  16600,   -4, 5"}}, {},
       {"value_count_differs@32:25"}},
  };
  for (const caso& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(codici(avvisi(c.linea, c.treno)), c.attesi);
  }
}

// A line with one value too few takes the next line's first field: the
// warning stands at the record that ran out, its note where the value came
// from, and the error the compile recorded there stays.
TEST(AvvisiPlausibili, TooFewValuesAreToldAtTheirRecord) {
  const std::vector<messaggio_avviso> v =
      avvisi({}, {{"segnale,    5500,   1, 5, 0,  0, 0,    0,  3,0,0, 0", "segnale,    5500,   1, 5, 0,  0, 0,    0,  3,0,0"}});
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].genere, &avviso_numero_valori);
  EXPECT_EQ(v[0].luogo.riga, 37);
  EXPECT_EQ(v[0].campo, "segnale");
  EXPECT_EQ(*argomento_di(v[0].valori, "scritti"), "10");
  ASSERT_EQ(v[0].note.size(), 1u);
  EXPECT_EQ(v[0].note[0].luogo.riga, 38);
  EXPECT_EQ(v[0].note[0].luogo.colonna, 1);
}

// A curve's quick fixes: the side the compile took first, then the other.
TEST(AvvisiPlausibili, ACurveSideOffersBothKeywords) {
  const std::vector<messaggio_avviso> v = avvisi({{"curvas3,  1700", "curval3,  1700"}}, {});
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].sostituzioni, (std::vector<std::string>{"curvad3", "curvas3"}));
  EXPECT_EQ(*argomento_di(v[0].valori, "lettera"), "l");
}

}  // namespace
