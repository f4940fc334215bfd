// Warnings for texts that compile without an error into something other than
// what the author wrote: one small edit of the built-in texts per kind, with
// the exact text `check` prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "scenario/compilazione/avvisi_danni.h"
#include "scenario/compilazione/registro_avvisi.h"
#include "scenario/comandi/comandi.h"
#include "scenario/compilazione/verifica.h"
#include "tools/aiuti_prova.h"
#include "tools/json_prova.h"

namespace {

using prova::modifiche;
using nlohmann::json;

// Test fixture that writes edited copies of the built-in line and train texts, plus a train data
// file, into a temporary folder and runs `check` on them. Every test builds one per case, so edits
// never carry over from one case to the next.
struct testi_controllati {
  // The folder the three files go into. It is declared before the paths, so it is built before the
  // constructor body fills them and destroyed after them.
  prova::cartella_temporanea t;
  // Paths as returned by `t.scrivi`. `linea` and `treno` are handed to `check`; `dati` is never
  // passed on the command line and is kept here only to fill `{D}` in expected messages.
  std::string linea, treno, dati;

  // Each `modifiche` holds {from, to} text pairs applied by `prova::modificato`. Inserting a
  // record is done by replacing a header with the new line, then `\r\n`, then the header again. An
  // empty list, as in `TheBuiltInTextsGiveNoWarning`, stands for the unedited text.
  testi_controllati(const modifiche& l, const modifiche& tr) {
    // Both texts are built from the built-in ones, so every line and column in the expected
    // messages refers to those texts after the row's edits.
    linea = t.scrivi("Morsalo_Torvia_linea.txt", prova::modificato(prova::testo_linea_incorporato(), l));
    treno = t.scrivi("Morsalo_Torvia_R20417-.txt", prova::modificato(prova::testo_treno_incorporato(), tr));
    // A train the built-in timetable holds for, so that the run warns only
    // where an edit asks it to.
    dati = t.scrivi(prova::nome_dati_treno, prova::dati_treno_rapido);
  }
  // Runs `comando_check` on the two texts, with any options added after them. It returns the exit
  // status in `stato`, standard output in `out` and standard error in `err`.
  prova::uscita controlla(std::vector<std::string> opzioni = {}) const {
    // The line path goes first and the train path second. The `{L}` and `{T}` locations in the
    // expected messages follow these two files.
    std::vector<std::string> a = {linea, treno};
    a.insert(a.end(), opzioni.begin(), opzioni.end());
    return prova::esegui(comando_check, a);
  }
  // Fills the placeholders in an expected message with this run's real paths, since the temporary
  // folder differs from run to run.
  std::string con_percorsi(const std::string& s) const {
    // The substitutions run in order: `{L}` first, then `{T}`, then `{D}`, each over the result of
    // the one before.
    return prova::sostituisci(prova::sostituisci(prova::sostituisci(s, "{L}", linea), "{T}", treno), "{D}", dati);
  }
};

// Baseline for the table below: unedited texts must give no warning at all. Only then can each
// row's output be credited to its own edit.
TEST(AvvisiDanni, TheBuiltInTextsGiveNoWarning) {
  testi_controllati d({}, {});
  // Even under `--strict` the unedited texts must exit 0 and write nothing to standard error.
  const prova::uscita u = d.controlla({"--strict"});
  EXPECT_EQ(u.stato, 0);
  EXPECT_EQ(u.err, "");
  // A second run checks the same result through the machine-readable output.
  const prova::uscita j = d.controlla({"--json"});
  const auto v = prova::leggi_json(j.out);
  // `leggi_json` gives an empty optional when the output does not parse. The failure then prints
  // the raw output.
  ASSERT_TRUE(v.has_value()) << j.out;
  // The `warnings` list must be present and hold nothing.
  EXPECT_TRUE((*v)["warnings"].empty());
}

// Scripts read what a warning names without parsing its words: a value once,
// a list for a name given more than once.
TEST(AvvisiDanni, JsonGivesEachWarningsArgumentsByName) {
  // Two edits that each give one warning, as the table below also shows. `curvad45` holds two
  // class digits (`curve_several_classes`), and 122 km/h is not a multiple of 5 (`speed_rounded`).
  testi_controllati d({{"curvad4,  550,", "curvad45,  550,"}}, {{"velocita,   16550,   120", "velocita,   16550,   122"}});
  const prova::uscita j = d.controlla({"--json"});
  const auto v = prova::leggi_json(j.out);
  ASSERT_TRUE(v.has_value()) << j.out;
  // Maps each warning code to its arguments object. If a code came twice, only the last one's
  // arguments would be kept; this edit pair gives each code once.
  std::map<std::string, json> per_codice;
  // `get<std::string>` throws if `code` is not a string, which fails the test.
  for (const auto& w : (*v)["warnings"]) per_codice[w["code"].get<std::string>()] = w["arguments"];
  // A `std::map` count is 0 or 1, so this checks only that the code is present.
  ASSERT_EQ(per_codice.count("speed_rounded"), 1u) << j.out;
  // An argument named once is a plain string. 122 rounded down to a step of 5 is stored as 120,
  // and JSON gives that stored value.
  EXPECT_EQ(per_codice["speed_rounded"]["memorizzato"], "120");
  ASSERT_EQ(per_codice.count("curve_several_classes"), 1u) << j.out;
  // `cifra` is named twice in the message, for digits 4 and 5, so it comes as an array in that
  // order.
  EXPECT_EQ(per_codice["curve_several_classes"]["cifra"], json::array({"4", "5"}));
  // `classe` is named once, so it stays a single string and is not a one-element array.
  EXPECT_EQ(per_codice["curve_several_classes"]["classe"], "4");
}

// One table row: the edits that bring out one warning or error kind, and the exact output expected
// from `check`.
struct caso_avviso {
  const char* codice;  // the kind's code, as JSON gives it
  // Edits to the line text and to the train text; either may be empty.
  modifiche linea;
  modifiche treno;
  // Expected exit status: 0 where the texts only warn, and 1 where `check` also reports an error.
  // Rows with status 1 include the last group and the `value_count_differs` row that then hits
  // error 25.
  int stato;
  // The whole of standard error, compared exactly. Each diagnostic is followed by its source line
  // and a caret under the column, then any notes. `{D}` stands for the train data path.
  std::string messaggi;  // standard error of check, {L} and {T} the texts' paths
};

// Each row is run twice, once for the human-readable text and once for JSON. A final pass then
// checks that every registered kind has at least one row.
TEST(AvvisiDanni, OneEditPerKind) {
  // The expected messages hold worked stored values. 200 in one signed byte is 200 − 256 = −56,
  // and 300 in an unsigned byte is 300 − 256 = 44. 40000 in 16 bits is 40000 − 65536 = −25536, and
  // 70000 is 70000 − 65536 = 4464. A code may appear in more than one row, as
  // `indicator_not_readable`, `time_out_of_range`, `speed_limit_zero` and `value_count_differs`
  // do.
  const std::vector<caso_avviso> casi = {
      {"gradient_out_of_range", {{"pendenza,  16600,   -4", "pendenza,  16600,   200"}}, {},
       0,
       "{L}:32:21: warning: \"200\": a gradient is kept in one byte, from -100 to 155, so this one is stored "
       "as -56; write a gradient in that range\n"
       "pendenza,  16600,   200\n"
       "                    ^\n"},
      {"adhesion_out_of_range", {}, {{"aderenza,   16500,    70", "aderenza,   16500,    300"}},
       0,
       "{T}:8:23: warning: \"300\": an adhesion is kept in one byte, from 0 to 255, so this one is stored as "
       "44; write a value in that range\n"
       "aderenza,   16500,    300\n"
       "                      ^\n"},
      {"signal_time_out_of_range", {}, {{"2,  2,1,0, 250", "2,  2,1,0, 300"}},
       0,
       "{T}:39:51: warning: \"300\": a signal's hold time is kept in one byte, so this one is stored as 44; "
       "write 0, or 101 to 255 on a signal of sx 2; any other keeps only 0\n"
       "segnale,    9450,   2, 5, 1,  0, 0,    2,  2,1,0, 300\n"
       "                                                  ^\n"},
      {"signal_digit_out_of_range", {}, {{"segnale,    5500,   1, 5, 0,", "segnale,    5500,   1, 12, 0,"}},
       0,
       "{T}:37:24: warning: \"12\": the signal digit s1 is packed as s1 x 10 + d1, one decimal digit each, "
       "and the compiled signal holds 123, which reads back as s1 2; write a digit from 0 to 9\n"
       "segnale,    5500,   1, 12, 0,  0, 0,    0,  3,0,0, 0\n"
       "                       ^\n"},
      {"indicator_not_readable", {{"indicatori_vmax,  700,  95,", "indicatori_vmax,  700,  97,"}}, {},
       0,
       "{L}:40:25: warning: \"97\": the speed figures 97 (side s) and 95 (side d) are packed into 1959, "
       "which reads back as 95 and 295; write multiples of 5 below 500\n"
       "indicatori_vmax,  700,  97,  100,  105,  0,  95,  100,  105,  0\n"
       "                        ^\n"
       "{L}:40:46: warning: \"95\": the speed figures 97 (side s) and 95 (side d) are packed into 1959, "
       "which reads back as 95 and 295; write multiples of 5 below 500\n"
       "indicatori_vmax,  700,  97,  100,  105,  0,  95,  100,  105,  0\n"
       "                                             ^\n"},
      {"indicator_not_readable",
       {{"indicatori_vmax,  51150,  70,  75,  75,  2,  70,  75,  75,  2",
         "indicatori_vmax,  51150,  70,  75,  75,  2,  70,  75,  75,  12"}},
       {},
       0,
       "{L}:47:42: warning: \"2\": the stripe counts 2 (side s) and 12 (side d) are packed into 32, which "
       "reads back as 3 and 2; write counts from 0 to 9\n"
       "indicatori_vmax,  51150,  70,  75,  75,  2,  70,  75,  75,  12\n"
       "                                         ^\n"
       "{L}:47:61: warning: \"12\": the stripe counts 2 (side s) and 12 (side d) are packed into 32, which "
       "reads back as 3 and 2; write counts from 0 to 9\n"
       "indicatori_vmax,  51150,  70,  75,  75,  2,  70,  75,  75,  12\n"
       "                                                            ^\n"},
      {"abbattimento_out_of_range", {}, {{"[codici]", "abbattimento, 17700, 40000\r\n[codici]"}},
       0,
       "{T}:58:22: warning: \"40000\": an \"abbattimento\" value is kept in 16 bits, and one of 0 or below as no "
       "value, so this one is stored as -25536; write a value from 0 to 32767\n"
       "abbattimento, 17700, 40000\n"
       "                     ^\n"},
      {"speed_rounded", {}, {{"velocita,   16550,   120", "velocita,   16550,   122"}},
       0,
       "{T}:13:22: warning: \"122\": a speed limit is stored in steps of 5 km/h, so this one is stored as "
       "120 km/h; write a multiple of 5 from 0 to 1275\n"
       "velocita,   16550,   122\n"
       "                     ^\n"},
      {"signal_kinds_out_of_range", {}, {{"segnale,    5500,   1, 5, 0,", "segnale,    5500,   4, 5, 0,"}},
       0, "{T}:37:21: warning: \"4\": a signal's kinds are packed as rapp x 10 + sx x 3 + dx into 12, which reads "
       "back as rapp 1, sx 0, dx 2; write sx and dx with sx x 3 + dx from 0 to 9, dx from 0 to 2, and rapp "
       "from 0 to 3275\n"
       "segnale,    5500,   4, 5, 0,  0, 0,    0,  3,0,0, 0\n"
       "                    ^\n"
       "{T}:37:34: warning: \"0\": a signal's kinds are packed as rapp x 10 + sx x 3 + dx into 12, which reads "
       "back as rapp 1, sx 0, dx 2; write sx and dx with sx x 3 + dx from 0 to 9, dx from 0 to 2, and rapp "
       "from 0 to 3275\n"
       "segnale,    5500,   4, 5, 0,  0, 0,    0,  3,0,0, 0\n"
       "                                 ^\n"
       "{T}:37:40: warning: \"0\": a signal's kinds are packed as rapp x 10 + sx x 3 + dx into 12, which reads "
       "back as rapp 1, sx 0, dx 2; write sx and dx with sx x 3 + dx from 0 to 9, dx from 0 to 2, and rapp "
       "from 0 to 3275\n"
       "segnale,    5500,   4, 5, 0,  0, 0,    0,  3,0,0, 0\n"
       "                                       ^\n"},
      {"signal_time_lengthened", {}, {{"2,  2,1,0, 250", "2,  2,1,0, 50"}},
       0,
       "{T}:39:51: warning: \"50\": a hold time from 1 to 100 is lengthened to 101, so this one is stored as "
       "101; write 0, or 101 to 255 on a signal of sx 2; any other keeps only 0\n"
       "segnale,    9450,   2, 5, 1,  0, 0,    2,  2,1,0, 50\n"
       "                                                  ^\n"},
      {"signal_time_dropped", {},
       {{"segnale,    5500,   1, 5, 0,  0, 0,    0,  3,0,0, 0", "segnale,    5500,   1, 5, 0,  0, 0,    0,  3,0,0, 250"}},
       0, "{T}:37:51: warning: \"250\": only a signal of sx 2 keeps a hold time, and this one is of sx 1, so its "
       "time is stored as 0; write 0, or make it a signal of sx 2\n"
       "segnale,    5500,   1, 5, 0,  0, 0,    0,  3,0,0, 250\n"
       "                                                  ^\n"},
      {"slowdown_value_out_of_range", {},
       {{"rallentamento,    4500,    40,  100, 0,  1,  0", "rallentamento,    4500,    40,  100, 0,  1,  70000"}}, 0,
       "{T}:33:46: warning: \"70000\": a slowdown's d_v is kept in 16 bits, so this one is stored as 4464; "
       "write a value from -32768 to 32767\n"
       "rallentamento,    4500,    40,  100, 0,  1,  70000\n"
       "                                             ^\n"},
      {"slowdown_boards_dropped", {}, {{"[codici]", "rallentamento, 1000, 40, 100, 0, 1, 0\r\n[codici]"}}, 0,
       "{T}:58:34: warning: \"1\": a slowdown within the first 1500 m has no advance warning and so no "
       "boards, so this one is stored as none; write 0, or place the slowdown beyond 1500 m\n"
       "rallentamento, 1000, 40, 100, 0, 1, 0\n"
       "                                 ^\n"},
      {"station_option_cleared", {}, {{"stazione,   46000, 12,  500,  0, 0, 0,", "stazione,   46000, 12,  500,  0, 3, 0,"}},
       0, "{T}:29:34: warning: \"3\": the fourth option byte is kept only on a station of 600 m or longer that is "
       "not the first, so this one is stored as 0; write 0 here\n"
       "stazione,   46000, 12,  500,  0, 3, 0,  1,1,0,  4,1,1,    0,   0, 0, 0, Crespa\n"
       "                                 ^\n"},
      {"mountain_kind_changed", {{"[montagne]", "[montagne]\r\nmontagna, 60100, 60300, 300"}}, {},
       0,
       "{L}:39:25: warning: \"300\": a mountain kind above 10 is lit and kept less 10 in one byte, and a "
       "stretch that begins within 150 m of the one before it is of kind 3, so this one is stored as kind 44; "
       "write a kind from 0 to 265 unless the stretch begins within 150 m of the one before it\n"
       "montagna, 60100, 60300, 300\n"
       "                        ^\n"},
      {"progressive_cleared",
       {{"progressiva chilometrica uno,    0,", "progressiva chilometrica uno,    50,"},
        {"progressiva chilometrica due,    0,    0,", "progressiva chilometrica due,    50,    150000,"}},
       {}, 0, "{L}:3:41: warning: \"150300\": the progressives' positions tie at the top, or all are 0 with no figure "
       "above 0, so all three are cleared and this figure is stored as 0; give each progressive its own "
       "position\n"
       "progressiva chilometrica uno,    50,    150300,    1\n"
       "                                        ^\n"
       "{L}:4:41: warning: \"150000\": the progressives' positions tie at the top, or all are 0 with no figure "
       "above 0, so all three are cleared and this figure is stored as 0; give each progressive its own "
       "position\n"
       "progressiva chilometrica due,    50,    150000,    0\n"
       "                                        ^\n"},
      {"line_length_with_text", {{"lunghezza percorso,    62000", "lunghezza percorso,    62000 m"}}, {},
       0,
       "{L}:2:30: warning: \"m\" after the line length is a field of its own, and the line is 62000 m long; "
       "write the length in metres, as a number alone\n"
       "lunghezza percorso,    62000 m\n"
       "                             ^\n"},
      {"curve_side_by_letter", {{"curvad4,  550,", "curva destra 4,  550,"}}, {},
       0,
       "{L}:12:1: warning: \"curva destra 4\" turns the curve to side s, because it holds an \"s\" elsewhere "
       "than right after \"curva\"; write \"curvas4\" for side s or \"curvad4\" for side d\n"
       "curva destra 4,  550,  200\n"
       "^\n"},
      {"curve_several_classes", {{"curvad4,  550,", "curvad45,  550,"}}, {},
       0,
       "{L}:12:1: warning: \"curvad45\" holds the class digits 4 and 5, and the curve takes class 4, the "
       "smallest; write one class digit\n"
       "curvad45,  550,  200\n"
       "^\n"},
      {"several_record_kinds", {{"[montagne]", "[montagne]\r\npendenza montagna, 60000, 0, 100, 200, 1"}}, {},
       0,
       "{L}:39:1: warning: \"pendenza montagna\" is read as a \"pendenza\" record and then as a \"montagna\" "
       "record, each reading its own values; write one keyword per record\n"
       "pendenza montagna, 60000, 0, 100, 200, 1\n"
       "^\n"},
      {"stop_cell_over_object", {{"cartello_indicatore,  10250,", "cartello_indicatore,  11250,"}}, {},
       0,
       "{T}:23:1: warning: \"stazione\": the stop cell of this station (cell 226) is written over a sign "
       "placed by {L}:55, which the compiled files no longer hold; move the station or the other record\n"
       "stazione,   11000, 12,  700,  0, 0, 0,  1,1,0,  4,1,1,   30,  12,52, 0, Sorvino / Sorwein\n"
       "^\n"
       "{L}:55:1: note: the record whose object is lost\n"},
      {"warning_codes_overwritten", {}, {{"segnale,    5500,", "segnale,    7000,"}},
       0,
       "{T}:38:1: warning: \"segnale\": this signal's warning codes are written over the warning codes of "
       "the signal at {T}:37 (cells 139, 137, 135), which the compiled files no longer hold; move one of the "
       "two so that their codes do not meet\n"
       "segnale,    7100,   2, 3, 0,  0, 0,    2,  2,0,0, 0\n"
       "^\n"
       "{T}:37:1: note: the record whose codes are lost\n"},
      {"time_earlier_than_before", {}, {{"12,52, 0, Sorvino", "12,47, 0, Sorvino"}},
       0,
       "{T}:23:63: warning: \"12\": the scheduled time 12:47 is earlier than 12:49 at the station before it "
       "along the line ({T}:22); write times that grow along the line\n"
       "stazione,   11000, 12,  700,  0, 0, 0,  1,1,0,  4,1,1,   30,  12,47, 0, Sorvino / Sorwein\n"
       "                                                              ^\n"},
      {"time_out_of_range", {}, {{"orologio,    12 ", "orologio,    25 "}},
       0,
       "{T}:5:14: warning: \"25\": hours 25 are not an hour of a day, and the clock is stored as 92540 s, "
       "which is outside a day; write hours from 0 to 23, minutes and seconds from 0 to 59\n"
       "orologio,    25              42            20 \n"
       "             ^\n"},
      {"time_out_of_range", {}, {{"13,16, 0, Roccafonda", "13,16, 60, Roccafonda"}},
       0,
       "{T}:28:70: warning: \"60\": seconds 60 are not a second of a minute, and the scheduled time is "
       "stored as 47820 s, which reads as 13:17; write hours from 0 to 23, minutes and seconds from 0 to "
       "59\n"
       "stazione,   38700, 12,  600,  0, 0, 0,  1,1,0,  4,1,1,   30,  13,16, 60, Roccafonda\n"
       "                                                                     ^\n"},
      {"stop_without_time", {}, {{"4,1,1,    0,   0, 0, 0, Crespa", "4,1,1,    30,   0, 0, 0, Crespa"}},
       0,
       "{T}:29:59: warning: \"30\": a stop time is given at a station without a scheduled time (0 0 0); give "
       "the station its time, or write the stop time 0\n"
       "stazione,   46000, 12,  500,  0, 0, 0,  1,1,0,  4,1,1,    30,   0, 0, 0, Crespa\n"
       "                                                          ^\n"},
      {"beyond_line_end", {}, {{"segnale,   52950,", "segnale,   63000,"}},
       0,
       "{T}:57:12: warning: \"63000\": this signal lies beyond the end of the line (62000 m), in the 7000 m "
       "the cell grid runs on past it; place it within the line\n"
       "segnale,   63000,   2, 4, 1,  1, 0,    2,  2,1,1, 0\n"
       "           ^\n"},
      {"timetable_too_fast", {}, {{"12,52, 0, Sorvino", "12,50, 0, Sorvino"}},
       0,
       "{T}:23:63: warning: \"12\": the train arrives at 12:50:27 at the earliest, 57 s after the scheduled "
       "arrival 12:49:30 (the time written minus the stop of 30 s), with the performance of {D}; give the train "
       "more time, or a shorter stop before\n"
       "stazione,   11000, 12,  700,  0, 0, 0,  1,1,0,  4,1,1,   30,  12,50, 0, Sorvino / Sorwein\n"
       "                                                              ^\n"
       "{T}:22:58: note: the stretch that costs the most time over the speed limits alone is the stop at Pradella "
       "/ Pradl (7800 m): starting and braking: 5 s\n"},
      {"slowdown_braking_too_long", {}, {{"velocita,    1400,   150", "velocita,    1400,   360"}},
       0,
       "{T}:33:19: warning: \"4500\": braking from 360 km/h, the speed in force at its advance warning (3300 m), "
       "down to 40 km/h needs 1235 m at 4.00 m/s², with the performance of {D}; the warning stands 1200 m before, "
       "which allows 354 km/h at most\n"
       "rallentamento,    4500,    40,  100, 0,  1,  0\n"
       "                  ^\n"},
      {"last_field_not_read", {}, {{"[fine]", "fine"}},
       0,
       "{T}:59:1: warning: \"fine\" is the last field of the text, and the last field is never read; end the "
       "text with \"[fine]\"\n"
       "fine\n"
       "^\n"},
      {"comment_not_a_comment", {{"[montagne]", "[montagne]\r\n# no mountains here"}}, {},
       0,
       "{L}:39:1: warning: \"# no mountains here\" is read as a field, not as a comment: only a field that "
       "holds \"-\" is a comment; start the line with \"--\"\n"
       "# no mountains here\n"
       "^\n"},
      {"third_hyphen_field", {}, {{"[codici]", "-- one\r\n-- two\r\n-- three\r\n[codici]"}},
       0,
       "{T}:60:1: warning: \"-- three\" holds \"-\", but only 2 such fields in a row are passed over as "
       "comments, so it is read as a keyword field; put the comment on fewer lines\n"
       "-- three\n"
       "^\n"},
      {"slowdown_not_below_limit", {}, {{"rallentamento,    4500,    40", "rallentamento,    4500,    150"}},
       0,
       "{T}:33:28: warning: \"150\": this slowdown's speed of 150 km/h is not below the speed limit of 150 km/h in "
       "force where it starts (4500 m, set by {T}:12), so it slows nothing; write a speed below 150 km/h, or leave "
       "the slowdown out\n"
       "rallentamento,    4500,    150,  100, 0,  1,  0\n"
       "                           ^\n"},
      {"speed_limit_zero", {}, {{"velocita,   16550,   120", "velocita,   16550,   0"}},
       0,
       "{T}:13:22: warning: \"0\": this speed limit of 0 km/h holds from 16550 m to 18500 m, which the train must "
       "run between the first station (0 m) and the last (55500 m), so it can never run there; write the speed the "
       "train may run at\n"
       "velocita,   16550,   0\n"
       "                     ^\n"},
      {"speed_limit_zero", {}, {{"velocita,       0,    30", "velocita,       100,    30"}},
       0,
       "{T}:10:17: warning: \"100\": no speed limit is in force before the first one, so the limit is 0 km/h from "
       "0 m to 100 m, which the train must run between the first station (0 m) and the last (55500 m), and it can "
       "never run there; write a speed limit at 0 m before this one\n"
       "velocita,       100,    30\n"
       "                ^\n"},
      {"speed_above_400", {}, {{"velocita,     700,   100", "velocita,     700,   450"}},
       0,
       "{T}:11:22: warning: \"450\": this speed limit lets the train run at 450 km/h, more than the 400 km/h any "
       "train runs, as if a position stood in the speed's place; write the position first, then the speed in "
       "km/h\n"
       "velocita,     700,   450\n"
       "                     ^\n"},
      {"position_and_speed_swapped", {},
       {{"rallentamento,    4500,    40,  100, 0,  1", "rallentamento,    30,    18000,  100, 0,  0"}},
       0,
       "{T}:33:19: warning: \"30\": this slowdown stands at 30 m with a speed of 18000 km/h, which reads as its "
       "speed and its position the wrong way round; write the position first, then the speed: \"18000, 30\"\n"
       "rallentamento,    30,    18000,  100, 0,  0,  0\n"
       "                  ^\n"},
      {"curve_side_not_s_or_d", {{"curvas3,  1700", "curval3,  1700"}}, {},
       0,
       "{L}:14:1: warning: \"curval3\": \"l\" is not a side, and a curve without an \"s\" turns to side d, so "
       "this one does; write \"curvas3\" for side s or \"curvad3\" for side d\n"
       "curval3,  1700,  400\n"
       "^\n"},
      {"value_count_differs", {}, {{"3,0,0, 0\r\nsegnale,    7100", "3,0,0, 0, 0\r\nsegnale,    7100"}},
       0,
       "{T}:37:54: warning: \"0\": a signal takes 11 values, and this line has 12; the field after the 11th is "
       "read as a keyword field, matches no record and is passed over; write 11 values\n"
       "segnale,    5500,   1, 5, 0,  0, 0,    0,  3,0,0, 0, 0\n"
       "                                                     ^\n"},
      {"value_count_differs", {}, {{"3,0,0, 0\r\nsegnale,    7100", "3,0,0\r\nsegnale,    7100"}},
       1,
       "{T}:37:1: warning: \"segnale\": a signal takes 11 values, and this line has 10, so the 11th is read from "
       "the line after; write 11 values on this line\n"
       "segnale,    5500,   1, 5, 0,  0, 0,    0,  3,0,0\n"
       "^\n"
       "{T}:38:1: note: the 11th value was read here, from the line after\n"
       "{T}:38:1: error 25: the hold time of segnale must be a whole number of seconds, not \"segnale\"\n"
       "segnale,    7100,   2, 3, 0,  0, 0,    2,  2,0,0, 0\n"
       "^\n"},
      // What the texts lose: errors of the tool, exit status 1.
      {"misspelt_keyword", {}, {{"aderenza,   16500", "aderenz,   16500"}},
       1,
       "{T}:8:1: error: \"aderenz\" is no keyword, so this line is not read: it and the 2 fields after it are "
       "lost; did you mean \"aderenza\"?\n"
       "aderenz,   16500,    70\n"
       "^\n"},
      {"record_outside_its_section", {{"[curve]", "-- curve"}}, {},
       1,
       "{L}:11:1: error: \"curvas6\" is a record of the text's body, but it stands in the general section, where "
       "it is not read: a section header is missing before it (such as \"[curve]\"); 18 more records after it "
       "are lost with it\n"
       "curvas6,  350,  100\n"
       "^\n"},
      {"text_cut_at_comma", {}, {{"Pradella / Pradl", "Pradella, Pradl"}},
       1,
       "{T}:22:83: error: \"Pradl\" is left out of the station's name, which ends at the comma before it; write "
       "the station's name without a comma\n"
       "stazione,    7800, 24,  200,  0, 0, 0,  0,0,0,  3,1,1,   30,  12,49, 0, Pradella, Pradl\n"
       "                                                                                  ^\n"},
      {"train_text_without_general", {}, {{"[generale]", "[generali]"}},
       1,
       "{T}:1:1: error: \"[generali]\": the train text has no \"[generale]\" header, and the compile reads nothing "
       "before one, so none of the train is read; did you mean \"[generale]\"?\n"
       "[generali]\n"
       "^\n"},
  };
  // Collects each row's code for the coverage pass at the end. Duplicates do no harm, because that
  // pass only looks for presence.
  std::vector<std::string> provati;
  for (const caso_avviso& c : casi) {
    // Tags every failure in this iteration with the row's code. Rows sharing a code can then be
    // told apart only by the differing message.
    SCOPED_TRACE(c.codice);
    // A fresh fixture per row, so each run sees only this row's edits on top of the built-in
    // texts.
    testi_controllati d(c.linea, c.treno);
    // No options: the human-readable diagnostics on standard error are what this row pins down.
    const prova::uscita u = d.controlla();
    EXPECT_EQ(u.stato, c.stato);
    // An exact match, so any change of wording, line, column or caret position fails here. The
    // placeholders are filled first.
    EXPECT_EQ(u.err, d.con_percorsi(c.messaggi));
    // JSON names the kind by its code: among the warnings, or among the
    // errors for what the texts lose.
    const prova::uscita j = d.controlla({"--json"});
    // The same texts are run again with `--json` to check the kind's code, not its wording.
    const auto v = prova::leggi_json(j.out);
    // This is an `ASSERT`, so output that is not JSON stops the whole test, and the rows after it
    // are not run.
    ASSERT_TRUE(v.has_value()) << j.out;
    // Set once any warning or error entry carries this row's code.
    bool trovato = false;
    // Both lists are searched, because rows with exit status 1 report their kind among the errors.
    for (const char* lista : {"warnings", "errors"}) {
      // `value` with a default gives an empty string for an entry without a `code`, so such an
      // entry matches nothing instead of throwing. Once a match is found, the `||` skips the later
      // comparisons.
      for (const auto& w : (*v)[lista]) trovato = trovato || w.value("code", "") == c.codice;
    }
    // The JSON output is printed on failure so the codes it did carry can be seen.
    EXPECT_TRUE(trovato) << j.out;
    // Recorded even when the checks above failed, since `EXPECT` does not stop the iteration.
    // Coverage therefore counts a row whether or not it passed.
    provati.push_back(c.codice);
  }
  // Every kind has its edit here.
  for (const genere_avviso* g : generi_avviso()) {
    // `avviso_record_sconosciuto` is exempt from the coverage check, so no row is required for it.
    if (g == &avviso_record_sconosciuto) continue;
    // The failure names the code that has no row in the table.
    EXPECT_NE(std::find(provati.begin(), provati.end(), g->codice), provati.end()) << g->codice;
  }
}

}  // namespace
