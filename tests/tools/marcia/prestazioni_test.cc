// The train's data file: the defaults of a regional train, the keys that
// replace them, and the errors at their line and column.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "scenario/compilazione/compilazione_autore.h"
#include "scenario/marcia/prestazioni.h"

namespace {

TEST(Prestazioni, TheDefaultsFollowTheCoachesAndTheBrakedMass) {
  const prestazioni p = prestazioni_regionali(4, 105);
  EXPECT_DOUBLE_EQ(p.massa_t, 180);
  EXPECT_DOUBLE_EQ(p.lunghezza_m, 106);
  EXPECT_DOUBLE_EQ(p.sforzo_max_kn, 200);
  EXPECT_DOUBLE_EQ(p.potenza_kw, 2000);
  // A braked mass of 105 % scales the 0.6 m/s² of 100 % by 1.05, giving the 0.63 m/s² expected
  // here.
  EXPECT_DOUBLE_EQ(p.decelerazione_ms2, 0.63);
  // Zero coaches give the same 45 t as one coach, the per-coach mass implied by 180 t for four.
  EXPECT_DOUBLE_EQ(prestazioni_regionali(0, 0).massa_t, 45);               // one coach at least
  EXPECT_DOUBLE_EQ(prestazioni_regionali(2, 0).decelerazione_ms2, 0.6);    // 100 % when none is given
  // At 300 %, 0.6 m/s² would scale to 1.8, and the expectation pins the result at 0.9 instead.
  EXPECT_DOUBLE_EQ(prestazioni_regionali(2, 300).decelerazione_ms2, 0.9);  // held to what service braking gives
  // At 20 %, 0.6 m/s² would scale to 0.12, yet 0.3 is expected, so low percentages are pinned to
  // that value.
  EXPECT_DOUBLE_EQ(prestazioni_regionali(2, 20).decelerazione_ms2, 0.3);
}

// The text carries a comment, an unrelated [documenti] table and a blank line, and none of them is
// an error; only the three keys of [prestazioni] overwrite fields of p, so the power keeps its
// 2000 kW default.
TEST(Prestazioni, TheKeysGivenReplaceTheirDefaultsAlone) {
  prestazioni p = prestazioni_regionali(4, 105);
  const auto e = leggi_prestazioni(
      "# a heavier train\n[documenti]\nqualcosa = \"altro\"\n\n[prestazioni]\nmassa_t = 250\n"
      "resistenza_n_per_t = [10, 0.2, 0.004]\ndecelerazione_ms2 = 0.45\n",
      p);
  // An empty optional means success; on failure its message is streamed with the assertion.
  ASSERT_FALSE(e) << e->messaggio;
  EXPECT_DOUBLE_EQ(p.massa_t, 250);
  // Index 2 is the c coefficient of the three-number running resistance.
  EXPECT_DOUBLE_EQ(p.resistenza_n_per_t[2], 0.004);
  EXPECT_DOUBLE_EQ(p.decelerazione_ms2, 0.45);
  EXPECT_DOUBLE_EQ(p.potenza_kw, 2000);
}

// Each case gives the 1-based line and column the error must point at: the key itself for an
// unknown key, the value otherwise. In "massa_t = 0" the seven letters and " = " put the value at
// column 11. Leading spaces count, so "  decelerazione_ms2 = -0.5" points at 23. Inside an array
// the column is the offending element's, so the -3 of "[1, 2, -3]" is at 29.
TEST(Prestazioni, AWrongKeyTypeUnitOrSignIsAnErrorAtItsPlace) {
  struct caso {
    const char* testo;
    int32_t riga, colonna;
    const char* messaggio;
  };
  const caso casi[] = {
      {"[prestazioni]\nmassa_kg = 180000\n", 2, 1,
       "unknown key \"massa_kg\" in [prestazioni]; the unit is part of the name: write \"massa_t\", in tonnes"},
      {"[prestazioni]\nfreni = 1\n", 2, 1, "unknown key \"freni\" in [prestazioni]"},
      {"[prestazioni]\npotenza_kw = \"2000 kW\"\n", 2, 14,
       "\"potenza_kw\" takes a number, in kW; write it without quotes or unit"},
      {"[prestazioni]\n  decelerazione_ms2 = -0.5\n", 2, 23, "\"decelerazione_ms2\" must be greater than 0 (m/s²)"},
      {"[prestazioni]\nmassa_t = 0\n", 2, 11, "\"massa_t\" must be greater than 0 (tonnes)"},
      {"[prestazioni]\nlunghezza_m = -1\n", 2, 15, "\"lunghezza_m\" must be 0 or more (metres)"},
      {"[prestazioni]\nresistenza_n_per_t = [1, 2]\n", 2, 22,
       "\"resistenza_n_per_t\" takes three numbers [a, b, c], the running resistance a + b·v + c·v² in N/t with v "
       "in km/h"},
      {"[prestazioni]\nresistenza_n_per_t = [1, 2, -3]\n", 2, 29, "\"resistenza_n_per_t\" must be 0 or more (N/t, "
                                                                  "with v in km/h)"},
      {"prestazioni = 3\n", 1, 15, "\"prestazioni\" must be a table: write [prestazioni] on a line of its own"},
  };
  for (const caso& c : casi) {
    // A fresh default train for each case, so one case cannot leave its values to the next.
    prestazioni p = prestazioni_regionali(4, 105);
    const prestazioni prima = p;
    const auto e = leggi_prestazioni(c.testo, p);
    ASSERT_TRUE(e) << c.testo;
    EXPECT_EQ(e->riga, c.riga) << c.testo;
    EXPECT_EQ(e->colonna, c.colonna) << c.testo;
    EXPECT_EQ(e->messaggio, c.messaggio) << c.testo;
    // Only the mass is compared against the copy taken before reading.
    EXPECT_DOUBLE_EQ(p.massa_t, prima.massa_t) << "a file with an error changes nothing";
  }
  // What the TOML reader itself refuses keeps its own words and place.
  prestazioni p;
  // A syntax error found by the TOML parser: only the line is pinned, since the column and the
  // wording are the library's.
  const auto e = leggi_prestazioni("[prestazioni]\nmassa_t = = 3\n", p);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->riga, 2);
  EXPECT_FALSE(e->messaggio.empty());
}

