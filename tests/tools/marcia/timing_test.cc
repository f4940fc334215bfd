// `scenario timing` and the warnings of the run in `check`, on the built-in
#include "scenario/comandi/comandi.h"
// texts and small edits of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scenario/base/comando.h"
#include "scenario/compilazione/verifica.h"
#include "tools/aiuti_prova.h"
#include "tools/json_prova.h"

namespace {

using prova::modifiche;

// The data of a train fast enough for the built-in timetable, used by several tests below.
const char* const treno_rapido = prova::dati_treno_rapido;

// Writes the built-in line text and train text into a temporary folder; the train text is first
// edited by the replacements in tr.
struct testi {
  prova::cartella_temporanea t;
  std::string linea, treno;

  explicit testi(const modifiche& tr = {}) {
    linea = t.scrivi("Morsalo_Torvia_linea.txt", prova::testo_linea_incorporato());
    // The trailing hyphen matters: the data file that check picks up beside this text has the same
    // name without it, ending in .toml.
    treno = t.scrivi("Morsalo_Torvia_R20417-.txt", prova::modificato(prova::testo_treno_incorporato(), tr));
  }
  // The line and train paths always come first and the options follow; prova::esegui gathers the
  // output, the errors and the exit status.
  prova::uscita esegui(const std::string& comando, std::vector<std::string> opzioni = {}) const {
    std::vector<std::string> a = {linea, treno};
    a.insert(a.end(), opzioni.begin(), opzioni.end());
    return prova::esegui([&](const std::vector<std::string>& x, std::ostream& o, std::ostream& e) {
      return esegui_comando(comando, x, o, e);
    }, a);
  }
};

// Returns the warning codes in the order check printed them. A reply that is not JSON yields a
// single "(not JSON)", so the comparison fails while showing it.
std::vector<std::string> codici(const std::string& json_check) {
  std::vector<std::string> c;
  const auto v = prova::leggi_json(json_check);
  if (!v) return {"(not JSON)"};
  for (const auto& w : (*v)["warnings"]) c.push_back(w["code"].get<std::string>());
  return c;
}

// Status 1 because the defaults leave some station late. The first station departs at 12:43:00, or
// 45780 s, with no margin since nothing arrives there; the second is a junction passed without a
// scheduled time.
TEST(Timing, TheJsonGivesEveryStationTheProfileAndTheTotal) {
  testi d;
  const prova::uscita u = d.esegui("timing", {"--json", "--step", "500"});
  EXPECT_EQ(u.stato, 1) << "the built-in timetable is late on the defaults";
  const auto v = prova::leggi_json(u.out);
  ASSERT_TRUE(v.has_value()) << u.out << u.err;
  const auto& j = *v;
  ASSERT_EQ(j["stations"].size(), 12u);
  for (const auto& s : j["stations"]) {
    for (const char* k : {"name", "position_m", "stop_s", "scheduled_s", "earliest_arrival_s", "earliest_departure_s",
                          "margin_s"}) {
      EXPECT_TRUE(s.contains(k)) << k;
    }
    EXPECT_TRUE(s["name"].is_string());
    EXPECT_TRUE(s["earliest_arrival_s"].is_number());
  }
  const auto& prima = j["stations"][0];
  EXPECT_EQ(prima["name"], "MORSALO / MORSK");
  EXPECT_EQ(prima["scheduled_s"], 12 * 3600 + 43 * 60);
  EXPECT_EQ(prima["earliest_departure_s"], 12 * 3600 + 43 * 60);
  EXPECT_TRUE(prima["margin_s"].is_null());
  const auto& bivio = j["stations"][1];
  EXPECT_TRUE(bivio["scheduled_s"].is_null());
  EXPECT_TRUE(bivio["margin_s"].is_null());
  EXPECT_EQ(bivio["passes"], true);
  const auto& pradella = j["stations"][2];
  EXPECT_EQ(pradella["position_m"], 7800);
  EXPECT_EQ(pradella["stop_s"], 30);
  // The margin is the scheduled arrival, 12:48:30 (the departure of 12:49:00 minus the 30 s stop),
  // minus the earliest arrival; a negative margin means late.
  EXPECT_DOUBLE_EQ(pradella["margin_s"].get<double>(),
                   12 * 3600 + 48 * 60 + 30 - pradella["earliest_arrival_s"].get<double>());
  EXPECT_LT(pradella["margin_s"].get<double>(), 0);

  const auto& profilo = j["profile"];
  // At a 500 m step, the 55.5 km profile needs more than 55400 / 500 = 110 points.
  ASSERT_GT(profilo.size(), 55400u / 500);
  double prima_t = 0, ultima_p = -1;
  bool frena = false;
  for (const auto& p : profilo) {
    for (const char* k : {"position_m", "speed_kmh", "time_s", "ceiling_kmh"}) ASSERT_TRUE(p[k].is_number()) << k;
    // Positions strictly increase and times never decrease; speed may exceed the ceiling only by
    // 0.01 km/h of rounding.
    EXPECT_GT(p["position_m"].get<double>(), ultima_p);
    EXPECT_GE(p["time_s"].get<double>(), prima_t);
    EXPECT_LE(p["speed_kmh"].get<double>(), p["ceiling_kmh"].get<double>() + 0.01);
    ultima_p = p["position_m"].get<double>();
    prima_t = p["time_s"].get<double>();
    frena = frena || p["motion"] == "braking";
  }
  EXPECT_TRUE(frena);
  EXPECT_EQ(profilo.front()["position_m"], 0);
  EXPECT_EQ(profilo.back()["position_m"], 55500);
  EXPECT_EQ(profilo.back()["speed_kmh"], 0);
  // The total runs from the first departure at 45780 s to the last station's earliest arrival.
  EXPECT_DOUBLE_EQ(j["total_s"].get<double>(), j["stations"][11]["earliest_arrival_s"].get<double>() - 45780);
}

// With the fast train's data every margin holds, so the status is 0. The CSV has 13 lines: the
// header and one row for each station.
TEST(Timing, TheTextAndTheCsvNameEveryStationAndTheExitStatusFollowsTheMargins) {
  testi d;
  d.t.scrivi("rapido.toml", treno_rapido);
  const std::string csv = d.t / "orario.csv";
  const prova::uscita u = d.esegui("timing", {"--train-data", d.t / "rapido.toml", "--csv", csv});
  EXPECT_EQ(u.stato, 0) << u.out << u.err;
  EXPECT_NE(u.out.find("with the performance of " + d.t / "rapido.toml"), std::string::npos) << u.out;
  EXPECT_NE(u.out.find("142.500  Pradella / Pradl        12:48:30  12:49:00  "), std::string::npos) << u.out;
  EXPECT_NE(u.out.find("passes 12:"), std::string::npos);
  const std::string righe = prova::leggi_file(csv);
  EXPECT_EQ(std::count(righe.begin(), righe.end(), '\n'), 13);
  EXPECT_EQ(righe.substr(0, righe.find('\n')),
            "km,station,position_m,stop_s,scheduled_arrival,scheduled_departure,earliest_arrival,earliest_departure,"
            "margin_s,running_s,passes");

  // Without a data file the defaults apply; Pradella is then 54 s late and the status is 1.
  const prova::uscita tardi = d.esegui("timing");
  EXPECT_EQ(tardi.stato, 1);
  EXPECT_NE(tardi.out.find("with the default performance of a regional train of 4 coaches"), std::string::npos);
  EXPECT_NE(tardi.out.find("-54 s"), std::string::npos) << tardi.out;

  // A step of 0 is rejected as a usage error, with status 2.
  const prova::uscita uso = d.esegui("timing", {"--step", "0"});
  EXPECT_EQ(uso.stato, 2);
}

// On the defaults, check gives these warnings, yet --strict still exits 0. Once a data file beside
// the train text states a figure, even the 180 t that 4 coaches have by default, the same late
// timetable makes --strict exit 1.
TEST(Timing, CheckWarnsOnTheDefaultsButStrictCountsThatOnlyWithADataFile) {
  testi d;
  const prova::uscita u = d.esegui("check", {"--json"});
  EXPECT_EQ(codici(u.out), (std::vector<std::string>{"slowdown_braking_too_long", "timetable_too_fast",
                                                      "timetable_too_fast", "timetable_too_fast"}));
  EXPECT_EQ(d.esegui("check", {"--strict"}).stato, 0);

  // The same figures stated in a file beside the train text count.
  d.t.scrivi("Morsalo_Torvia_R20417.toml", "[prestazioni]\nmassa_t = 180\n");
  const prova::uscita detto = d.esegui("check", {"--strict"});
  EXPECT_EQ(detto.stato, 1);
  EXPECT_NE(detto.err.find("with the performance of " + d.t / "Morsalo_Torvia_R20417.toml"), std::string::npos)
      << detto.err;

  // A train fast enough for the timetable: nothing to say.
  d.t.scrivi("rapido.toml", treno_rapido);
  const prova::uscita rapido = d.esegui("check", {"--strict", "--train-data", d.t / "rapido.toml"});
  EXPECT_EQ(rapido.stato, 0);
  EXPECT_EQ(rapido.err, "");
}

TEST(Timing, ABrakingCheckAtEachSlowdownAndALateStationWithItsCostliestStretch) {
  // Sorvino's written time moves from 12:52 to 12:50, leaving two minutes less to reach it, so
  // even the fast train becomes late there.
  testi d(modifiche{{"12,52, 0, Sorvino", "12,50, 0, Sorvino"}});
  // Braking from 150 km/h (41.67 m/s) to 40 km/h (11.11 m/s) at 0.63 m/s² takes (41.67² − 11.11²)
  // / (2 · 0.63) ≈ 1280 m. Over the 1200 m available, 11.11² + 2 · 0.63 · 1200 ≈ 1635.5 m²/s²
  // allows about 40.4 m/s, the 145 km/h the warning gives.
  const prova::uscita u = d.esegui("check");
  EXPECT_EQ(u.stato, 0);
  // The slowdown at 4500 m lies 1200 m after a 150 km/h limit; the one at
  // 18000 m after 120 km/h, which needs 992 m.
  EXPECT_NE(u.err.find(d.treno + ":33:19: warning: \"4500\": braking from 150 km/h, the speed in force at its "
                                 "advance warning (3300 m), down to 40 km/h needs 1280 m at 0.63 m/s², with the "
                                 "default performance of a regional train of 4 coaches; the warning stands 1200 m "
                                 "before, which allows 145 km/h at most\n"),
            std::string::npos)
      << u.err;
  // No warning names the slowdown at 18000 m.
  EXPECT_EQ(u.err.find("\"18000\""), std::string::npos);

  d.t.scrivi("rapido.toml", treno_rapido);
  // With the fast train only Sorvino is late: an earliest arrival of 12:50:27 against 12:49:30
  // (the written 12:50:00 minus the 30 s stop) is 57 s late. The caret under column 63 marks the
  // written time, and the note names the costliest stretch before it.
  const prova::uscita r = d.esegui("check", {"--train-data", d.t / "rapido.toml"});
  EXPECT_EQ(r.err, d.treno + ":23:63: warning: \"12\": the train arrives at 12:50:27 at the earliest, 57 s after "
                             "the scheduled arrival 12:49:30 (the time written minus the stop of 30 s), with the "
                             "performance of " + d.t / "rapido.toml" + "; give the train more time, or a shorter "
                             "stop before\n"
                             "stazione,   11000, 12,  700,  0, 0, 0,  1,1,0,  4,1,1,   30,  12,50, 0, Sorvino / Sorwein\n"
                             "                                                              ^\n" +
                     d.treno + ":22:58: note: the stretch that costs the most time over the speed limits alone is "
                               "the stop at Pradella / Pradl (7800 m): starting and braking: 5 s\n");
}

TEST(Timing, ADataFileErrorStopsCheckAtItsLineAndColumn) {
  testi d;
  const std::string f = d.t.scrivi("Morsalo_Torvia_R20417.toml", "[prestazioni]\nmassa_t = 180\npotenza = 3\n");
  const prova::uscita u = d.esegui("check");
  EXPECT_EQ(u.stato, 2);
  EXPECT_EQ(u.err, f + ":3:1: error: unknown key \"potenza\" in [prestazioni]; the unit is part of the name: write "
                       "\"potenza_kw\", in kW\n");
  const prova::uscita t = d.esegui("timing", {"--train-data", d.t / "manca.toml"});
  EXPECT_EQ(t.stato, 2);
  EXPECT_NE(t.err.find("cannot read"), std::string::npos) << t.err;
}

}  // namespace

