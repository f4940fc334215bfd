/*
 * Runs the scenario compile command on the built-in line and train texts, written into a temporary
 * folder, and checks what it prints, its exit status, the JSON it gives with --json and the files
 * it leaves in the output folder. testi_su_disco holds one pair of texts on disk and runs the
 * command over them. file_del_driver compiles the same bytes in memory through memorizza_percorso,
 * and the command's files must equal those byte for byte. Most tests are tables of edited texts
 * with the exact standard error expected, {L} and {T} standing for the texts' paths. The statuses
 * seen are 0 for a clean compile, 1 for a recorded error, 2 for a refused command line and 3 when
 * no files can be made; many runs also check that the source texts are unchanged.
 */
#include "scenario/compilazione/compila.h"
#include "scenario/comandi/comandi.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/memorizza_percorso.h"
#include "model/modello.h"
#include "text/archivio.h"
#include "tools/aiuti_prova.h"
#include "tools/json_prova.h"

namespace {

namespace fs = std::filesystem;
using prova::cartella_temporanea;
using prova::leggi_file;
using prova::modifiche;

// The texts follow the naming the command reads: the scenario name, then _linea.txt for the line
// text, and the train code followed by -.txt for the train text; the Refusals case with Other_R1
// shows the scenario name being taken from these names.
const char* const nome_linea = "Morsalo_Torvia_linea.txt";
const char* const nome_treno = "Morsalo_Torvia_R20417-.txt";
// The three files a full compile writes, in the order the command reports them. That order is
// compared both with the "wrote" lines on standard output and with the JSON files array, so it
// must not be sorted or changed.
const std::vector<std::string> nomi_binari = {"Morsalo_Torvia_linea.dat", "Morsalo_Torvia_R20417.sim",
                                              "Morsalo_Torvia_R20417.dat"};

// Two texts in a folder of their own, and a folder for the output.
struct testi_su_disco {
  // Temporary folder holding the texts under testi/ and the output folder; every path of the
  // struct lies inside it.
  cartella_temporanea t;
  // Paths as strings, ready to pass as command arguments.
  std::string linea, treno, uscita;
  // The exact bytes written, kept so that after a compile intatti can check the texts were not
  // touched, and so that file_del_driver can be given the same input.
  std::string byte_linea, byte_treno;

  // The byte members are filled from the arguments before the body runs, so the files are written
  // from them and not from the moved-from parameters.
  testi_su_disco(std::string l, std::string tr)
      : byte_linea(std::move(l)), byte_treno(std::move(tr)) {
    fs::create_directory(t.percorso() / "testi");
    // Both texts keep the nome_* names, so the command can take the scenario name and train code
    // from them without options.
    linea = t / (std::string("testi/") + nome_linea);
    treno = t / (std::string("testi/") + nome_treno);
    // Only the path is set and the folder is left uncreated, because whether it exists afterwards
    // is itself checked by the refusal tests.
    uscita = t / "out";
    prova::scrivi_file(linea, byte_linea);
    prova::scrivi_file(treno, byte_treno);
  }

  // Runs the command as LINE TRAIN -o OUT followed by any extra options, so options always come
  // after the fixed arguments.
  prova::uscita compila(std::vector<std::string> opzioni = {}) const {
    std::vector<std::string> a = {linea, treno, "-o", uscita};
    a.insert(a.end(), opzioni.begin(), opzioni.end());
    return prova::esegui(comando_compile, a);
  }

  // The texts are as they were written.
  bool intatti() const { return leggi_file(linea) == byte_linea && leggi_file(treno) == byte_treno; }

  // Every file of the output folder, by name.
  std::map<std::string, std::string> prodotti() const {
    std::map<std::string, std::string> f;
    // A run that never created the folder gives an empty map, which is what the refusals and the
    // status-3 cases expect.
    if (!fs::exists(uscita)) return f;
    // Keys are bare file names, not paths, so maps from different temporary folders and from the
    // in-memory driver compare directly; subfolders are not descended into.
    for (const auto& e : fs::directory_iterator(uscita)) f[e.path().filename().string()] = leggi_file(e.path());
    return f;
  }