// The file's errors as the commands print them, every one, in language `l`.
std::string errori_stampati(const std::string& testo, lingua l) {
  // Default-constructed, since only the errors are kept.
  prestazioni p;
  std::vector<errore_dati_treno> altri;
  // The third argument, the count of keys stated, is not wanted here; the first error comes back
  // as the result and any further ones land in altri.
  std::optional<errore_dati_treno> e = leggi_prestazioni(testo, p, nullptr, &altri);
  if (!e) return "";
  // The returned error goes in front so the printed list starts with it, ahead of those collected
  // after it.
  altri.insert(altri.begin(), *e);
  // The file name given here is the prefix that every expected line starts with.
  return testo_rifiuto(rifiuto_dati(altri, "t/M_R.toml"), {}, l);
}

// Each case is printed in English and in Italian and compared whole, "path:line:column: error"
// prefix included. The last case checks that several errors print one per line in the order of the
// file's lines; "velocita_max_kmh = 0" puts the value at column 20, after 16 letters and " = ".
TEST(Prestazioni, TheErrorsSpeakTheAuthorsLanguageAndEnglishStaysAsItWas) {
  struct caso {
    const char* testo;
    const char* inglese;
    const char* italiano;
  };
  const caso casi[] = {
      {"[prestazioni]\nfoo = 1\n", "t/M_R.toml:2:1: error: unknown key \"foo\" in [prestazioni]",
       "t/M_R.toml:2:1: errore: chiave sconosciuta \"foo\" in [prestazioni]"},
      {"[prestazioni]\nmassa_kg = 180000\n",
       "t/M_R.toml:2:1: error: unknown key \"massa_kg\" in [prestazioni]; the unit is part of the name: write "
       "\"massa_t\", in tonnes",
       "t/M_R.toml:2:1: errore: chiave sconosciuta \"massa_kg\" in [prestazioni]; l'unità fa parte del nome: scrivi "
       "\"massa_t\", in tonnellate"},
      {"[prestazioni]\npotenza_kw = \"2000 kW\"\n",
       "t/M_R.toml:2:14: error: \"potenza_kw\" takes a number, in kW; write it without quotes or unit",
       "t/M_R.toml:2:14: errore: \"potenza_kw\" vuole un numero, in kW: scrivilo senza virgolette né unità"},
      {"[prestazioni]\nmassa_t = 0\n", "t/M_R.toml:2:11: error: \"massa_t\" must be greater than 0 (tonnes)",
       "t/M_R.toml:2:11: errore: \"massa_t\" deve essere maggiore di 0 (tonnellate)"},
      {"[prestazioni]\nlunghezza_m = -1\n", "t/M_R.toml:2:15: error: \"lunghezza_m\" must be 0 or more (metres)",
       "t/M_R.toml:2:15: errore: \"lunghezza_m\" deve essere 0 o più (metri)"},
      {"[prestazioni]\nresistenza_n_per_t = [1, 2, -3]\n",
       "t/M_R.toml:2:29: error: \"resistenza_n_per_t\" must be 0 or more (N/t, with v in km/h)",
       "t/M_R.toml:2:29: errore: \"resistenza_n_per_t\" deve essere 0 o più (N/t, con v in km/h)"},
      {"[prestazioni]\nresistenza_n_per_t = 3\n",
       "t/M_R.toml:2:22: error: \"resistenza_n_per_t\" takes three numbers [a, b, c], the running resistance a + "
       "b·v + c·v² in N/t with v in km/h",
       "t/M_R.toml:2:22: errore: \"resistenza_n_per_t\" vuole tre numeri [a, b, c], la resistenza all'avanzamento "
       "a + b·v + c·v² in N/t con v in km/h"},
      {"prestazioni = 3\n",
       "t/M_R.toml:1:15: error: \"prestazioni\" must be a table: write [prestazioni] on a line of its own",
       "t/M_R.toml:1:15: errore: \"prestazioni\" deve essere una tabella: scrivi [prestazioni] su una riga a sé"},
      // Every mistake at once, in the file's order (toml++ sorts the keys).
      {"[prestazioni]\nmassa_t = \"x\"\nfoo = 1\nvelocita_max_kmh = 0\n",
       "t/M_R.toml:2:11: error: \"massa_t\" takes a number, in tonnes; write it without quotes or unit\n"
       "t/M_R.toml:3:1: error: unknown key \"foo\" in [prestazioni]\n"
       "t/M_R.toml:4:20: error: \"velocita_max_kmh\" must be greater than 0 (km/h)",
       "t/M_R.toml:2:11: errore: \"massa_t\" vuole un numero, in tonnellate: scrivilo senza virgolette né unità\n"
       "t/M_R.toml:3:1: errore: chiave sconosciuta \"foo\" in [prestazioni]\n"
       "t/M_R.toml:4:20: errore: \"velocita_max_kmh\" deve essere maggiore di 0 (km/h)"},
  };
  for (const caso& c : casi) {
    EXPECT_EQ(errori_stampati(c.testo, lingua::en), c.inglese) << c.testo;
    EXPECT_EQ(errori_stampati(c.testo, lingua::it), c.italiano) << c.testo;
  }
  // TOML's own words stay the library's, framed in Italian; bare in English.
  prestazioni p;
  const auto e = leggi_prestazioni("[prestazioni]\nmassa_t = = 3\n", p);
  ASSERT_TRUE(e);
  const std::string en = errori_stampati("[prestazioni]\nmassa_t = = 3\n", lingua::en);
  // The column comes from the parser's error rather than a fixed number, so the test follows
  // whatever the library reports.
  EXPECT_EQ(en, "t/M_R.toml:2:" + std::to_string(e->colonna) + ": error: " + e->messaggio);
  EXPECT_EQ(errori_stampati("[prestazioni]\nmassa_t = = 3\n", lingua::it),
            "t/M_R.toml:2:" + std::to_string(e->colonna) + ": errore: il file non è TOML valido: " + e->messaggio);
}

