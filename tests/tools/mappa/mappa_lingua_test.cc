// The map in Italian: `map --lang it`, and the drawing's words from the
// catalogue; the record kinds and numbers stay as they are.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "scenario/comandi/comandi.h"
#include "scenario/mappa/disegno_mappa.h"
#include "tools/aiuti_prova.h"
#include "tools/file_di_prova.h"

namespace {

// The words every drawing of the built-in scenario shows, in each language.
const struct {
  const char* inglese;
  const char* italiano;
} parole_attese[] = {
    {"Morsalo_Torvia \xE2\x80\x94 train R20417", "Morsalo_Torvia \xE2\x80\x94 treno R20417"},
    {"speed limit (km/h)", "velocità massima (km/h)"},
    {"gradient (per mille)", "pendenza (per mille)"},
    {">adhesion<", ">aderenza<"},
    {">km along the line<", ">km dall&apos;origine<"},
    {">km by the progressives<", ">progressiva (km)<"},
    {">beyond the line&apos;s end, drawn narrow<", ">oltre la fine linea, in scala ridotta<"},
    {">markers that touch, drawn as one (its tooltip lists them)<",
     ">segni vicini disegnati come uno solo (passaci sopra col mouse per l&apos;elenco)<"},
    {">maximum-speed indicator boards<", ">indicatori di velocità massima<"},
    {"slowdown and its warning point", "rallentamento e suo avviso"},
    {"train graph: time of day along the line", "grafico orario: ora del giorno lungo la linea"},
    {"ceiling (limits, slowdowns, top speed, tail)", "tetto (limiti, rallentamenti, velocità massima del treno, coda)"},
    {"plan turned so that the line runs", "pianta ruotata perché la linea corra"},
    {": scheduled arrival ", ": arrivo in orario "},
};

// Keeps only the SVG text of disegna_mappa's result and drops its other fields, such as the count
// of left-out labels. The view takes the profile by address, so it refers into `m`.
std::string disegno(const modello& m, lingua l, std::string errore = {}) {
  opzioni_disegno o;
  o.parole = l;
  o.errore_compilazione = std::move(errore);
  return disegna_mappa(vista_scenario{m.punti, m.celle, &m.profilo}, o).svg;
}

TEST(MappaLingua, TheDrawingsWordsAreItalianAndItsNumbersTheSame) {
  const modello m = prova::scenario_incorporato();
  // Only the Italian drawing is given a compile error, so the Italian title suffix and error
  // banner can be checked below. The English one is drawn with no error text.
  const std::string it = disegno(m, lingua::it, "errore 12 a 3400 m"), en = disegno(m, lingua::en);
  // The searches run on the raw SVG text, not on parsed XML. That is why apostrophes are written
  // as the drawing escapes them (&apos;), and why entries wrapped in > and < match only the whole
  // content of a text node.
  for (const auto& p : parole_attese) {
    EXPECT_NE(it.find(p.italiano), std::string::npos) << p.italiano;
    EXPECT_EQ(it.find(p.inglese), std::string::npos) << p.inglese;
    EXPECT_NE(en.find(p.inglese), std::string::npos) << p.inglese;
  }
  EXPECT_NE(it.find("(compilato con un errore)</title>"), std::string::npos);
  EXPECT_NE(it.find(">questa compilazione ha registrato un errore: errore 12 a 3400 m<"), std::string::npos);
  // Only the words differ: the same elements, in the same places.
  auto elementi = [](const std::string& svg) {
    // Counts every '<', which covers start tags, end tags and other markup alike. Equal counts
    // show the same element structure, but not the same attributes or text.
    size_t n = 0;
    for (size_t p = svg.find('<'); p != std::string::npos; p = svg.find('<', p + 1)) ++n;
    return n;
  };
  // The English drawing is also given an error, with different words, so that both drawings carry
  // the error elements and the counts can match.
  EXPECT_EQ(elementi(it), elementi(disegno(m, lingua::en, "x")));
  // A part of the line says what it draws.
  opzioni_disegno parte;
  // The window is in metres: 20000 to 30000 is reported in the caption as kilometres with three
  // decimals, 20.000 to 30.000.
  parte.da = 20000;
  parte.a = 30000;
  parte.parole = lingua::it;
  EXPECT_NE(disegna_mappa(vista_scenario{m.punti, m.celle, &m.profilo}, parte).svg.find("; disegnata da 20.000 km a 30.000 km"),
            std::string::npos);
  // This is the drawing made when a compile leaves no cell grid; only its Italian notice is
  // checked.
  EXPECT_NE(disegna_mappa_senza_griglia("S \xE2\x80\x94 treno T", "errore 26", lingua::it)
                .svg.find("non ha lasciato una griglia di celle"),
            std::string::npos);
}

// --lang, then SCENARIO_LANG (the locale after it, as every command).
TEST(MappaLingua, MapTakesLangThenScenarioLang) {
  const modello m = prova::scenario_incorporato();
  prova::cartella_temporanea dir;
  // The three files get the names the compile driver writes, so the folder form of the command
  // finds them.
  dir.scrivi("Morsalo_Torvia_R20417.sim", prova::file_sim(m.punti));
  dir.scrivi("Morsalo_Torvia_R20417.dat", prova::file_dat(m.celle));
  dir.scrivi("Morsalo_Torvia_linea.dat", prova::file_linea(m.profilo));
  // Every run writes to standard output ("-o -"), with the extra options appended after the
  // folder.
  auto map = [&](std::vector<std::string> altri) {
    std::vector<std::string> a = {dir.percorso().string(), "-o", "-"};
    a.insert(a.end(), altri.begin(), altri.end());
    // The run goes through esegui_comando with "map", so the command's dispatch and its option
    // parsing are what is tested.
    return prova::esegui([](const std::vector<std::string>& x, std::ostream& out,
                            std::ostream& err) { return esegui_comando("map", x, out, err); },
                         a);
  };
  const prova::uscita en = map({}), it = map({"--lang", "it"});
  // SCENARIO_LANG is set to it only for the two runs that follow, then set back to en for the
  // tests that come after.
  prova::metti_ambiente("SCENARIO_LANG", "it");
  // The second run checks that --lang en overrides the environment's it.
  const prova::uscita dall_ambiente = map({}), sopra = map({"--lang", "en"});
  prova::metti_ambiente("SCENARIO_LANG", "en");
  ASSERT_EQ(it.stato, 0) << it.err;
  EXPECT_NE(it.out.find("velocità massima (km/h)"), std::string::npos);
  EXPECT_NE(en.out.find("speed limit (km/h)"), std::string::npos);
  // Whole outputs are compared, so taking the language from the environment must give exactly the
  // Italian drawing.
  EXPECT_EQ(dall_ambiente.out, it.out);
  EXPECT_EQ(sopra.out, en.out);
  // An unknown language is a usage error with status 2, and the message names the option.
  const prova::uscita sbagliata = map({"--lang", "fr"});
  EXPECT_EQ(sbagliata.stato, 2);
  EXPECT_NE(sbagliata.err.find("--lang"), std::string::npos) << sbagliata.err;
}

}  // namespace