  // {L} and {T} in `s` stand for the texts' paths.
  std::string con_percorsi(const std::string& s) const {
    // {L} is replaced throughout before {T}, giving the exact text standard error must equal.
    return prova::sostituisci(prova::sostituisci(s, "{L}", linea), "{T}", treno);
  }
};

// The files the builder's own driver writes for these texts.
std::map<std::string, std::string> file_del_driver(const std::string& linea, const std::string& treno, int32_t j,
                                                   const std::string& nome = "Morsalo_Torvia",
                                                   const std::string& codice = "R20417") {
  // Builds a model carrying only the scenario name and train code, and an in-memory archive
  // holding the two texts under the names the driver looks for, then compiles them with
  // memorizza_percorso.
  modello m;
  m.nome_scenario = nome;
  m.codice_treno = codice;
  archivio_memoria a;
  // Names are built from nome and codice as given, so for NamesFromOptions they hold the
  // single-byte form the driver receives.
  a.file[nome + "_linea.txt"] = linea;
  a.file[nome + "_" + codice + "-.txt"] = treno;
  // j is passed through unchanged. In these tests 0 gives the two files that --no-line-profile
  // leaves and 1 gives all three, as the size checks beside each call show.
  const esito_compilazione e = memorizza_percorso(m, a, j);
  std::map<std::string, std::string> f;
  // Only the files the driver reports as written are collected. For the status-3 cases of
  // MessagesStatusAndFiles the map is therefore empty, and it equals an empty output folder.
  for (const std::string& n : e.file_scritti) f[n] = a.file[n];
  return f;
}

TEST(Compila, BuiltInTextsGiveTheBuildersFiles) {
  testi_su_disco d(prova::testo_linea_incorporato(), prova::testo_treno_incorporato());
  const prova::uscita u = d.compila();
  EXPECT_EQ(u.stato, 0);
  EXPECT_EQ(u.err, "");
  // Each written file is announced on standard output as "wrote" and its full path, one per line,
  // in the order of nomi_binari.
  EXPECT_EQ(u.out, "wrote " + prova::unisci(d.uscita, "Morsalo_Torvia_linea.dat") + "\nwrote " +
                       prova::unisci(d.uscita, "Morsalo_Torvia_R20417.sim") + "\nwrote " +
                       prova::unisci(d.uscita, "Morsalo_Torvia_R20417.dat") + "\n");
  const auto f = d.prodotti();
  // Exactly the three files and nothing else may be in the output folder.
  ASSERT_EQ(f.size(), 3u);
  const fs::path golden(SCENARIO_GOLDEN_DIR);
  EXPECT_TRUE(prova::come_il_golden(f.at("Morsalo_Torvia_R20417.sim"), golden / "Morsalo_Torvia_R20417.sim"));
  EXPECT_TRUE(prova::come_il_golden(f.at("Morsalo_Torvia_R20417.dat"), golden / "Morsalo_Torvia_R20417.dat"));
  const std::string& profilo = f.at("Morsalo_Torvia_linea.dat");
  // The size is checked on its own before the golden comparison, so a length difference in this
  // large file shows up as plain numbers.
  EXPECT_EQ(profilo.size(), 1379964u);
  EXPECT_TRUE(prova::come_il_golden(profilo, fs::path(SCENARIO_GOLDEN_DIR) / "Morsalo_Torvia_linea.dat"));
  // The compile must leave both source texts byte for byte as written.
  EXPECT_TRUE(d.intatti());
}

TEST(Compila, WithoutLineProfile) {
  testi_su_disco d(prova::testo_linea_incorporato(), prova::testo_treno_incorporato());
  const prova::uscita u = d.compila({"--no-line-profile"});
  EXPECT_EQ(u.stato, 0);
  // Curve records are not read without a plan, and are not warned about.
  EXPECT_EQ(u.err, "");
  const auto f = d.prodotti();
  // With --no-line-profile the line profile is absent, and the files left must match the driver
  // run with 0.
  EXPECT_EQ(f.count("Morsalo_Torvia_linea.dat"), 0u);
  EXPECT_TRUE(f == file_del_driver(d.byte_linea, d.byte_treno, 0));
  // The count guards the equality above: two empty maps would also be equal.
  EXPECT_EQ(f.size(), 2u);
}

// Suffixes in any letter case name the texts as the right ones do: the files
// hold the bytes of the correctly named texts' compile.
TEST(Compila, SuffixesInAnyLetterCase) {
  // The reference comes from correctly named texts. Each spelling below must therefore give the
  // same file names, with the driver's lower-case suffixes, and the same bytes.
  const auto atteso = file_del_driver(prova::testo_linea_incorporato(), prova::testo_treno_incorporato(), 0);
  for (const auto& [l, tr] : std::vector<std::pair<std::string, std::string>>{
           {"Morsalo_Torvia_LINEA.TXT", "Morsalo_Torvia_R20417-.TXT"},
           {"Morsalo_Torvia_Linea.Txt", "Morsalo_Torvia_R20417-.tXt"},
           {"Morsalo_Torvia_linea.txt", "Morsalo_Torvia_R20417-.txt"}}) {
    SCOPED_TRACE(l + " " + tr);
    // A fresh folder for each spelling, so the outputs of one spelling cannot satisfy the next.
    cartella_temporanea t;
    prova::scrivi_file(t / l, prova::testo_linea_incorporato());
    prova::scrivi_file(t / tr, prova::testo_treno_incorporato());
    // --no-line-profile matches the driver's j of 0 used for the reference.
    const prova::uscita u = prova::esegui(comando_compile, {t / l, t / tr, "-o", t / "out", "--no-line-profile"});
    // Standard error is shown on failure, so a name that was not recognised and refused shows its
    // message.
    EXPECT_EQ(u.stato, 0) << u.err;
    std::map<std::string, std::string> f;
    for (const auto& e : fs::directory_iterator(t / "out")) f[e.path().filename().string()] = leggi_file(e.path());
    EXPECT_TRUE(f == atteso);
  }
}

// The train text given first is told so, not taken for a text of no name.
TEST(Compila, TextsInTheWrongOrder) {
  testi_su_disco d(prova::testo_linea_incorporato(), prova::testo_treno_incorporato());
  // Train text first: the run is refused with status 2, and the check below shows that no output
  // folder was made.
  const prova::uscita u = prova::esegui(comando_compile, {d.treno, d.linea, "-o", d.uscita});
  EXPECT_EQ(u.stato, 2);
  EXPECT_NE(u.err.find("the first text is a train text (it ends in \"-.txt\"); give the line text first"),
            std::string::npos)
      << u.err;
  EXPECT_FALSE(fs::exists(d.uscita));
}

// Names given as options, one the code page holds but ASCII does not: the
// files are named in UTF-8 on disk and hold Windows-1252 bytes.
TEST(Compila, NamesFromOptions) {
  cartella_temporanea t;
  prova::scrivi_file(t / "line.txt", prova::testo_linea_incorporato());
  prova::scrivi_file(t / "train.txt", prova::testo_treno_incorporato());
  // --output= is the joined form of -o. The scenario name is passed as UTF-8 bytes, as a command
  // line gives it.
  const prova::uscita u = prova::esegui(
      comando_compile, {t / "line.txt", t / "train.txt", "--output=" + (t / "out"), "--scenario", "Citt\xC3\xA0",
                        "--train-code", "R1"});
  EXPECT_EQ(u.stato, 0);
  EXPECT_EQ(u.err, "");
  // The driver gets the same name in its single-byte code-page form, and j of 1, so all three
  // files are expected.
  const auto atteso = file_del_driver(prova::testo_linea_incorporato(), prova::testo_treno_incorporato(), 1,
                                      "Citt\xE0", "R1");
  ASSERT_EQ(atteso.size(), 3u);
  // On disk each name appears in UTF-8, and is looked up through percorso_utf8 from that spelling.
  for (const char* n : {"Citt\xC3\xA0_linea.dat", "Citt\xC3\xA0_R1.sim", "Citt\xC3\xA0_R1.dat"}) {
    EXPECT_TRUE(fs::exists(percorso_utf8(prova::unisci(t / "out", n)))) << n;
  }
  // The .sim bytes must equal the driver's, whose key is the single-byte name: the name on disk
  // and the key in the archive differ in encoding, while the content is the same.
  EXPECT_TRUE(leggi_file(percorso_utf8(prova::unisci(t / "out", "Citt\xC3\xA0_R1.sim"))) == atteso.at("Citt\xE0_R1.sim"));
  // The content holds the name in its single-byte form, not in UTF-8.
  EXPECT_NE(atteso.at("Citt\xE0_R1.sim").find("Citt\xE0"), std::string::npos);
}

// What the author reads for representative failures, and the files written
// when asked for with an error: always those of the builder's driver, never a
// change to the texts.
TEST(Compila, MessagesStatusAndFiles) {
  // A case: edits to each built-in text, the exit status, and the exact standard error with {L}
  // and {T} for the paths.
  struct caso {
    const char* nome;
    modifiche linea;
    modifiche treno;
    int stato;
    std::string messaggi;  // standard error, {L} and {T} the texts' paths
  };
  // Three abbattimento records 50 m apart, put before [codici]. The expected notes show them on
  // cells 354 to 356, the cells five to seven before the slowdown start, leaving no room for its
  // speed marker.
  const std::string abbattimenti = "abbattimento, 17700, 0\r\nabbattimento, 17750, 0\r\nabbattimento, 17800, 0\r\n";
  // Status 1 is an error after which files are still written under --write-on-error. Status 3 is
  // an error where no files exist, as with no line length, no general section or a taken file mark
  // slot.
  const caso casi[] = {
      {"an error in the line text, under a tab",
       {{"ripetizione segnali 4 codici,    0,", "ripetizione segnali 4 codici,\t25,"}},
       {},
       1,
       "{L}:9:31: error 3: the start of the signal repetition is not a multiple of 50\n"
       "ripetizione segnali 4 codici,\t25,    60000\n"
       "                             \t^\n"},
      {"a signal on a cell that a sign of the line text holds",
       {},
       {{"segnale,    9450,", "segnale,    9550,"}},
       1,
       "{T}:39:13: error 16 at 9550 m: a signal falls on an occupied cell\n"
       "segnale,    9550,   2, 5, 1,  0, 0,    2,  2,1,0, 250\n"
       "            ^\n"
       "{L}:54:1: note: cell 192 already holds a sign, placed by this cartello_indicatore record\n"},
      {"a sign on an indicator board",
       {{"cartello_indicatore,  450,", "cartello_indicatore,  700,"}},
       {},
       1,
       "{L}:51:23: error 6 at 700 m: a sign falls on an occupied cell\n"
       "cartello_indicatore,  700,   (PONTE SUL   )(FIUME VERSAL)\n"
       "                      ^\n"
       "{L}:40:1: note: cell 15 already holds a maximum-speed indicator, placed by this indicatori_vmax record\n"},
      {"a slowdown whose end cell, l metres on, is taken",
       {{"cartello_indicatore,  450,", "cartello_indicatore,  4600,"}},
       {},
       1,
       "{T}:33:19: error 19 at 4500 m: the end cell of a slowdown is occupied\n"
       "rallentamento,    4500,    40,  100, 0,  1,  0\n"
       "                  ^\n"
       "{L}:51:1: note: cell 93 already holds a sign, placed by this cartello_indicatore record\n"},
      {"a train record beyond the grid",
       {},
       {{"segnale,    1350,", "segnale,    69000,"}},
       1,
       "{T}:36:13: error 15 at 69000 m: an item lies beyond the end of the cell grid\n"
       "segnale,    69000,   2, 4, 1,  0, 0,    0,  0,0,0, 0\n"
       "            ^\n"},
      {"a line record beyond the grid stops the train text at its first slowdown",
       {{"pendenza,  55500,", "pendenza,  69000,"}},
       {},
       1,
       "{L}:37:12: error 15 at 4500 m: an item lies beyond the end of the cell grid\n"
       "pendenza,  69000,   0\n"
       "           ^\n"
       "{T}:33:19: note: the train text stopped at this rallentamento record, its first signal or slowdown "
       "after that error, which took its position\n"},
      {"a number that is not one",
       {},
       {{"sabbia,    300", "sabbia,    3x0"}},
       1,
       "{T}:4:12: error 25: the sand of sabbia must be a whole number, not \"3x0\"\n"
       "sabbia,    3x0\n"
       "           ^\n"},
      {"a control character in a field",
       {},
       {{"sabbia,    300", "sabbia,    3\x01"}},
       1,
       "{T}:4:12: error 25: the sand of sabbia must be a whole number, not \"3\\x01\"\n"
       "sabbia,    3?\n"
       "           ^\n"},
      {"no line length: no grid, no file",
       {{"lunghezza percorso,    62000\r\n", ""}},
       {},
       3,
       "{L}:9:1: error 26: the line text gives no line length\n"
       "[curve]\n"
       "^\n"
       "note: the general section ends here without one\n"},
      {"two stations too close: the one before is named at its record",
       {},
       {{"stazione,   11000,", "stazione,    8100,"}},
       1,
       "{T}:23:14: error 22 at 8100 m: a station begins less than 350 m after the end of the station before it\n"
       "stazione,    8100, 12,  700,  0, 0, 0,  1,1,0,  4,1,1,   30,  12,52, 0, Sorvino / Sorwein\n"
       "             ^\n"
       "{T}:22:1: note: the station before it, \"Pradella / Pradl\", stands here; move one of the two\n"},
      {"no general section",
       {{"[generale]", "[general]"}},
       {},
       3,
       "{L}:1:1: error 102: the line text ends before a field holding \"[generale]\"\n"
       "[general]\n"
       "^\n"
       "note: did you mean \"[generale]\"?\n"},
      {"a kilometre progressive off the 50 m step",
       {{"150300", "150310"}},
       {},
       1,
       "{L}:3:40: error 2: a kilometre progressive's position or figure is not a multiple of 50\n"
       "progressiva chilometrica uno,    0,    150310,    1\n"
       "                                       ^\n"
       "note: kilometre progressives are checked once both texts are read\n"},
      {"the finishing pass finds no room before a slowdown",
       {},
       {{"[codici]", abbattimenti + "[codici]"}},
       1,
       "{T}:34:1: error 12 at 18050 m: no free cell for a speed marker in front of a slowdown start\n"
       "rallentamento,   18000,    30,  150, 1,  1,  0\n"
       "^\n"
       "{T}:60:1: note: cell 356, 5 cells before the start, holds an abbattimento item, placed by this "
       "abbattimento record\n"
       "{T}:59:1: note: cell 355, 6 cells before the start, holds an abbattimento item, placed by this "
       "abbattimento record\n"
       "{T}:58:1: note: cell 354, 7 cells before the start, holds an abbattimento item, placed by this "
       "abbattimento record\n"
       "note: a marker needs one of these three cells free: move the slowdown, or what stands there\n"
       "note: at cell 361, which holds the start of a slowdown\n"
       "note: cell 361, reported as 18050 m, takes 17976 to 18024 m of the text\n"},
      {"a sign in cell 1 takes the cell file's mark",
       {{"cartello_indicatore,  450,", "cartello_indicatore,  0,"}},
       {},
       3,
       "{L}:51:1: error 1250: a file mark slot was already taken before the marks were stamped\n"
       "cartello_indicatore,  0,   (PONTE SUL   )(FIUME VERSAL)\n"
       "^\n"
       "note: cell 1 holds a sign, and the cell file keeps its mark in that cell\n"},
      {"a misspelt keyword is an error, a field far from every keyword a warning",
       {{"sfondo uno,    0", "sfondo un0,    0"}},
       {{"[generale]\r\n", "[generale]\r\ncos\xE8 \"strano\"\x01\\\r\n"}},
       1,
       "{L}:6:1: error: \"sfondo un0\" is no keyword, so this line is not read: it and the field after it are "
       "lost; did you mean \"sfondo uno\"?\n"
       "sfondo un0,    0\n"
       "^\n"
       "{T}:2:1: warning: \"cos\xC3\xA8 \\\"strano\\\"\\x01\\\\\" matches no record and is passed over\n"
       "cos\xC3\xA8" " \"strano\"?\\\n"
       "^\n"},
      {"a curve beyond the grid stops the train text at its first slowdown: the curve is the cause",
       {{"curvad5,  55000,", "curvad5,  70000,"}},
       {},
       1,
       "{L}:29:11: error 15 at 4500 m: an item lies beyond the end of the cell grid\n"
       "curvad5,  70000,  350\n"
       "          ^\n"
       "{T}:33:19: note: the train text stopped at this rallentamento record, its first signal or slowdown "
       "after that error, which took its position\n"},
      {"a speed whose fifth does not fit a byte fails at the next speed record",
       {},
       {{"velocita,    1400,   150", "velocita,    1400,   -10"}},
       1,
       "{T}:12:22: error 25: the speed -10 km/h does not fit the cells: a speed is kept as its fifth in a byte, so it must lie between -2 and 1277 km/h\n"
       "velocita,    1400,   -10\n"
       "                     ^\n"
       "{T}:13:1: note: it failed here, when this velocita record carried the speed in force on to its cells\n"},
      {"the last speed fails in the tail",
       {},
       {{"velocita,   52950,    75", "velocita,   52950,    1400"}},
       1,
       "{T}:18:23: error 25: the speed 1400 km/h does not fit the cells: a speed is kept as its fifth in a byte, so it must lie between -2 and 1277 km/h\n"
       "velocita,   52950,    1400\n"
       "                      ^\n"
       "note: it failed when the speed in force filled the cells after the last record\n"},
      {"a gradient too large to take the 100 it is stored with fails at the next gradient record",
       {{"pendenza,  31700,   -1", "pendenza,  31700,   2147483600"}},
       {},
       1,
       "{L}:34:21: error 25: the gradient 2147483600 is too large: 100 is added to it before it is stored, so it must be at most 2147483547\n"
       "pendenza,  31700,   2147483600\n"
       "                    ^\n"
       "{L}:35:1: note: it failed here, when this pendenza record carried the gradient in force on to its "
       "cells\n"},
      {"an indicator figure that does not fit its packed value",
       {{"indicatori_vmax,  700,  95,  100,", "indicatori_vmax,  700,  95,  2000,"}},
       {},
       1,
       "{L}:40:1: error 25: a figure of this indicator does not fit: each pair of figures is kept as the side-s figure times 20 plus the side-d figure divided by 5, which must lie between -32768 and 32767\n"
       "indicatori_vmax,  700,  95,  2000,  105,  0,  95,  100,  105,  0\n"
       "^\n"},
      {"an adhesion is kept as its low 8 bits and never fails, with a warning",
       {},
       {{"aderenza,   16500,    70", "aderenza,   16500,    700"}},
       0,
       "{T}:8:23: warning: \"700\": an adhesion is kept in one byte, from 0 to 255, so this one is stored as 188; "
       "write a value in that range\n"
       "aderenza,   16500,    700\n"
       "                      ^\n"},
      {"a progressive whose figure cannot take the 100 it is raised by",
       {{"150300", "2147483600"}},
       {},
       1,
       "{L}:3:40: error 25: the kilometre figure 2147483600 does not fit once 100 is added to it, as it is for a progressive of kind 1: it must be at most 2147483547\n"
       "progressiva chilometrica uno,    0,    2147483600,    1\n"
       "                                       ^\n"
       "{L}:10:1: note: the kilometre progressives are put in order here, where the general section ends\n"},
      {"a section header holding a keyword is read as that record",
       {},
       {{"[stazioni]", "[stazione]"}},
       1,
       "{T}:19:1: error 25: the position of stazione must be a whole number of metres, not \"stazione\"\n"
       "[stazione]\n"
       "^\n"
       "note: \"[stazione]\" holds the keyword \"stazione\", so it was read as a stazione record, taking its "
       "values from the fields after it\n"
       "{T}:20:1: note: the position of stazione was read here\n"},
      {"a header read as a record that then fails with a code of its own",
       {},
       {{"[stazioni]", "[stazione], 1025"}},
       1,
       "{T}:19:1: error 8 at 1025 m: a station position is not a multiple of 50\n"
       "[stazione], 1025\n"
       "^\n"
       "note: write 1000 or 1050, the nearest multiples of 50\n"
       "note: \"[stazione]\" holds the keyword \"stazione\", so it was read as a stazione record, taking its "
       "values from the fields after it\n"
       "{T}:19:13: note: the position of stazione was read here\n"},
      {"a misspelled signal gives one error with its values folded in",
       {},
       {{"segnale,    1350,", "segnal,    1350,"}},
       1,
       "{T}:36:1: error: \"segnal\" is no keyword, so this line is not read: it and the 11 fields after it are "
       "lost; did you mean \"segnale\"?\n"
       "segnal,    1350,   2, 4, 1,  0, 0,    0,  0,0,0, 0\n"
       "^\n"},
      {"a misspelled gradient",
       {{"pendenza,  16600,", "pendenzza,  16600,"}},
       {},
       1,
       "{L}:32:1: error: \"pendenzza\" is no keyword, so this line is not read: it and the field after it are "
       "lost; did you mean \"pendenza\"?\n"
       "pendenzza,  16600,   -4\n"
       "^\n"},
      {"values with no keyword before them are an error",
       {},
       {{"segnale,    1350,", "1350,"}},
       1,
       "{T}:36:1: error: \"1350\" is no keyword, so this line is not read: it and the 10 fields after it are "
       "lost; write the keyword of the record whose values follow it\n"
       "1350,   2, 4, 1,  0, 0,    0,  0,0,0, 0\n"
       "^\n"},
      {"a number that is not a whole number",
       {},
       {{"sabbia,    300", "sabbia,    4.5"}},
       1,
       "{T}:4:12: error 25: the sand of sabbia must be a whole number, not 4.5\n"
       "sabbia,    4.5\n"
       "           ^\n"},
      {"a number too large for its field",
       {},
       {{"sabbia,    300", "sabbia,    40000"}},
       1,
       "{T}:4:12: error 25: 40000 does not fit the sand of sabbia: it must be a whole number from -32768 to 32767\n"
       "sabbia,    40000\n"
       "           ^\n"},
      {"an indicator on an indicator",
       {{"indicatori_vmax,  1400,", "indicatori_vmax,  700,"}},
       {},
       1,
       "{L}:41:19: error 21 at 700 m: a maximum-speed indicator falls on an occupied cell\n"
       "indicatori_vmax,  700,  140,  150,  150,  0,  140,  150,  150,  0\n"
       "                  ^\n"
       "{L}:40:1: note: cell 15 already holds a maximum-speed indicator, placed by this indicatori_vmax record\n"},
      {"an abbattimento item on a signal",
       {},
       {{"[codici]", "abbattimento, 1400, 0\r\n[codici]"}},
       1,
       "{T}:58:15: error 7 at 1400 m: an \"abbattimento\" item falls on an occupied cell\n"
       "abbattimento, 1400, 0\n"
       "              ^\n"
       "{T}:36:1: note: cell 28 already holds a signal, placed by this segnale record\n"},
      {"a slowdown's advance warning on an indicator",
       {},
       {{"rallentamento,    4500,", "rallentamento,    1900,"}},
       1,
       "{T}:33:19: error 17 at 1900 m: the advance-warning cell of a slowdown is occupied\n"
       "rallentamento,    1900,    40,  100, 0,  1,  0\n"
       "                  ^\n"
       "{L}:40:1: note: cell 15 already holds a maximum-speed indicator, placed by this indicatori_vmax record\n"},
      {"a slowdown's start on an indicator",
       {},
       {{"rallentamento,    4500,", "rallentamento,    700,"}},
       1,
       "{T}:33:19: error 18 at 700 m: the start cell of a slowdown is occupied\n"
       "rallentamento,    700,    40,  100, 0,  1,  0\n"
       "                  ^\n"
       "{L}:40:1: note: cell 15 already holds a maximum-speed indicator, placed by this indicatori_vmax record\n"},
      {"a slowdown's board on a sign",
       {},
       {{"rallentamento,    4500,", "rallentamento,    2400,"}},
       1,
       "{T}:33:19: error 20 at 2400 m: one of the four board cells before a slowdown warning is occupied\n"
       "rallentamento,    2400,    40,  100, 0,  1,  0\n"
       "                  ^\n"
       "{L}:53:1: note: cell 24 already holds a sign, placed by this cartello_indicatore record\n"},
      {"the finishing pass finds no room before a signal",
       {},
       {{"[codici]", "abbattimento, 2950, 0\r\nabbattimento, 2900, 0\r\n[codici]"},
        {"[segnali]\r\n", "[segnali]\r\nsegnale, 2950, 1,0,0,0,0,0,0,0,0,0\r\n"}},
       1,
       "{T}:36:1: error 11 at 3000 m: no free cell for the speed marker in front of a signal before a slowdown "
       "warning\n"
       "segnale, 2950, 1,0,0,0,0,0,0,0,0,0\n"
       "^\n"
       "note: at cell 60, which holds a signal\n"
       "note: cell 60, reported as 3000 m, takes 2925 to 2975 m of the text\n"},
      {"the finishing pass finds no room inside a slowdown",
       {},
       {{"rallentamento,    4500,    40,  100,", "rallentamento,    4500,    40,  600,"},
        {"[codici]", "abbattimento, 4900, 0\r\nabbattimento, 4950, 0\r\nabbattimento, 5000, 0\r\n[codici]"}},
       1,
       "{T}:33:1: error 13 at 4950 m: no free cell for a speed marker inside or after a slowdown\n"
       "rallentamento,    4500,    40,  600, 0,  1,  0\n"
       "^\n"
       "note: at cell 99, which holds an abbattimento item\n"
       "note: cell 99, reported as 4950 m, takes 4876 to 4924 m of the text\n"},
  };
  // Every case runs with --write-on-error, so the files left can be compared with the driver's
  // even after an error.
  for (const caso& c : casi) {
    SCOPED_TRACE(c.nome);
    testi_su_disco d(prova::modificato(prova::testo_linea_incorporato(), c.linea),
                     prova::modificato(prova::testo_treno_incorporato(), c.treno));
    const prova::uscita u = d.compila({"--write-on-error"});
    EXPECT_EQ(u.stato, c.stato);
    EXPECT_EQ(u.err, d.con_percorsi(c.messaggi));
    const auto f = d.prodotti();
    // The output must match the driver run with 1 in every case. Together with the size check
    // below, this means that for status 3 the driver also yields no files.
    EXPECT_TRUE(f == file_del_driver(d.byte_linea, d.byte_treno, 1));
    // Status 3 leaves no files; every other case here, error or not, leaves all three.
    EXPECT_EQ(f.size(), c.stato == 3 ? 0u : 3u);
    std::string scritti;
    if (c.stato != 3) {
      // The "wrote" lines appear even after an error, one per file, in the order of nomi_binari.
      for (const std::string& nome : nomi_binari) scritti += "wrote " + prova::unisci(d.uscita, nome) + "\n";
    }
    EXPECT_EQ(u.out, scritti);
    EXPECT_TRUE(d.intatti());
  }
}

// The commonest cause of each error code that the table above leaves out,
// with the message the author reads.
TEST(Compila, EachCodesCommonestCause) {
  // n sign records from 56100 m on, 50 m apart, on cells nothing else holds.
  auto cartelli = [](int n) {
    // Sign records from 56100 m on, 50 m apart. cartelli(61) ends at 56100 + 50 × 60 = 59100 m,
    // the position the error 27 case reports for the sign that goes past 80.
    std::string s;
    for (int i = 0; i < n; ++i) s += "cartello_indicatore, " + std::to_string(56100 + 50 * i) + ", (X)\r\n";
    return s;
  };
  // 81 mountain stretches, each 50 m long and starting every 300 m. The last, i = 80, runs from
  // 24000 to 24050 m: the record the error 28 case names as the one past 80.
  std::string montagne;
  for (int i = 0; i < 81; ++i) {
    montagne += "montagna, " + std::to_string(300 * i) + ", " + std::to_string(300 * i + 50) + ", 1\r\n";
  }
  // The closing line of a failed compile run without --write-on-error. {O} is later replaced by
  // the output folder's path.
  auto nessun_file = [](int codice) {
    return "no file written: error " + std::to_string(codice) + " recorded; {O} holds no files of an earlier compile\n";
  };
  struct caso {
    const char* nome;
    modifiche linea;
    modifiche treno;
    int stato;
    std::string messaggi;
  };
  // The line length in the wrong unit leaves no grid, hence status 3 with no closing line; every
  // other case is status 1 and ends with nessun_file of its code.
  const caso casi[] = {
      {"1: the line length in the wrong unit",
       {{"lunghezza percorso,    62000", "lunghezza percorso,    62000000"}}, {}, 3,
       "{L}:2:24: error 1: the line length is below 0 or greater than 1000000 m\n"
       "lunghezza percorso,    62000000\n"
       "                       ^\n"
       "note: the length is in metres, from 0 to 1000000: 62 km is 62000\n"},
      {"4: the end of the signal repetition off the step", {{"0,    60000", "0,    60025"}}, {}, 1,
       "{L}:9:40: error 4: the end of the signal repetition is not a multiple of 50\n"
       "ripetizione segnali 4 codici,    0,    60025\n"
       "                                       ^\n" + nessun_file(4)},
      {"5: a signal repetition without its number of codes",
       {{"ripetizione segnali 4 codici", "ripetizione segnali codici"}}, {}, 1,
       "{L}:9:1: error 5: the signal repetition key holds neither \"4\" nor \"9\"\n"
       "ripetizione segnali codici,    0,    60000\n"
       "^\n"
       "note: write \"ripetizione segnali 4 codici\" or \"ripetizione segnali 9 codici\"\n" + nessun_file(5)},
      {"9: a station's length off the 100 m step", {},
       {{"stazione,    7800, 24,  200,", "stazione,    7800, 24,  250,"}}, 1,
       "{T}:22:25: error 9 at 7800 m: a station length is not a multiple of 100\n"
       "stazione,    7800, 24,  250,  0, 0, 0,  0,0,0,  3,1,1,   30,  12,49, 0, Pradella / Pradl\n"
       "                        ^\n"
       "note: write 200 or 300, the nearest multiples of 100\n" + nessun_file(9)},
      {"10: signs and stations fill the point table, told once", {{"[fine]", cartelli(60) + "[fine]"}}, {}, 1,
       "{T}:20:1: error 10: the point table is full: the stations reach the sign texts\n"
       "stazione,       0, 12, 1000,  1, 0, 0,  4,1,0,  2,1,1,    1,  12,43, 0, MORSALO / MORSK\n"
       "^\n"
       "note: the line text's 80 sign texts take the point table's records from 80 down, the stations take "
       "theirs from 1 up, and this station, number 1, finds none left between them: use fewer signs or "
       "fewer stations\n" + nessun_file(10)},
      {"24: a first station too short to end past 100 m", {},
       {{"stazione,       0, 12, 1000,", "stazione,       0, 12,  200,"}}, 1,
       "{T}:20:1: error 24: a station ends at or before 100 m: its stop cell would be cell 1 or lower\n"
       "stazione,       0, 12,  200,  1, 0, 0,  4,1,0,  2,1,1,    1,  12,43, 0, MORSALO / MORSK\n"
       "^\n"
       "note: move the station on, or lengthen it, so that it ends beyond 100 m\n" + nessun_file(24)},
      {"27: more than 80 signs, told once", {{"[fine]", cartelli(61) + "[fine]"}}, {}, 1,
       "{L}:131:22: error 27 at 59100 m: more than 80 sign texts\n"
       "cartello_indicatore, 59100, (X)\n"
       "                     ^\n" + nessun_file(27)},
      {"28: more than 80 mountain stretches", {{"[montagne]\r\n", "[montagne]\r\n" + montagne}}, {}, 1,
       "{L}:119:11: error 28 at 24000 m: more than 80 mountain stretches\n"
       "montagna, 24000, 24050, 1\n"
       "          ^\n" + nessun_file(28)},
  };  for (const caso& c : casi) {
    SCOPED_TRACE(c.nome);
    testi_su_disco d(prova::modificato(prova::testo_linea_incorporato(), c.linea),
                     prova::modificato(prova::testo_treno_incorporato(), c.treno));
    // No --write-on-error here, so a status-1 error ends with the nessun_file line instead of
    // written files.
    const prova::uscita u = d.compila();
    EXPECT_EQ(u.stato, c.stato);
    std::string attesi = d.con_percorsi(c.messaggi);
    // Only the first {O} is replaced; each expected text holds at most one, from nessun_file.
    if (const size_t o = attesi.find("{O}"); o != std::string::npos) attesi.replace(o, 3, d.uscita);
    EXPECT_EQ(u.err, attesi);
  }
}

using json = nlohmann::json;

// Looks a key up in a JSON object, and records a test failure when the value is not an object or
// the key is missing.
const json& membro(const json& o, const char* chiave) {
  // Returned when the key is missing. A static null value keeps the returned reference valid, so
  // the test goes on and later checks fail instead of the run crashing. nullo is true for it, but
  // the failure above is still recorded.
  static const json assente;
  const bool c = o.is_object() && o.contains(chiave);
  EXPECT_TRUE(c) << chiave;
  return c ? o.at(chiave) : assente;
}

json risultato_json(const prova::uscita& u) {
  // JSON mode must leave standard error empty even when the compile fails, as ErrorWithItsPlace
  // and NoGridNoFiles show: every diagnostic goes into the object on standard output.
  EXPECT_EQ(u.err, "");
  const auto v = prova::leggi_json(u.out);
  EXPECT_TRUE(v.has_value()) << u.out;
  EXPECT_TRUE(v && v->is_object());
  // A parse failure gives a null value, so each member lookup that follows reports a missing key
  // instead of throwing.
  return v.value_or(json{});
}

// Null marks a member that is present but holds no value, as the place keys of a clean compile do.
bool nullo(const json& v) { return v.is_null(); }

// Reads a JSON array of strings in order; an element that is not a string throws, which fails the
// test.
std::vector<std::string> testi(const json& a) {
  std::vector<std::string> s;
  for (const auto& e : a) s.push_back(e.get<std::string>());
  return s;
}

// A clean compile gives error number 0, no error place or message, the three files in the order of
// nomi_binari, and empty warnings and notes arrays.
TEST(CompilaJson, CleanCompile) {
  testi_su_disco d(prova::testo_linea_incorporato(), prova::testo_treno_incorporato());
  const prova::uscita u = d.compila({"--json"});
  EXPECT_EQ(u.stato, 0);
  const json j = risultato_json(u);
  EXPECT_EQ(membro(j, "numero_errore").get<double>(), 0);
  // The error position is a number even with no error, unlike the place keys, which are null.
  EXPECT_EQ(membro(j, "posizione_errore").is_number(), true);
  for (const char* k : {"errore", "file", "line", "column", "message"}) EXPECT_TRUE(nullo(membro(j, k))) << k;
  EXPECT_EQ(testi(membro(j, "files")), nomi_binari);
  EXPECT_EQ(membro(j, "warnings").is_array(), true);
  EXPECT_TRUE(membro(j, "warnings").empty());
  EXPECT_EQ(membro(j, "notes").is_array(), true);
  EXPECT_TRUE(membro(j, "notes").empty());
}

// The same occupied-cell error as in the text table, now as JSON; --write-on-error makes the files
// array list all three.
TEST(CompilaJson, ErrorWithItsPlace) {
  testi_su_disco d(prova::testo_linea_incorporato(),
                   prova::modificato(prova::testo_treno_incorporato(), {{"segnale,    9450,", "segnale,    9550,"}}));
  const prova::uscita u = d.compila({"--json", "--write-on-error"});
  EXPECT_EQ(u.stato, 1);
  const json j = risultato_json(u);
  EXPECT_EQ(membro(j, "numero_errore").get<double>(), 16);
  EXPECT_EQ(membro(j, "posizione_errore").get<double>(), 9550);
  // errore is null here, while for the status-3 error of NoGridNoFiles it holds the code as a
  // string.
  EXPECT_TRUE(nullo(membro(j, "errore")));
  EXPECT_EQ(membro(j, "file").get<std::string>(), d.treno);
  EXPECT_EQ(membro(j, "line").get<double>(), 39);
  EXPECT_EQ(membro(j, "column").get<double>(), 13);
  // The message joins the error and its note with "; ". The note also appears below on its own,
  // with its own place.
  EXPECT_EQ(membro(j, "message").get<std::string>(),
            "a signal falls on an occupied cell; cell 192 already holds a sign, placed by this cartello_indicatore "
            "record");
  EXPECT_EQ(testi(membro(j, "files")), nomi_binari);
  // The note has the place of the record that holds the cell.
  const json& note = membro(j, "notes");
  ASSERT_EQ(note.size(), 1u);
  EXPECT_EQ(membro(note[0], "file").get<std::string>(), d.linea);
  EXPECT_EQ(membro(note[0], "line").get<double>(), 54);
  EXPECT_EQ(membro(note[0], "column").get<double>(), 1);
  EXPECT_EQ(membro(note[0], "message").get<std::string>(),
            "cell 192 already holds a sign, placed by this cartello_indicatore record");
}

// A note without a place of its own has null place keys; every warning has
// its code and its notes.
TEST(CompilaJson, NotesAndWarningCodes) {
  // Two edits. The last speed of 1400 fails in the tail with error 25. A speed of 122, which is
  // not a multiple of 5, gives a speed_rounded warning at its record, since a speed is kept as its
  // fifth.
  testi_su_disco d(prova::testo_linea_incorporato(),
                   prova::modificato(prova::testo_treno_incorporato(),
                                     {{"velocita,   52950,    75", "velocita,   52950,    1400"},
                                      {"velocita,   16550,   120", "velocita,   16550,   122"}}));
  const prova::uscita u = d.compila({"--json"});
  EXPECT_EQ(u.stato, 1);
  const json j = risultato_json(u);
  EXPECT_EQ(membro(j, "numero_errore").get<double>(), 25);
  EXPECT_EQ(membro(j, "line").get<double>(), 18);
  const json& note = membro(j, "notes");
  ASSERT_EQ(note.size(), 1u);
  // The tail note has no record of its own, so its file, line and column are all null.
  for (const char* k : {"file", "line", "column"}) EXPECT_TRUE(nullo(membro(note[0], k))) << k;
  EXPECT_EQ(membro(note[0], "message").get<std::string>(),
            "it failed when the speed in force filled the cells after the last record");
  const json& avvisi = membro(j, "warnings");
  ASSERT_EQ(avvisi.size(), 1u);
  EXPECT_EQ(membro(avvisi[0], "code").get<std::string>(), "speed_rounded");
  EXPECT_EQ(membro(avvisi[0], "line").get<double>(), 13);
  // Every warning carries a notes array, even when it is empty.
  EXPECT_EQ(membro(avvisi[0], "notes").is_array(), true);
}

TEST(CompilaJson, NoGridNoFiles) {
  // Removing the line length leaves no grid: status 3, error 26.
  testi_su_disco d(prova::modificato(prova::testo_linea_incorporato(), {{"lunghezza percorso,    62000\r\n", ""}}),
                   prova::testo_treno_incorporato());
  const prova::uscita u = d.compila({"--json"});
  EXPECT_EQ(u.stato, 3);
  const json j = risultato_json(u);
  EXPECT_EQ(membro(j, "numero_errore").get<double>(), 26);
  // For this status-3 error, errore holds the code as a string beside the numeric numero_errore.
  EXPECT_EQ(membro(j, "errore").get<std::string>(), "26");
  EXPECT_EQ(membro(j, "file").get<std::string>(), d.linea);
  EXPECT_EQ(membro(j, "line").get<double>(), 9);
  EXPECT_EQ(membro(j, "message").get<std::string>(),
            "the line text gives no line length; the general section ends here without one");
  // files is still present, as an empty array, and the output folder holds nothing.
  EXPECT_EQ(membro(j, "files").is_array(), true);
  EXPECT_TRUE(membro(j, "files").empty());
  EXPECT_TRUE(d.prodotti().empty());
}

// Windows-1252 fields come out as UTF-8, quotes and control characters escaped.
TEST(CompilaJson, WarningsWithAwkwardCharacters) {
  // The inserted field starts after two blanks, hence column 3. It holds a byte above ASCII,
  // quotes, a control byte and a backslash.
  testi_su_disco d(prova::testo_linea_incorporato(),
                   prova::modificato(prova::testo_treno_incorporato(),
                                     {{"[generale]\r\n", "[generale]\r\n  cos\xE8 \"strano\"\x01\\\r\n"}}));
  const prova::uscita u = d.compila({"--json"});
  EXPECT_EQ(u.stato, 0);
  const json j = risultato_json(u);
  const json& avvisi = membro(j, "warnings");
  ASSERT_EQ(avvisi.size(), 1u);
  const json& a = avvisi[0];
  EXPECT_EQ(membro(a, "file").get<std::string>(), d.treno);
  EXPECT_EQ(membro(a, "line").get<double>(), 2);
  EXPECT_EQ(membro(a, "column").get<double>(), 3);
  EXPECT_EQ(membro(a, "message").get<std::string>(),
            "\"cos\xC3\xA8 \"strano\"\x01\\\" matches no record and is passed over");
}

// Nothing is compiled, written or created when the command line or the
// files are wrong; the texts stay as they are.
TEST(Compila, Refusals) {
  // Each refusal must end with status 2, nothing on standard output and the exact message; the
  // setup below builds each obstacle.
  testi_su_disco d(prova::testo_linea_incorporato(), prova::testo_treno_incorporato());
  // The temporary folder as a string, for building paths to the obstacles beside the texts.
  const std::string t = d.t.percorso().string();
  // A plain file, to be given as the output folder.
  prova::scrivi_file(t + "/file", "x");
  // A folder named as one of the files the compile writes, so writing that file fails.
  fs::create_directories(t + "/taken/Morsalo_Torvia_R20417.sim");
  fs::create_directories(t + "/shared");
  prova::scrivi_file(t + "/big_linea.txt", "");
  // An empty file grown to 64 × 2^20 + 1 bytes, one byte past the 64 MiB the message names as the
  // limit for a source text.
  fs::resize_file(t + "/big_linea.txt", (64u << 20) + 1);
  // A line text placed in the output folder under the name a compile of scenario X writes, so
  // writing that output would overwrite the text being compiled.
  prova::scrivi_file(t + "/shared/X_linea.dat", d.byte_linea);
  // The usage line that follows each refusal of the arguments themselves; refusals of files and
  // folders have none.
  const std::string uso =
      "usage: scenario compile LINE_TEXT TRAIN_TEXT -o OUTDIR [options]  (see 'scenario compile --help')\n";
  struct caso {
    std::vector<std::string> argomenti;
    std::string errore;
  };
  // The first six cases are refusals of files and folders with no usage line; the rest are
  // argument refusals followed by uso.
  const caso casi[] = {
      {{d.linea, t + "/testi/Morsalo_Torvia_R99-.txt", "-o", d.uscita},
       "scenario compile: cannot read " + t + "/testi/Morsalo_Torvia_R99-.txt: No such file or directory\n"},
      {{t + "/testi", d.treno, "-o", d.uscita}, "scenario compile: cannot read " + t + "/testi: it is a folder\n"},
      {{t + "/big_linea.txt", d.treno, "-o", d.uscita, "--scenario", "Morsalo_Torvia"},
       "scenario compile: cannot read " + t + "/big_linea.txt: larger than 64 MiB, too large for a source text\n"},
      {{d.linea, d.treno, "-o", t + "/file"}, "scenario compile: cannot write into " + prova::unisci(t, "file") + ": it is not a folder\n"},
      {{d.linea, d.treno, "-o", t + "/taken"},
       "scenario compile: cannot write " + prova::unisci(t + "/taken", "Morsalo_Torvia_R20417.sim") + ": it is a folder\n"},
      {{t + "/shared/X_linea.dat", d.treno, "-o", t + "/shared", "--scenario", "X", "--train-code", "Y"},
       "scenario compile: cannot write " + prova::unisci(t + "/shared", "X_linea.dat") + ": it is the text " + t +
           "/shared/X_linea.dat being compiled\n"},
      {{d.linea, d.treno}, "scenario compile: no output folder given (-o OUTDIR)\n" + uso},
      {{d.linea, "-o", d.uscita}, "scenario compile: a line text and a train text are needed\n" + uso},
      {{d.linea, d.treno, d.treno, "-o", d.uscita},
       "scenario compile: only a line text and a train text are compiled\n" + uso},
      {{d.linea, d.treno, "-o", d.uscita, "--jsn"}, "scenario compile: The following argument was not expected: --jsn\n" + uso},
      {{d.linea, d.treno, "-o", d.uscita, "-o", d.uscita}, "scenario compile: --output: At Most 1 required but received 2\n" + uso},
      {{d.linea, d.treno, "-o"}, "scenario compile: --output: 1 required OUTDIR missing\n" + uso},
      {{d.linea, t + "/Other_R1-.txt", "-o", d.uscita},
       "scenario compile: the line text \"" + d.linea + "\" names the scenario \"Morsalo_Torvia\" but the train text \"" +
           t + "/Other_R1-.txt\" names it \"Other\"; rename one of them or give --scenario NAME\n" + uso},
      {{d.linea, d.treno, "-o", d.uscita, "--train-code", "R/1"},
       "scenario compile: the train code \"R/1\" cannot be used: it holds a path separator\n" + uso},
  };
  for (const caso& c : casi) {
    SCOPED_TRACE(c.errore);
    const prova::uscita u = prova::esegui(comando_compile, c.argomenti);
    EXPECT_EQ(u.stato, 2);
    EXPECT_EQ(u.out, "");
    EXPECT_EQ(u.err, c.errore);
  }
  // No case created the output folder.
  EXPECT_FALSE(fs::exists(d.uscita));
  // taken still holds only the folder put in it, and shared only its line text, whose bytes are
  // unchanged: nothing was written beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(t + "/taken"), fs::directory_iterator()), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(t + "/shared"), fs::directory_iterator()), 1);
  EXPECT_TRUE(leggi_file(t + "/shared/X_linea.dat") == d.byte_linea);
  EXPECT_TRUE(d.intatti());
}

// In Italian: the files written, and the refusals of a folder that cannot be
// written, in the author's language.
TEST(Compila, WhatItWritesAndWhyItCannotInItalian) {
  testi_su_disco d(prova::testo_linea_incorporato(), prova::testo_treno_incorporato());
  const std::string t = d.t.percorso().string();
  // --lang it turns the "wrote" lines into "scritto" lines, with the same paths in the same order.
  const prova::uscita u = d.compila({"--lang", "it"});
  EXPECT_EQ(u.stato, 0) << u.err;
  std::string scritti;
  for (const std::string& nome : nomi_binari) scritti += "scritto " + prova::unisci(d.uscita, nome) + "\n";
  EXPECT_EQ(u.out, scritti);

  // The same folder obstacles as in Refusals, whose messages must now come in Italian.
  prova::scrivi_file(t + "/file", "x");
  fs::create_directories(t + "/taken/Morsalo_Torvia_R20417.sim");
  const struct {
    std::string uscita, errore;
  } casi[] = {
      {t + "/file", "scenario compile: impossibile scrivere in " + prova::unisci(t, "file") + ": non è una cartella\n"},
      {t + "/taken", "scenario compile: impossibile scrivere " +
                         prova::unisci(t + "/taken", "Morsalo_Torvia_R20417.sim") + ": è una cartella\n"},
  };
  for (const auto& c : casi) {
    // Each run must end with status 2 and the Italian message.
    const prova::uscita r = prova::esegui(comando_compile, {d.linea, d.treno, "-o", c.uscita, "--lang", "it"});
    EXPECT_EQ(r.stato, 2);
    EXPECT_EQ(r.err, c.errore);
  }
}

// Whatever the texts hold, the compile ends with a numbered error or a
// result: its status and code, never a crash, and the texts stay as they were.
TEST(Compila, BadInputEndsWithItsCodeAndStatus) {
  std::string binario;
  // 4096 bytes from a fixed-seed multiply-and-add sequence, taking the top byte of each 32-bit
  // state: the same noise comes on every run, so a failing case can be repeated.
  uint32_t x = 12345;
  for (int i = 0; i < 4096; ++i) {
    x = x * 1103515245u + 12345u;
    binario += static_cast<char>(x >> 24);
  }
  const std::string linea = prova::testo_linea_incorporato();
  const std::string treno = prova::testo_treno_incorporato();
  // Commas stand in for every line end, so the whole text is a single line.
  std::string senza_a_capo = "[generale],lunghezza percorso,1000,[corpo],pendenza,100,1,[fine]";
  // A general section with a line length of 1000 m and an opened body; several cases build on it.
  const std::string corta = "[generale]\r\nlunghezza percorso, 1000\r\n[corpo]\r\n";
  struct caso {
    const char* nome;
    std::string linea, treno;
    int stato;
    int32_t numero_errore;
  };
  // Expected status and numero_errore for each input. 102 and 26 come with status 3, when the line
  // text gives no general section or no line length. Status 1 with numero_errore 0 is a failure
  // that carries no numbered code.
  const caso casi[] = {
      {"empty line text", "", treno, 3, 102},
      {"empty train text", linea, "", 0, 0},
      {"binary line text", binario, treno, 3, 102},
      {"binary train text: no \"[generale]\", so nothing of it is read", linea, binario, 1, 0},
      // Its lines read as fields followed by values: records meant and lost.
      {"binary after [generale]: passed over, with errors", linea, "[generale]\r\n" + binario, 1, 0},
      {"no line ends at all", senza_a_capo, "", 0, 0},
      {"a line of a million bytes", corta + std::string(1000000, 'x') + "\r\n[fine]\r\n", "", 0, 0},
      {"a sign text past 32767 bytes", corta + "cartello_indicatore, 450, " + std::string(40000, 'S') + "\r\n", "",
       1, 25},
      {"a line length past 32 bits", "[generale]\r\nlunghezza percorso, 99999999999\r\n[x]\r\n", treno, 3, 25},
      {"a station byte past 255", corta,
       "[generale]\r\nstazione, 1000, 300, 200, 0,0,0, 0,0,0, 0,0,0, 0, 0,0,0, A\r\n", 1, 25},
      {"a sabbia past 16 bits", corta, "[generale]\r\nsabbia, 40000\r\n", 1, 25},
      // A NUL byte is an ordinary character: the key still holds both words.
      {"NUL bytes inside a field", std::string("[generale]\r\nlunghezza\0percorso, 1000\r\n[x]\r\n", 39), "", 0, 0},
      {"NUL bytes in place of the key", std::string("[generale]\r\n\0\0\0, 1000\r\n[x]\r\n", 27), "", 3, 26},
  };
  for (const caso& c : casi) {
    SCOPED_TRACE(c.nome);
    testi_su_disco d(c.linea, c.treno);
    // JSON and --write-on-error together, so every case gives a parseable result and, unless its
    // status is 3, all three files.
    const prova::uscita u = d.compila({"--json", "--write-on-error"});
    EXPECT_EQ(u.stato, c.stato) << u.err;
    const auto v = prova::leggi_json(u.out);
    ASSERT_TRUE(v.has_value()) << u.out;
    // Searches the raw output text, so it relies on the object being written with no blank after
    // the colon and with another member after numero_errore.
    EXPECT_NE(u.out.find("\"numero_errore\":" + std::to_string(c.numero_errore) + ","), std::string::npos) << u.out;
    EXPECT_TRUE(d.intatti());
    // Even bad input leaves all three files, unless it ends with status 3.
    EXPECT_EQ(d.prodotti().size(), c.stato == 3 ? 0u : 3u);
  }
}

}  // namespace