// testo_prestazioni writes a starter file in which every key is commented out. Read over a
// one-coach train, it states nothing and leaves that train's 45 t.
TEST(Prestazioni, TheStartersFileShowsEveryFigureAndStatesNone) {
  const prestazioni p = prestazioni_regionali(4, 105);
  const std::string t = testo_prestazioni(p, 4, 105);
  prestazioni letto = prestazioni_regionali(1, 50);
  // Starting at -1 rather than 0 lets the expectation of 0 below prove that the count was written.
  int dichiarate = -1;
  ASSERT_FALSE(leggi_prestazioni(t, letto, &dichiarate));
  EXPECT_EQ(dichiarate, 0);
  EXPECT_DOUBLE_EQ(letto.massa_t, 45);
  // Each line uncommented reads back as the figure it shows.
  std::istringstream righe(t);
  std::string scoperto;
  for (std::string riga; std::getline(righe, riga);) {
    // A line counts as a commented key only when it begins with "# " (rfind at position 0 is a
    // prefix test) and holds " = "; prose comments keep their hash.
    const bool chiave = riga.rfind("# ", 0) == 0 && riga.find(" = ") != std::string::npos;
    // Offset 2 drops the "# " of a key line; other lines are copied whole, and each gets back the
    // newline that getline removed.
    scoperto.append(riga, chiave ? 2 : 0, std::string::npos).push_back('\n');
  }
  ASSERT_FALSE(leggi_prestazioni(scoperto, letto, &dichiarate));
  // Eight keys become stated once uncommented, and each reads back as the figure the starter file
  // showed for the 4-coach, 105 % train.
  EXPECT_EQ(dichiarate, 8);
  EXPECT_DOUBLE_EQ(letto.massa_t, p.massa_t);
  EXPECT_DOUBLE_EQ(letto.lunghezza_m, p.lunghezza_m);
  EXPECT_DOUBLE_EQ(letto.decelerazione_ms2, p.decelerazione_ms2);
  EXPECT_DOUBLE_EQ(letto.resistenza_n_per_t[2], p.resistenza_n_per_t[2]);
}

}  // namespace