// The table in Italian: its title, its headings (wider than the English ones,
// the rows follow them), a station the train passes and the total.
TEST(Timing, TheTextSpeaksItalianWithItsColumnsAligned) {
  testi d;
  const prova::uscita u = d.esegui("timing", {"--lang", "it"});
  EXPECT_EQ(u.stato, 1) << u.err;
  std::vector<std::string> righe;
  // Only text that ends in a newline becomes a line; da moves past each newline found.
  for (size_t da = 0, a; (a = u.out.find('\n', da)) != std::string::npos; da = a + 1) {
    righe.push_back(u.out.substr(da, a - da));
  }
  ASSERT_GT(righe.size(), 6u) << u.out;
  const struct {
    size_t riga;
    std::string testo;
  } attese[] = {
      {0, "Marcia tesa di Morsalo_Torvia R20417, con le prestazioni predefinite di un treno regionale di 4 carrozze"},
      {2, "km       stazione                arrivo    partenza  arrivo in   partenza in margine  percorrenza"},
      {3, std::string(53, ' ') + "marcia tesa marcia tesa          "},
  };
  for (const auto& x : attese) EXPECT_EQ(righe[x.riga], x.testo) << x.riga;
  // Row 5 is the junction the train passes, with its time in the earliest-arrival column at 53.
  EXPECT_EQ(righe[5].find("transita 12:"), 53u) << righe[5];
  // The last line begins with the running time from the first departure to the last arrival.
  EXPECT_EQ(righe.back().rfind("percorrenza dalla prima partenza all'ultimo arrivo: ", 0), 0u) << righe.back();
  EXPECT_EQ(u.out.find("passes"), std::string::npos);
  // Pradella again: earliest arrival at 12:49:24, departure 30 s later at 12:49:54, and 12:48:30 −
  // 12:49:24 gives the −54 s margin.
  EXPECT_EQ(righe[6].find("12:49:24    12:49:54    -54 s"), 53u) << righe[6] << "\n" << u.out;
}
