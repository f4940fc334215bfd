/*
 * Compiles the built-in line and train texts in memory, applies one edit to them, and checks how
 * the result is compared with the unedited scenario. confronta_scenari compares the two,
 * stampa_differenze writes the text report and differenze_json writes the JSON report. The command
 * tests write the compiled files into folders and run comando_diff on them. Exit status 0 means
 * the scenarios are the same, 1 means they differ, and 2 means bad arguments or an unreadable
 * input, with the reason on the error stream.
 */
#include "scenario/compilati/differenze.h"
#include "scenario/comandi/comandi.h"

#include <gtest/gtest.h>

#include "core/file_binari.h"
#include "tools/aiuti_prova.h"
#include "tools/json_prova.h"

namespace {

using namespace prova;

// Compiles with fixed line and train names. A compile error is reported with EXPECT rather than
// ASSERT, so the file is still returned and the calling test goes on to report its own mismatches.
scenario_binario compila(const std::string& linea, const std::string& treno) {
  const compilazione_memoria c = compila_in_memoria("Morsalo_Torvia", "R20417", linea, treno, true);
  EXPECT_EQ(c.errore, 0);
  return c.file;
}

// The static local compiles the built-in scenario once per process and every test shares it;
// callers that need to change it take a copy first, as the test at 112 does.
const scenario_binario& incorporato() {
  static const scenario_binario s = compila(testo_linea_incorporato(), testo_treno_incorporato());
  return s;
}

// Renders the text report into a string so tests can search it.
std::string testo(const differenze_scenari& d) {
  std::ostringstream o;
  stampa_differenze(d, o);
  return o.str();
}

// One edit of each kind of the built-in texts, and every line the diff must
// show for it, in an author's terms.
struct modifica {
  const char* nome;
  modifiche linea;
  modifiche treno;
  std::vector<std::string> righe;
};

// Each modifica in modifiche_casi runs this suite once; PrintTo below puts the case's name into
// gtest failure messages instead of a byte dump.
class Differenze : public ::testing::TestWithParam<modifica> {};

void PrintTo(const modifica& m, std::ostream* os) { *os << m.nome; }

TEST_P(Differenze, ShowEachEditInAnAuthorsTerms) {
  const modifica& m = GetParam();
  const scenario_binario b =
      compila(modificato(testo_linea_incorporato(), m.linea), modificato(testo_treno_incorporato(), m.treno));
  const differenze_scenari d = confronta_scenari(incorporato(), b);
  EXPECT_FALSE(d.uguali());
  const std::string t = testo(d);
  // Appending the newline means each expected line must end a line of the report, so a match on
  // just the first part of a longer line does not count.
  for (const std::string& r : m.righe) EXPECT_NE(t.find(r + "\n"), std::string::npos) << r << "\nin:\n" << t;
}

// Each entry holds a name, substitutions on the line text, substitutions on the train text, and
// the report lines they must produce. Replacing a whole record, including its line end, with an
// empty string deletes that station. One edit can yield several lines: moving the gradient start
// from 16600 to 16550 shows both the new 16550 piece and the changed range that follows it.
const modifica modifiche_casi[] = {
    {"HeaderValue", {}, {{"sabbia,    300", "sabbia,    250"}}, {"header: sand: 300 \xE2\x86\x92 250"}},
    {"Clock", {}, {{"orologio,    12              42", "orologio,    13              42"}}, {"header: clock: 12:42:20 \xE2\x86\x92 13:42:20"}},
    {"StationTime", {}, {{"12,49, 0, Pradella", "12,50, 5, Pradella"}},
     {"station \"Pradella / Pradl\": time 12:49:00 \xE2\x86\x92 12:50:05"}},
    {"StationRemoved", {}, {{"stazione,    1600, 27,  200,  0, 0, 0,  0,0,0,  0,0,0,    0,   0, 0, 0, Bivio Ganzena/Ganzen\r\n", ""}},
     {"station \"Bivio Ganzena/Ganzen\": only in A"}},
    {"SignalValues", {}, {{"segnale,    5500,   1, 5, 0,", "segnale,    5500,   1, 4, 0,"}},
     {"cell 111, reported as 5550 m, takes 5476 to 5524 m of the text: "
      "segnale (left 5 0 0, right 3 0 0, sx 1, dx 0, rapp 0, tempo 0) \xE2\x86\x92 segnale (left 4 0 0, "
      "right 3 0 0, sx 1, dx 0, rapp 0, tempo 0)"}},
    {"SignText", {{"(P.L.       )(Km. 140.791)", "(P.L.       )(Km. 140.792)"}}, {},
     {"cell 192, reported as 9600 m, takes 9525 to 9575 m of the text: "
      "cartello (sign text record 77 \"(P.L.       )(Km. 140.791)\") \xE2\x86\x92 cartello (sign text "
      "record 77 \"(P.L.       )(Km. 140.792)\")"}},
    {"Gradient", {{"pendenza,  16600,   -4", "pendenza,  16550,   -5"}}, {},
     {"gradient from 16550 to 16550 m: 0 \xE2\x86\x92 -5 per mille", "gradient from 16600 to 21350 m: -4 \xE2\x86\x92 -5 per mille"}},
    {"Speed", {}, {{"velocita,   31800,   135", "velocita,   31800,   140"}}, {"speed from 31800 to 39100 m: 135 \xE2\x86\x92 140 km/h"}},
    {"Plan", {{"curvad4,  16300,  900", "curvad4,  16300,  950"}}, {}, {"plan: largest distance 2345.002 m, at point 68998"}},
};

// The name generator makes each case's nome its test name.
INSTANTIATE_TEST_SUITE_P(Incorporato, Differenze, ::testing::ValuesIn(modifiche_casi),
                         [](const ::testing::TestParamInfo<modifica>& i) { return std::string(i.param.nome); });

// Comparing a scenario with itself must report no difference and print only the one fixed
// sentence.
TEST(Differenze, TheSameScenarioHasNoDifference) {
  const differenze_scenari d = confronta_scenari(incorporato(), incorporato());
  EXPECT_TRUE(d.uguali());
  EXPECT_EQ(testo(d), "the two scenarios are the same\n");
}

// A cell's object names its place in the JSON as in the text: its reported
// metre kept, the positions a text may give for it added.
TEST(ComandoDiff, ObjectPlaceInJson) {
  // Changing one signal value at 5500 m leaves exactly one differing object, which makes the JSON
  // fields of that single entry predictable.
  const std::string treno =
      modificato(testo_treno_incorporato(), {{"segnale,    5500,   1, 5, 0,", "segnale,    5500,   1, 4, 0,"}});
  const differenze_scenari d = confronta_scenari(incorporato(), compila(testo_linea_incorporato(), treno));
  const nlohmann::json o = differenze_json(d)["objects"];
  ASSERT_EQ(o.size(), 1u) << o;
  EXPECT_EQ(o[0]["cell"], 111);
  EXPECT_EQ(o[0]["position_m"], 5550);
  EXPECT_EQ(o[0]["text_from_m"], 5476);
  EXPECT_EQ(o[0]["text_to_m"], 5524);
  EXPECT_EQ(o[0]["place"], "cell 111, reported as 5550 m, takes 5476 to 5524 m of the text");
}

TEST(ComandoDiff, ExitStatusesAndJson) {
  cartella_temporanea d;
  // Copies the compiled points and cells into a modello and writes the .sim and .dat files. The
  // line file is written only when a profile exists, so folder c ends up without one.
  auto scrivi = [&](const std::string& cartella, const scenario_binario& s) {
    modello q;
    q.punti = s.punti;
    q.celle = s.celle;
    d.scrivi(cartella + "/Morsalo_Torvia_R20417.sim", byte_file_sim(q));
    d.scrivi(cartella + "/Morsalo_Torvia_R20417.dat", byte_file_dat(q));
    if (s.profilo) d.scrivi(cartella + "/Morsalo_Torvia_linea.dat", byte_file_linea(*s.profilo));
  };
  scrivi("a", incorporato());
  scrivi("b", compila(testo_linea_incorporato(), modificato(testo_treno_incorporato(), {{"sabbia,    300", "sabbia,    250"}})));
  scenario_binario senza_piano = incorporato();
  senza_piano.profilo.reset();
  scrivi("c", senza_piano);

  // The second call passes a .sim path instead of a folder and must still compare equal, exit 0.
  EXPECT_EQ(esegui(comando_diff, {d / "a", d / "a"}).stato, 0);
  // A train scenario file stands for its set.
  EXPECT_EQ(esegui(comando_diff, {d / "a", d / "a/Morsalo_Torvia_R20417.sim"}).stato, 0);

  // A sand change of 300 to 250 is the only difference. So header holds it, stations and objects
  // are empty arrays, plan is null, and the exit status is 1.
  const uscita u = esegui(comando_diff, {d / "a", d / "b", "--json"});
  EXPECT_EQ(u.stato, 1);
  const auto j = leggi_json(u.out);
  ASSERT_TRUE(j) << u.out;
  EXPECT_EQ((*j)["same"], false);
  EXPECT_EQ((*j)["header"][0], nlohmann::json({{"field", "sand"}, {"a", "300"}, {"b", "250"}}));
  EXPECT_EQ((*j)["stations"], nlohmann::json::array());
  EXPECT_EQ((*j)["objects"], nlohmann::json::array());
  EXPECT_TRUE((*j)["plan"].is_null());
  ASSERT_TRUE((*j)["profiles"].is_array());

  // A folder with no line file differs from one that has it only in the plan.
  const uscita senza = esegui(comando_diff, {d / "a", d / "c"});
  EXPECT_EQ(senza.stato, 1);
  EXPECT_NE(senza.out.find("plan: only in A\n"), std::string::npos) << senza.out;

  // Three bytes are too short for the first record, which gives the "ends inside record 0" case
  // below.
  d.scrivi("rotta/Morsalo_Torvia_R20417.sim", "xyz");
  const struct {
    std::vector<std::string> argomenti;
    std::string messaggio;
  } cattivi[] = {
      {{d / "a"}, "give two scenarios, A and B"},
      {{d / "a", d / "manca"}, d / "manca" + ": no such file or folder"},
      {{d / "a", d / "rotta"}, "the file ends inside record 0"},
      {{d / "a", d / "a/Morsalo_Torvia_R20417.dat"}, "give a folder or a train scenario file (.sim)"},
  };
  // Each bad argument list must exit 2 and name its reason on the error stream.
  for (const auto& c : cattivi) {
    const uscita e = esegui(comando_diff, c.argomenti);
    EXPECT_EQ(e.stato, 2) << c.messaggio;
    EXPECT_NE(e.err.find(c.messaggio), std::string::npos) << e.err;
  }
}

}  // namespace
