/*
 * Tests the SVG map drawing and the `map` command by parsing every drawing with tinyxml2 into a
 * flat list of elements in document order. Checks then pick elements by name, id, class, colour
 * and the title element that follows a mark. Scenarios come from three sources: the built-in model
 * (encoded to files and decoded as the command does), a generated long line compiled once per
 * length and cached, or an author compile carrying its records. Command tests write into temporary
 * folders and compare the exit status, the first line of the error output and the drawing written.
 */
#include "scenario/mappa/mappa.h"
#include "scenario/comandi/comandi.h"
#include "scenario/compilazione/compilazione_autore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "scenario/compilati/ispeziona.h"
#include "formato/codifiche.h"
#include "scenario/mappa/oggetti_mappa.h"
#include "scenario/mappa/provenienza_mappa.h"
#include "text/codifica.h"
#include "core/memorizza_percorso.h"
#include "scenari_generati.h"
#include "tools/file_di_prova.h"

namespace {

// ---- The drawings, read with a real XML parser -----------------------------

struct elemento_xml {
  std::string nome;
  std::vector<std::pair<std::string, std::string>> attributi;
  std::string testo;  // character data directly inside, references resolved

  // The first attribute with that name wins. An absent attribute gives an empty string, so absent
  // and empty look the same to callers.
  std::string attributo(const std::string& a) const {
    for (const auto& [k, v] : attributi) {
      if (k == a) return v;
    }
    return "";
  }
};

struct documento_xml {
  std::string errore;  // empty when the document is well-formed
  std::vector<elemento_xml> elementi;  // in document order
};

struct lettore_xml {
  // The elements of a document in document order; `errore` names what keeps
  // the text from being well-formed XML.
  static documento_xml leggi(const std::string& t) {
    documento_xml d;
    // This first parse, which collapses whitespace, only decides well-formedness and supplies the
    // error text; its tree is not used.
    tinyxml2::XMLDocument x(true, tinyxml2::COLLAPSE_WHITESPACE);
    x.Parse(t.data(), t.size());
    // On error the element list stays empty, and callers see only `errore`.
    if (x.Error()) {
      d.errore = x.ErrorStr();
      return d;
    }
    // Whitespace is kept as written.
    tinyxml2::XMLDocument esatto(true, tinyxml2::PRESERVE_WHITESPACE);
    esatto.Parse(t.data(), t.size());
    // Only the root element and what it holds are collected; comments or declarations outside the
    // root are not.
    aggiungi(esatto.RootElement(), d);
    return d;
  }

  // Walks the tree depth first: each element is pushed before its children, and its children
  // before its next sibling, which yields document order. The recursion is as deep as the nesting.
  static void aggiungi(const tinyxml2::XMLElement* e, documento_xml& d) {
    for (; e; e = e->NextSiblingElement()) {
      elemento_xml el;
      el.nome = e->Name();
      for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
        el.attributi.emplace_back(a->Name(), a->Value());
      }
      // Only text nodes that are direct children are joined here. Text inside nested elements
      // belongs to those elements' own entries.
      for (const tinyxml2::XMLNode* n = e->FirstChild(); n; n = n->NextSibling()) {
        if (const tinyxml2::XMLText* t = n->ToText()) el.testo += t->Value();
      }
      d.elementi.push_back(std::move(el));
      aggiungi(e->FirstChildElement(), d);
    }
  }
};

// ---- Helpers ------------------------------------------------------------------

struct file_scenario {
  std::string sim, dat, linea;
};

// The built-in scenario's files, as the compile driver writes them.
file_scenario file_incorporati() {
  // The static local encodes the built-in scenario once per process; each call returns a copy.
  static const file_scenario f = [] {
    const modello m = prova::scenario_incorporato();
    return file_scenario{prova::file_sim(m.punti), prova::file_dat(m.celle), prova::file_linea(m.profilo)};
  }();
  return f;
}

// Decodes the files as the command does.
scenario_binario decodifica(const file_scenario& f, bool con_linea) {
  scenario_binario s;
  auto p = decodifica_punti(f.sim);
  auto c = decodifica_celle(f.dat);
  EXPECT_TRUE(p.ok() && c.ok());
  s.punti = p.dati;
  s.celle = c.dati;
  if (con_linea) {
    auto l = decodifica_profilo(f.linea);
    EXPECT_TRUE(l.ok());
    s.profilo = l.dati;
  }
  return s;
}

// Uses the stream form of disegna_mappa, the one the command's output goes through, and requires
// the result to be well-formed.
documento_xml disegno(const scenario_binario& s) {
  std::ostringstream out;
  disegna_mappa(s, out);
  documento_xml d = lettore_xml::leggi(out.str());
  EXPECT_EQ(d.errore, "");
  return d;
}

// Matches the whole text of a `text` element, so a label that only contains `testo` does not
// count.
bool ha_testo(const documento_xml& d, const std::string& testo) {
  return std::any_of(d.elementi.begin(), d.elementi.end(),
                     [&](const elemento_xml& e) { return e.nome == "text" && e.testo == testo; });
}

size_t occorrenze(const std::string& testo, const std::string& parte) {
  size_t n = 0;
  // Each search restarts one byte after the last match, so overlapping matches are all counted:
  // "aa" occurs twice in "aaa".
  for (size_t i = testo.find(parte); i != std::string::npos; i = testo.find(parte, i + 1)) ++n;
  return n;
}

size_t quanti(const documento_xml& d, const std::string& nome) {
  return static_cast<size_t>(
      std::count_if(d.elementi.begin(), d.elementi.end(), [&](const elemento_xml& e) { return e.nome == nome; }));
}

// Returns the first element carrying that id, or nullptr.
const elemento_xml* con_id(const documento_xml& d, const std::string& id) {
  for (const elemento_xml& e : d.elementi) {
    if (e.attributo("id") == id) return &e;
  }
  return nullptr;
}

std::vector<std::string> nomi_stazioni(const tabella_punti& p) {
  std::vector<std::string> n;
  // Slot 0 is skipped; the station names are points 1 to ultima_stazione inclusive. Each name is
  // converted with cp1252_a_utf8 so it compares with the parsed text.
  for (int k = 1; k <= ruoli_di(p).ultima_stazione; ++k) n.push_back(cp1252_a_utf8(p[static_cast<size_t>(k)].testo));
  return n;
}

using prova::esecuzione;

// Calls the mappa function directly, without going through the command dispatch.
esecuzione esegui(const std::vector<std::string>& argomenti) { return prova::esegui(mappa, argomenti); }

std::string leggi(const std::filesystem::path& p) {
  // Opened in binary so the bytes can be compared exactly with the standard output of another run.
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// ---- The drawing ----------------------------------------------------------------

TEST(Mappa, BuiltInScenarioDrawsThePlanWithEveryStation) {
  scenario_binario s = decodifica(file_incorporati(), true);
  documento_xml d = disegno(s);
  ASSERT_FALSE(d.elementi.empty());
  const elemento_xml& svg = d.elementi[0];
  EXPECT_EQ(svg.nome, "svg");
  EXPECT_EQ(svg.attributo("xmlns"), "http://www.w3.org/2000/svg");
  // The width is fixed at 1600.0, and the viewBox height must equal the height attribute.
  EXPECT_EQ(svg.attributo("viewBox"), "0 0 1600.0 " + svg.attributo("height"));

  std::vector<std::string> nomi = nomi_stazioni(s.punti);
  ASSERT_EQ(nomi.size(), 12u);
  // Index 6 is the seventh station, whose name has a non-ASCII letter, so the encoding conversion
  // is exercised.
  EXPECT_EQ(nomi[6], "Cal\xC3\xA8/ Kaltig");
  for (const std::string& n : nomi) EXPECT_TRUE(ha_testo(d, n)) << n;

  ASSERT_NE(con_id(d, "plan"), nullptr);
  ASSERT_NE(con_id(d, "scale"), nullptr);
  // The plan's 68999 points, thinned to what the width can show.
  size_t punti = 0;
  for (const elemento_xml& e : d.elementi) {
    // The plan is drawn as polylines stroked #333. Each point is written "x,y", so counting commas
    // counts points.
    if (e.nome == "polyline" && e.attributo("stroke") == "#333") {
      std::string p = e.attributo("points");
      punti += static_cast<size_t>(std::count(p.begin(), p.end(), ',')) ;
    }
  }
  // The bounds require the plan to be thinned well below its 68999 points without being cut down
  // to a sketch.
  EXPECT_GT(punti, 300u);
  EXPECT_LT(punti, 5000u);
  // 22 signals, 2 slowdowns, 20 signs and 10 indicator boards, each with its description.
  // Markers that touch are drawn as one, whose description lists them all.
  size_t segnali = 0, cartelli = 0;
  for (const elemento_xml& e : d.elementi) {
    if (e.nome != "title") continue;
    // A merged marker's title lists several descriptions, so occurrences are counted rather than
    // titles.
    segnali += occorrenze(e.testo, "segnale in cell ");
    cartelli += occorrenze(e.testo, "cartello in cell ");
  }
  EXPECT_EQ(segnali, 22u);
  EXPECT_EQ(cartelli, 20u);
  EXPECT_TRUE(std::any_of(d.elementi.begin(), d.elementi.end(), [](const elemento_xml& e) {
    return e.nome == "title" &&
           e.testo.find("cartello in cell 10, reported as 500 m, takes 425 to 475 m of the text (0.500 km): "
                       "(PONTE SUL   )(FIUME VERSAL)") != std::string::npos;
  }));
  // A station names the stop cell its extent's end fills, as inspect does; a kind of 25 or above has none.
  auto titolo = [&d](const std::string& inizio) {
    for (const elemento_xml& e : d.elementi) {
      // rfind with position 0 can only match at the start, so this is a starts-with test.
      if (e.nome == "title" && e.testo.rfind(inizio, 0) == 0) return e.testo;
    }
    return std::string();
  };
  EXPECT_EQ(titolo("station 3,"), "station 3, kind 24, at 7800 m, extent 7700 to 7900 m; stop cell: end at 7900 m "
                                  "(cell 157, which takes an end at 7876 to 7924 m)");
  // Station 2 has kind 27, which is 25 or above, so its title ends after the extent with no stop
  // cell.
  EXPECT_EQ(titolo("station 2,"), "station 2, kind 27, at 1600 m, extent 1500 to 1700 m");
  // The sign's text is a label of its own, its blanks run together.
  EXPECT_TRUE(ha_testo(d, "(PONTE SUL )(FIUME VERSAL)"));
  EXPECT_TRUE(ha_testo(d, "speed limit (km/h)"));
  EXPECT_TRUE(ha_testo(d, "gradient (per mille)"));
  EXPECT_TRUE(ha_testo(d, "adhesion"));
}

TEST(Mappa, WithoutLineProfileOnlyTheChartsAreDrawn) {
  // The profile is left undecoded, so the plan and its scale cannot be drawn.
  scenario_binario s = decodifica(file_incorporati(), false);
  documento_xml d = disegno(s);
  EXPECT_EQ(con_id(d, "plan"), nullptr);
  EXPECT_EQ(con_id(d, "scale"), nullptr);
  EXPECT_NE(con_id(d, "distance"), nullptr);
  EXPECT_TRUE(ha_testo(d, "no line profile file: only the charts along the line"));
  // The station names, three charts, the distance axis and its row of the
  // progressives, the legend, and the two charts of the run with the hover
  // strips of its speed.
  EXPECT_EQ(quanti(d, "g"), 10u);
  for (const std::string& n : nomi_stazioni(s.punti)) EXPECT_TRUE(ha_testo(d, n)) << n;
}

TEST(Mappa, TextsWithMarkupAndControlCharactersStayWellFormed) {
  const struct {
    std::string in;
    std::string out;
  } casi[] = {
      {"Roccafonda", "Roccafonda"},
      {"A&B <C> \"D\" 'E'", "A&amp;B &lt;C&gt; &quot;D&quot; &apos;E&apos;"},
      {"a\tb\nc\rd", "a\tb\nc\rd"},
      {std::string("x\x01y\x1Fz\x00", 6), "x\xEF\xBF\xBDy\xEF\xBF\xBDz\xEF\xBF\xBD"},
      {"Cal\xC3\xA8 \xE2\x82\xAC", "Cal\xC3\xA8 \xE2\x82\xAC"},
      {"Cal\xE8", "Cal\xEF\xBF\xBD"},
      {"\xEF\xBF\xBF", "\xEF\xBF\xBD"},
  };
  // Markup characters become entities and tab, newline and CR are kept. Other control bytes,
  // including the NUL that the length-6 constructor lets into the input, become the same
  // three-byte replacement, as do the byte sequences the last two cases give. Valid UTF-8 passes
  // through.
  for (const auto& c : casi) EXPECT_EQ(testo_xml(c.in), c.out);

  scenario_binario s = decodifica(file_incorporati(), true);
  // Station 1's name carries markup, a control byte and a high byte. The expected text shows it
  // passes both the code-page conversion and the escaping.
  s.punti[1].testo = "A&B <C> \"D\" 'E' \x01\x81";
  // The scenario point's text becomes the drawing's title, the second element in document order,
  // right after the svg root.
  s.punti[punto_scenario].testo = "<svg>";
  documento_xml d = disegno(s);
  EXPECT_TRUE(ha_testo(d, "A&B <C> \"D\" 'E' \xEF\xBF\xBD\xC2\x81"));
  EXPECT_EQ(d.elementi[1].nome, "title");
  EXPECT_EQ(d.elementi[1].testo, "<svg> \xE2\x80\x94 train R20417");
}

TEST(Mappa, PlanThatCannotBeDrawnLeavesTheCharts) {
  // Two points of the plan: (x0, y0) and (x1, y1), the first one empty or not.
  const struct {
    uint8_t primo;
    double x1, y1;
    bool disegnato;
  } casi[] = {
      {variante_vuota, 5, 5, true},           // a single point
      {variante_doppio, 1e308, 1e308, false},  // farther apart than a double can say
      {variante_vuota, 0, std::numeric_limits<double>::quiet_NaN(), false},
  };
  // Each case's first points sit at -1e308, paired with its second points. A span of 1e308 -
  // (-1e308) exceeds the largest double, and a NaN coordinate cannot be placed. In either case the
  // plan is dropped with the notice, and the charts are still drawn.
  for (const auto& c : casi) {
    scenario_binario s = decodifica(file_incorporati(), false);
    profilo_linea p;
    p.limite = 1;
    p.tipi = {std::vector<uint8_t>{c.primo, variante_doppio}, std::vector<uint8_t>{c.primo, variante_doppio}};
    p.valori = {serie_coordinate{-1e308, c.x1}, serie_coordinate{-1e308, c.y1}};
    s.profilo = p;
    documento_xml d = disegno(s);
    EXPECT_EQ(con_id(d, "plan") != nullptr, c.disegnato) << c.x1;
    EXPECT_EQ(ha_testo(d, "the line profile cannot be drawn: only the charts along the line"), !c.disegnato);
  }
}

// Random bytes in the small files: whatever decodes draws well-formed.
TEST(Mappa, DamagedFilesStillDrawWellFormed) {
  const std::string buoni[3] = {prova::file_sim(prova::punti_di_prova()), prova::celle_di_prova(),
                                prova::linea_di_prova()};
  // A fixed seed makes the 300 damaged variants the same on every run.
  std::mt19937 caso(417);
  int disegnati = 0;
  for (int k = 0; k < 300; ++k) {
    std::string f[3] = {buoni[0], buoni[1], buoni[2]};
    // Each variant gets 1 to 6 byte overwrites, each in one of the three files chosen at random.
    for (int volte = 1 + static_cast<int>(caso() % 6); volte > 0; --volte) {
      std::string& d = f[caso() % 3];
      d[caso() % d.size()] = static_cast<char>(caso());
    }
    auto p = decodifica_punti(f[0]);
    auto c = decodifica_celle(f[1]);
    auto l = decodifica_profilo(f[2]);
    // Only variants that all three decoders accept are drawn; the rest are skipped.
    if (!p.ok() || !c.ok() || !l.ok()) continue;
    scenario_binario s{p.dati, c.dati, l.dati};
    std::ostringstream out;
    disegna_mappa(s, out);
    EXPECT_EQ(lettore_xml::leggi(out.str()).errore, "");
    ++disegnati;
  }
  // At least 100 of the 300 must decode, so the check is not met by skipping nearly everything.
  EXPECT_GT(disegnati, 100);
}

// ---- The command ------------------------------------------------------------------

TEST(Mappa, FolderOrFilesGiveTheSameDrawing) {
  prova::cartella_temporanea dir;
  file_scenario f = file_incorporati();
  std::string sim = dir.scrivi("Morsalo_Torvia_R20417.sim", f.sim);
  std::string dat = dir.scrivi("Morsalo_Torvia_R20417.dat", f.dat);
  std::string linea = dir.scrivi("Morsalo_Torvia_linea.dat", f.linea);
  // An unrelated file in the folder must not stop the command or change the drawing.
  dir.scrivi("Morsalo_Torvia_R20417_note.txt", "passed over");
  std::filesystem::path uscita = dir.percorso() / "out" / "mappa.svg";
  std::filesystem::create_directory(uscita.parent_path());

  esecuzione r = esegui({dir.percorso().string(), "-o", uscita.string()});
  EXPECT_EQ(r.stato, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::string da_cartella = leggi(uscita);
  EXPECT_EQ(lettore_xml::leggi(da_cartella).errore, "");
  // After a successful write, no file with a .part suffix is left beside the output.
  EXPECT_FALSE(std::filesystem::exists(uscita.string() + ".part"));

  // The files are given in a different order and written to standard output; the drawing must
  // match the folder's byte for byte.
  r = esegui({linea, sim, dat, "--output", "-"});
  EXPECT_EQ(r.stato, 0) << r.err;
  EXPECT_EQ(r.out, da_cartella);

  r = esegui({sim, dat, "-o", "-"});
  EXPECT_EQ(r.stato, 0) << r.err;
  EXPECT_NE(r.out.find("no line profile file"), std::string::npos);
}

TEST(Mappa, FolderWithSeveralScenariosPicksByName) {
  prova::cartella_temporanea dir;
  file_scenario f = file_incorporati();
  dir.scrivi("Morsalo_Torvia_R20417.sim", f.sim);
  dir.scrivi("Morsalo_Torvia_R20417.dat", f.dat);
  // The other scenario's files are not valid, so success shows that only the files named after the
  // .sim were read.
  dir.scrivi("Altra_X1.dat", "not a cell file");
  dir.scrivi("Morsalo_Torvia_linea.dat", f.linea);
  dir.scrivi("Altra_linea.dat", "not a profile");
  esecuzione r = esegui({dir.percorso().string(), "-o", "-"});
  EXPECT_EQ(r.stato, 0) << r.err;
  EXPECT_NE(r.out.find("id=\"plan\""), std::string::npos);
}

TEST(Mappa, UsageErrorsAndBadInputs) {
  prova::cartella_temporanea dir;
  file_scenario f = file_incorporati();
  std::string sim = dir.scrivi("M_T.sim", f.sim);
  // 16 bytes is not a whole number of 15-byte cells, since 16 leaves 1 over, so the cell file is
  // rejected before decoding.
  std::string guasto = dir.scrivi("M_T.dat", std::string(16, '\0'));
  std::filesystem::path vuota = dir.percorso() / "vuota";
  std::filesystem::create_directory(vuota);
  std::filesystem::path doppia = dir.percorso() / "doppia";
  std::filesystem::create_directory(doppia);
  // Two .sim files in one folder make the scenario ambiguous; the .dat copy there does not change
  // the count.
  for (const char* n : {"A_T.sim", "B_T.sim", "A_T.dat"}) dir.scrivi("doppia/" + std::string(n), f.sim);
  std::string assente = (dir.percorso() / "assente.dat").string();
  std::string dati_altri = dir.scrivi("A_T.dat", f.dat);
  std::string dati_altri_2 = dir.scrivi("B_T.dat", f.dat);
  // Because M_T.sim.txt exists, the case that names it fails on its suffix rather than as a
  // missing file.
  dir.scrivi("M_T.sim.txt", "notes");

  const struct {
    std::vector<std::string> argomenti;
    std::string errore;  // the first line of the error output
  } casi[] = {
      {{sim}, "scenario map: no output file: give -o MAP.svg"},
      {{"-o", "x.svg"}, "scenario map: no folder or files given"},
      {{sim, "-o"}, "scenario map: --output: 1 required FILE missing"},
      {{sim, "--colour", "-o", "x.svg"}, "scenario map: The following argument was not expected: --colour"},
      {{sim, "note.txt", "-o", "x.svg"},
       "scenario map: note.txt: no such file or folder"},
      {{sim, sim + ".txt", "-o", "x.svg"},
       "scenario map: " + sim + ".txt: not a name of a scenario file (it should end in .sim, .dat or _linea.dat)"},
      {{vuota.string(), "-o", "x.svg"}, "scenario map: no train scenario file (.sim) in " + vuota.string()},
      {{doppia.string(), "-o", "x.svg"},
       "scenario map: 2 train scenario files (.sim) in " + doppia.string() +
           "; give --scenario and --train-code to pick one"},
      {{sim, "-o", "x.svg"}, "scenario map: no train cell file (.dat) among the files given"},
      {{sim, dati_altri, dati_altri_2, "-o", "x.svg"},
       "scenario map: no train cell file named M_T.dat among the files given"},
      {{sim, guasto, "-o", "x.svg"}, "scenario map: " + guasto + ": 16 bytes is not a whole number of 15-byte cells"},
      {{sim, assente, "-o", "x.svg"}, "scenario map: " + assente + ": no such file or folder"},
  };
  for (const auto& c : casi) {
    esecuzione r = esegui(c.argomenti);
    EXPECT_EQ(r.stato, 2) << c.errore;
    // Only the first line of the error output is compared; any usage text after it is ignored.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.errore);
    EXPECT_EQ(r.out, "");
  }
  // No failed run may leave x.svg in the working folder.
  EXPECT_FALSE(std::filesystem::exists("x.svg"));

  esecuzione aiuto = esegui({"--help"});
  EXPECT_EQ(aiuto.stato, 0);
  // Help exits with 0 and writes the usage line first, on standard output.
  EXPECT_EQ(aiuto.out.rfind("usage: scenario map DIR|FILES -o MAP.svg\n", 0), 0u);
}

TEST(Mappa, UnwritableOutputIsReported) {
  prova::cartella_temporanea dir;
  file_scenario f = file_incorporati();
  std::string sim = dir.scrivi("M_T.sim", f.sim);
  std::string dat = dir.scrivi("M_T.dat", f.dat);
  std::string uscita = (dir.percorso() / "manca" / "m.svg").string();
  esecuzione r = esegui({sim, dat, "-o", uscita});
  // A failed write gives status 1, unlike the usage errors' 2, and the message ends with the
  // system's text for the missing folder.
  EXPECT_EQ(r.stato, 1);
  EXPECT_EQ(r.err, "scenario map: cannot write " + uscita + ": No such file or directory\n");
}

// ---- The files the compile driver writes ---------------------------------------

TEST(Mappa, FilesWrittenByTheCompileDriver) {
  const file_scenario f = file_incorporati();
  prova::cartella_temporanea dir;
  const std::string percorsi[] = {dir.scrivi("Morsalo_Torvia_R20417.sim", f.sim),
                                  dir.scrivi("Morsalo_Torvia_R20417.dat", f.dat),
                                  dir.scrivi("Morsalo_Torvia_linea.dat", f.linea)};
  for (const std::string& n : percorsi) {
    std::ostringstream out, err;
    // The driver-written files must pass inspect with no warning before the map is drawn from the
    // folder.
    EXPECT_EQ(ispeziona({n}, out, err), 0) << n;
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(out.str().find("warning:"), std::string::npos) << out.str();
  }
  esecuzione r = esegui({dir.percorso().string(), "-o", "-"});
  ASSERT_EQ(r.stato, 0) << r.err;
  documento_xml d = lettore_xml::leggi(r.out);
  EXPECT_EQ(d.errore, "");
  auto p = decodifica_punti(f.sim);
  ASSERT_TRUE(p.ok());
  std::vector<std::string> stazioni = nomi_stazioni(p.dati);
  EXPECT_EQ(stazioni.size(), 12u);
  for (const std::string& n : stazioni) EXPECT_TRUE(ha_testo(d, n)) << n;
}


// ---- The labels -------------------------------------------------------------------

struct scatola {
  double x, y, w, h;
};

std::vector<scatola> scatole_etichette(const documento_xml& d) {
  std::vector<scatola> v;
  for (const elemento_xml& e : d.elementi) {
    // Label boxes are the rects of class label-box; std::stod throws if one lacks a coordinate.
    if (e.nome != "rect" || e.attributo("class") != "label-box") continue;
    v.push_back({std::stod(e.attributo("x")), std::stod(e.attributo("y")), std::stod(e.attributo("width")),
                 std::stod(e.attributo("height"))});
  }
  return v;
}

// Every pair of label boxes, compared: the first overlap found, or "".
std::string prima_sovrapposizione(const std::vector<scatola>& v) {
  for (size_t i = 0; i < v.size(); ++i) {
    for (size_t j = i + 1; j < v.size(); ++j) {
      const scatola& a = v[i];
      const scatola& b = v[j];
      // The comparisons are strict, so boxes that only share an edge do not overlap: with a.x = 0
      // and a.w = 10, a box at b.x = 10 gives 10 < 10, which is false.
      if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h) {
        return "boxes " + std::to_string(i) + " and " + std::to_string(j) + " overlap";
      }
    }
  }
  return "";
}

// A generated line compiled once, and drawn from its model.
const modello& linea_generata(int32_t km) {
  // Cached by length: a std::map keeps its nodes in place on insert, so references already
  // returned stay valid.
  static std::map<int32_t, modello> fatte;
  auto it = fatte.find(km);
  if (it != fatte.end()) return it->second;
  modello m = modello_generato();
  archivio_memoria a;
  // The generated texts are stored in the memory archive first; memorizza_percorso then compiles
  // from them, and the compile must record no error.
  deposita_testi(m, a, testi_generati(km));
  memorizza_percorso(m, a, 1);
  EXPECT_EQ(m.numero_errore, 0);
  return fatte.emplace(km, std::move(m)).first->second;
}

documento_xml disegno_di(const modello& m, const opzioni_disegno& o, size_t* omesse = nullptr) {
  const esito_disegno e = disegna_mappa(vista_scenario{m.punti, m.celle, &m.profilo}, o);
  // When asked for, the count of labels the drawing left out is passed back.
  if (omesse) *omesse = e.etichette_omesse;
  documento_xml d = lettore_xml::leggi(e.svg);
  EXPECT_EQ(d.errore, "");
  return d;
}

TEST(Mappa, LabelsNeverOverlapAndTheLeftOutAreCounted) {
  const modello incorporato = prova::scenario_incorporato();
  const struct {
    const char* caso;
    const modello& m;
    opzioni_disegno o;
  } casi[] = {
      {"built-in", incorporato, {}},
      {"built-in, 20 to 40 km", incorporato, {20000, 40000, ""}},
      {"900 km", linea_generata(900), {}},
      {"900 km, 300 to 330 km", linea_generata(900), {300000, 330000, ""}},
  };
  for (const auto& c : casi) {
    size_t omesse = 0;
    documento_xml d = disegno_di(c.m, c.o, &omesse);
    std::vector<scatola> v = scatole_etichette(d);
    EXPECT_GT(v.size(), 3u) << c.caso;
    EXPECT_EQ(prima_sovrapposizione(v), "") << c.caso;
    const elemento_xml* nota = con_id(d, "labels-left-out");
    // The note must exist exactly when some label was left out, and its text starts with that
    // count followed by " label".
    EXPECT_EQ(nota != nullptr, omesse > 0) << c.caso;
    if (nota) {
      EXPECT_EQ(nota->testo.rfind(std::to_string(omesse) + " label", 0), 0u) << nota->testo;
    }
  }
  // The whole built-in line has room for every station name; 900 km has not
  // for every label.
  size_t omesse = 0;
  documento_xml d = disegno_di(incorporato, {}, &omesse);
  for (const std::string& n : nomi_stazioni(incorporato.punti)) EXPECT_TRUE(ha_testo(d, n)) << n;
  documento_xml lunga = disegno_di(linea_generata(900), {}, &omesse);
  EXPECT_GT(omesse, 0u);
  // Markers that would touch are drawn as one that counts them: none touch,
  // and none is lost.
  for (const documento_xml* x : {&d, &lunga}) {
    std::vector<std::pair<double, double>> centri;
    size_t contati = 0;
    for (size_t i = 0; i + 1 < x->elementi.size(); ++i) {
      const elemento_xml& e = x->elementi[i];
      // A signal marker is a circle filled #c62828 whose next element is its title.
      if (e.nome != "circle" || e.attributo("fill") != "#c62828" || x->elementi[i + 1].nome != "title") continue;
      centri.emplace_back(std::stod(e.attributo("cx")), std::stod(e.attributo("cy")));
      const std::string& t = x->elementi[i + 1].testo;
      // A lone signal's title starts "segnale in cell " and counts 1. A merged marker's title
      // starts with its count, which std::stoul reads up to the first non-digit.
      contati += t.rfind("segnale in cell ", 0) == 0 ? 1 : std::stoul(t);
    }
    for (size_t i = 1; i < centri.size(); ++i) {
      // Only markers next to each other in document order are compared; their centres must be at
      // least 6 apart.
      EXPECT_GE(std::hypot(centri[i].first - centri[i - 1].first, centri[i].second - centri[i - 1].second), 6.0);
    }
    // The expected counts are 22 signals on the built-in line and 360 on the generated one.
    EXPECT_EQ(contati, x == &d ? 22u : 360u);
  }
}

TEST(Mappa, PartOfTheLineIsDrawnAtItsOwnScale) {
  const modello m = prova::scenario_incorporato();
  documento_xml intera = disegno_di(m, {});
  documento_xml parte = disegno_di(m, {20000, 40000, ""});
  auto scala = [](const documento_xml& d) {
    for (size_t i = 0; i < d.elementi.size(); ++i) {
      // The scale's two texts are taken as the second and third elements after the element with id
      // "scale", so this depends on the order in which the scale is drawn.
      if (d.elementi[i].attributo("id") == "scale") return d.elementi[i + 2].testo + "|" + d.elementi[i + 3].testo;
    }
    return std::string();
  };
  EXPECT_NE(scala(intera), scala(parte));
  EXPECT_TRUE(std::any_of(parte.elementi.begin(), parte.elementi.end(), [](const elemento_xml& e) {
    return e.nome == "text" && e.testo.find("; drawn from 20.000 km to 40.000 km") != std::string::npos;
  }));
  // The distance axis runs over the part only.
  std::vector<std::string> tacche;
  bool in_asse = false;
  for (const elemento_xml& e : parte.elementi) {
    // Any group starts or ends the collection, so texts of a group nested inside the axis are not
    // taken.
    if (e.nome == "g") in_asse = e.attributo("id") == "distance";
    if (in_asse && e.nome == "text" && e.testo != "km along the line") tacche.push_back(e.testo);
  }
  ASSERT_FALSE(tacche.empty());
  EXPECT_EQ(tacche.front(), "20");
  EXPECT_EQ(tacche.back(), "40");
  // Only the stations of the part are named.
  for (const stazione_mappa& st : stazioni_di(m.punti)) {
    // Both ends are inclusive: a station at exactly 20000 or 40000 m is expected to be named.
    const bool dentro = st.posizione >= 20000 && st.posizione <= 40000;
    EXPECT_EQ(ha_testo(parte, cp1252_a_utf8(st.p->testo)), dentro) << st.posizione;
  }

  // Through the command, and its usage errors.
  prova::cartella_temporanea dir;
  file_scenario f = file_incorporati();
  std::string sim = dir.scrivi("M_T.sim", f.sim);
  std::string dat = dir.scrivi("M_T.dat", f.dat);
  // --from and --to are kilometres; 40.5 is shown as 40.500.
  esecuzione r = esegui({sim, dat, "--from", "20", "--to", "40.5", "-o", "-"});
  EXPECT_EQ(r.stato, 0) << r.err;
  EXPECT_NE(r.out.find("drawn from 20.000 km to 40.500 km"), std::string::npos);
  const struct {
    std::vector<std::string> argomenti;
    std::string errore;
  } sbagliati[] = {
      {{"--from", "40", "--to", "20"}, "scenario map: --to 20 is not past --from 40"},
      {{"--from", "-1"}, "scenario map: --from and --to take kilometres from 0 to 1000000, not -1"},
      {{"--to", "x"}, "scenario map: Could not convert: --to = x"},
  };
  for (const auto& c : sbagliati) {
    std::vector<std::string> a = {sim, dat, "-o", "-"};
    a.insert(a.end(), c.argomenti.begin(), c.argomenti.end());
    esecuzione e = esegui(a);
    EXPECT_EQ(e.stato, 2);
    // Only a prefix of the first line is compared, as long as the expected text.
    EXPECT_EQ(e.err.substr(0, e.err.find('\n')).substr(0, c.errore.size()), c.errore);
  }
}

TEST(Mappa, MapOfACompileWithAnErrorSaysSoAtTheTop) {
  const modello m = prova::scenario_incorporato();
  documento_xml buona = disegno_di(m, {});
  EXPECT_EQ(con_id(buona, "compile-error"), nullptr);
  // With neither end of the window set, the whole line is drawn, carrying the compile error text.
  documento_xml d = disegno_di(m, {std::nullopt, std::nullopt, "error 12 at 3400 m"});
  const elemento_xml* e = con_id(d, "compile-error");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->testo, "this compile recorded an error: error 12 at 3400 m");
  // The error also changes the svg title, the second element in document order.
  EXPECT_EQ(d.elementi[1].testo, "Morsalo_Torvia \xE2\x80\x94 train R20417 (compiled with an error)");
}

TEST(Mappa, SlowdownsDipTheSpeedProfile) {
  const modello m = prova::scenario_incorporato();
  documento_xml d = disegno_di(m, {});
  const elemento_xml* limite = nullptr;
  const elemento_xml* profilo = nullptr;
  size_t rallentamenti = 0;
  for (const elemento_xml& e : d.elementi) {
    if (e.nome == "path" && e.attributo("class") == "limit") limite = &e;
    // Only the first profile path is taken, while `limite` ends on the last limit path. The two
    // must differ, since slowdowns pull the profile below the limit.
    if (e.nome == "path" && e.attributo("class") == "profile" && !profilo) profilo = &e;
    if (e.nome == "title" && e.testo.rfind("slowdown ", 0) == 0 && e.testo.find(" from ") != std::string::npos) {
      ++rallentamenti;
    }
  }
  ASSERT_TRUE(limite && profilo);
  EXPECT_NE(limite->attributo("d"), profilo->attributo("d"));
  EXPECT_EQ(rallentamenti, 2u);
}

}  // namespace

namespace {

// The train's earliest run under the charts: its speed over the ceiling with
// where it starts braking, a hover at every few units, and the train graph
// with the timetable's times, the late ones marked as `timing` finds them.
TEST(Mappa, TheTrainsRunIsDrawnOverItsCeilingWithTheTrainGraph) {
  const documento_xml d = disegno(decodifica(file_incorporati(), true));
  ASSERT_TRUE(con_id(d, "train-speed"));
  ASSERT_TRUE(con_id(d, "train-graph"));
  EXPECT_FALSE(con_id(d, "no-train-run"));
  size_t frenate = 0, velocita = 0, soffitto = 0, passaggi = 0, orari = 0;
  std::vector<std::string> in_ritardo;
  // The braking title gives the speeds from and to, the metre with its kilometres to three
  // decimals, and a second metre figure.
  const std::regex frenata(R"(braking from (\d+) to (\d+) km/h at \d+ m \(\d+\.\d{3} km\), \d+ m)");
  const std::regex passaggio(R"(\d+ m \(\d+\.\d{3} km\): \d+ km/h at \d\d:\d\d:\d\d, under \d+ km/h)");
  for (size_t i = 0; i < d.elementi.size(); ++i) {
    const elemento_xml& e = d.elementi[i];
    const std::string classe = e.attributo("class");
    velocita += e.nome == "path" && classe == "speed";
    soffitto += e.nome == "path" && classe == "ceiling";
    // A mark's title is the element right after it; a mark with none gets an empty string, which
    // matches neither pattern.
    const std::string titolo = i + 1 < d.elementi.size() && d.elementi[i + 1].nome == "title" ? d.elementi[i + 1].testo : "";
    std::smatch m;
    if (classe == "braking") {
      ++frenate;
      ASSERT_TRUE(std::regex_match(titolo, m, frenata)) << titolo;
      // Braking must lower the speed: the first figure is greater than the second.
      EXPECT_GT(std::stoi(m[1]), std::stoi(m[2])) << titolo;
    }
    if (e.nome == "rect" && std::regex_match(titolo, passaggio)) ++passaggi;
    if (classe == "scheduled" || classe == "late") ++orari;
    // The station name is the title up to its first colon.
    if (classe == "late") in_ritardo.push_back(titolo.substr(0, titolo.find(':')));
  }
  EXPECT_EQ(velocita, 1u);
  EXPECT_EQ(soffitto, 1u);
  // Every stop is braked for, and so is the slowdown at 4500 m.
  EXPECT_GE(frenate, 9u);
  EXPECT_GT(passaggi, 100u);
  EXPECT_EQ(orari, 9u);  // the stations with a time written
  EXPECT_EQ(in_ritardo, (std::vector<std::string>{"Pradella / Pradl", "Sorvino / Sorwein", "Tesso / Tessach"}));

  // A part of the line draws the run over that part only.
  const modello m = prova::scenario_incorporato();
  opzioni_disegno o;
  o.da = 20000;
  o.a = 30000;
  const documento_xml parte = disegno_di(m, o);
  size_t frenate_parte = 0;
  // Braking marks are counted by class alone, whatever the element.
  for (const elemento_xml& e : parte.elementi) frenate_parte += e.attributo("class") == "braking";
  EXPECT_GT(frenate_parte, 0u);
  // The part from 20 to 30 km must hold some of the whole run's braking marks, but not all of
  // them.
  EXPECT_LT(frenate_parte, frenate);
}

}  // namespace

namespace {

// The texts of a group of the drawing, in order, but its last (the row's title).
std::vector<std::string> testi_del_gruppo(const documento_xml& d, const std::string& id) {
  std::vector<std::string> t;
  bool dentro = false;
  for (const elemento_xml& e : d.elementi) {
    // Each group's start switches the collection on or off, so only texts after the group with
    // this id are kept until the next group.
    if (e.nome == "g") dentro = e.attributo("id") == id;
    if (dentro && e.nome == "text") t.push_back(e.testo);
  }
  // The last text is the row's title, dropped so that only the ticks remain.
  if (!t.empty()) t.pop_back();
  return t;
}

std::string titolo_riga(const documento_xml& d, const std::string& id) {
  bool dentro = false;
  std::string ultimo;
  for (const elemento_xml& e : d.elementi) {
    if (e.nome == "g") dentro = e.attributo("id") == id;
    if (dentro && e.nome == "text") ultimo = e.testo;
  }
  return ultimo;
}

// The axis shows, under the metres, the kilometre the author's progressives
// give at each tick; where none is in force, nothing; with none at all, no row.
opzioni_disegno parte_di(int64_t da, int64_t a) {
  opzioni_disegno o;
  o.da = da;
  o.a = a;
  return o;
}

TEST(Mappa, TheDistanceAxisShowsTheAuthorsKilometres) {
  const modello incorporato = prova::scenario_incorporato();
  modello senza = incorporato;
  // Clearing all three progressive points leaves the line with no progressive at all.
  for (int k : {progressiva_tre, progressiva_due, progressiva_uno}) senza.punti[static_cast<size_t>(k)] = {};
  // The line's progressive (stored first, in progressiva_tre) only from 10 km,
  // and a second from 30 km, counting down from 50 km.
  modello due = incorporato;
  // The asserted starting values make sure the edits below give the situation the cases describe.
  ASSERT_EQ(due.punti[progressiva_tre].inizio, 0);
  ASSERT_EQ(due.punti[progressiva_due].fine, 0);
  due.punti[progressiva_tre].inizio = 10000;
  due.punti[progressiva_due].inizio = 30000;
  due.punti[progressiva_due].fine = 50000;
  due.punti[progressiva_due].posizione = 0;
  const struct {
    const char* caso;
    const modello& m;
    opzioni_disegno o;
    std::vector<std::string> metri, km;  // the first ticks of each row
  } casi[] = {
      {"whole line", incorporato, opzioni_disegno{}, {"0", "5", "10"}, {"150.3", "145.3", "140.3"}},
      {"20 to 40 km, a tick a km", incorporato, parte_di(20000, 40000), {"20", "21", "22"}, {"130.3", "129.3", "128.3"}},
      {"a short part, three decimals", incorporato, parte_di(20000, 20300), {"20", "20.02", "20.04"},
       {"130.300", "130.280", "130.260"}},
      {"a progressive from 10 km, another from 30 km; two decimals", due, parte_di(25000, 35000),
       {"25", "25.5", "26"}, {"135.30", "134.80", "134.30"}},
  };
  for (const auto& c : casi) {
    const documento_xml d = disegno_di(c.m, c.o);
    const std::vector<std::string> metri = testi_del_gruppo(d, "distance"), km = testi_del_gruppo(d, "kilometre-posts");
    ASSERT_GE(metri.size(), 3u) << c.caso;
    ASSERT_EQ(km.size(), metri.size()) << c.caso;
    EXPECT_EQ(std::vector<std::string>(metri.begin(), metri.begin() + 3), c.metri) << c.caso;
    // The expected figures put 150.3 km at the progressive's start, less the kilometres travelled
    // since: 150.3 - 20 = 130.3 at 20 km. With the start moved to 10 km, 25 km gives 150.3 - 15 =
    // 135.3.
    EXPECT_EQ(std::vector<std::string>(km.begin(), km.begin() + 3), c.km) << c.caso;
    EXPECT_EQ(titolo_riga(d, "distance"), "km along the line") << c.caso;
    EXPECT_EQ(titolo_riga(d, "kilometre-posts"), "km by the progressives") << c.caso;
  }
  // Past 30 km the second progressive is in force: 50 km at 30 km, counting down.
  {
    const documento_xml d = disegno_di(due, parte_di(25000, 35000));
    const std::vector<std::string> metri = testi_del_gruppo(d, "distance"), km = testi_del_gruppo(d, "kilometre-posts");
    // Ticks are half a kilometre apart in this part, so i + 2 is 31 km, one kilometre after 50.00,
    // counting down to 49.00.
    const auto i = static_cast<size_t>(std::find(metri.begin(), metri.end(), "30") - metri.begin());
    ASSERT_LT(i + 2, km.size());
    EXPECT_EQ(km[i], "50.00");
    EXPECT_EQ(km[i + 2], "49.00");
  }
  // Before every progressive, the metres alone.
  {
    const documento_xml d = disegno_di(due, parte_di(0, 20000));
    const std::vector<std::string> metri = testi_del_gruppo(d, "distance"), km = testi_del_gruppo(d, "kilometre-posts");
    EXPECT_EQ(metri.front(), "0");
    ASSERT_FALSE(km.empty());
    // Ticks before 10 km have no kilometre text, so the row is shorter by the number of those
    // ticks.
    EXPECT_EQ(km.size(), metri.size() - static_cast<size_t>(std::count_if(metri.begin(), metri.end(), [](const std::string& m) {
                                         return std::stod(m) < 10;
                                       })));
    // The row's first kilometre text is the progressive's start, 150.3, at 10 km.
    EXPECT_EQ(km.front(), "150.3");
  }
  // No progressive: only the metres.
  const documento_xml d = disegno_di(senza, {});
  EXPECT_FALSE(testi_del_gruppo(d, "distance").empty());
  EXPECT_EQ(con_id(d, "kilometre-posts"), nullptr);
  EXPECT_FALSE(ha_testo(d, "km by the progressives"));
}

double numero(const elemento_xml& e, const char* a) { return std::stod(e.attributo(a)); }

// The grid's 7 km past the line's end take a narrow band of the charts, cut
// off on the axis; what stands there stays on the charts, and every position
// the drawing reports is where it is drawn.
TEST(Mappa, TheTailPastTheLineIsNarrowAndWhatStandsThereStaysVisible) {
  using namespace misure_mappa;
  // The scale: the line at full width less the band, the tail in it, and back.
  const finestra_mappa f = finestra_mappa::di(0, 69050, 62000);
  ASSERT_TRUE(f.stretta());
  EXPECT_DOUBLE_EQ(f.x(0), sinistra);
  EXPECT_DOUBLE_EQ(f.x(62000), sinistra + larghezza - finestra_mappa::coda_massima);
  EXPECT_DOUBLE_EQ(f.x(69050), sinistra + larghezza);
  // metro must invert x on both sides of the knee, to within 1e-6 m.
  for (double m : {0.0, 1234.0, 61999.0, 62000.0, 62001.0, 65000.0, 69050.0}) EXPECT_NEAR(f.metro(f.x(m)), m, 1e-6) << m;
  // No band where the tail is short, none when the window ends before the line's end or starts past it.
  const struct {
    int64_t da, a, lunghezza;
    bool stretta;
  } finestre[] = {{0, 69050, 68000, false}, {0, 40000, 62000, false}, {63000, 69050, 62000, false},
                  {60000, 69050, 62000, true},  {0, 69050, 0, false}};
  for (const auto& c : finestre) {
    const finestra_mappa g = finestra_mappa::di(c.da, c.a, c.lunghezza);
    EXPECT_EQ(g.stretta(), c.stretta) << c.da << " " << c.a << " " << c.lunghezza;
    if (!g.stretta()) {
      // Without a band, the window's end maps to the right edge.
      EXPECT_DOUBLE_EQ(g.x(static_cast<double>(c.a)), sinistra + larghezza);
    }
  }

  const modello incorporato = prova::scenario_incorporato();
  const documento_xml d = disegno_di(incorporato, {});
  // The knee is the x where the band starts, which is also where the line's end is drawn.
  const double ginocchio = sinistra + larghezza - finestra_mappa::coda_massima;
  size_t bande = 0, rotture = 0;
  for (const elemento_xml& e : d.elementi) {
    if (e.attributo("class") == "tail" && e.nome == "rect") {
      ++bande;
      EXPECT_DOUBLE_EQ(numero(e, "x"), ginocchio);
      EXPECT_DOUBLE_EQ(numero(e, "width"), finestra_mappa::coda_massima);
    }
    rotture += e.attributo("class") == "axis-break";
  }
  EXPECT_EQ(bande, 2u);  // under the line's charts and the run's
  EXPECT_GT(rotture, 0u);
  // The axis ends at the grid's end, inside the band.
  EXPECT_EQ(testi_del_gruppo(d, "distance").back(), "69.05");
  // The hover strips of the run report the metre drawn under them.
  size_t strisce = 0;
  const std::regex passaggio(R"((\d+) m \(.*)");
  for (size_t i = 0; i + 1 < d.elementi.size(); ++i) {
    const elemento_xml& e = d.elementi[i];
    std::smatch m;
    // Hover strips are rects 10.0 wide followed by a title starting with a metre. The strip's
    // centre, x + 5, must lie within 0.5 of where `f` places that metre, so the built-in drawing
    // must use `f`'s window.
    if (e.nome != "rect" || d.elementi[i + 1].nome != "title" || e.attributo("width") != "10.0") continue;
    if (!std::regex_match(d.elementi[i + 1].testo, m, passaggio)) continue;
    ++strisce;
    const double metro = std::stod(m[1]);
    EXPECT_NEAR(f.x(metro), numero(e, "x") + 5, 0.5) << d.elementi[i + 1].testo;
  }
  EXPECT_GT(strisce, 100u);

  // A line that ends at 55 km: the last station (at 55.5 km) stands in the tail,
  // and its line across the charts is in the band.
  modello corta = incorporato;
  // Ending the train's point at 55000 m shortens the line, so the last station at 55.5 km falls in
  // the tail.
  corta.punti[punto_treno].fine = 55000;
  const documento_xml c = disegno_di(corta, {});
  const std::string ultima = nomi_stazioni(corta.punti).back();
  const finestra_mappa fc = finestra_mappa::di(0, 69050, 55000);
  size_t nella_coda = 0;
  for (size_t i = 0; i + 1 < c.elementi.size(); ++i) {
    const elemento_xml& e = c.elementi[i];
    if (e.nome == "line" && c.elementi[i + 1].nome == "title" && c.elementi[i + 1].testo == ultima) {
      // The station's line must lie past the line's end and before the right edge, that is, inside
      // the band.
      EXPECT_GT(numero(e, "x1"), fc.x(55000)) << ultima;
      EXPECT_LT(numero(e, "x1"), sinistra + larghezza) << ultima;
      ++nella_coda;
    }
  }
  EXPECT_EQ(nella_coda, 2u);  // across the line's charts and the train graph
  // A part of the line inside it has no band; one that holds its end has.
  auto bande_di = [](const documento_xml& x) {
    // Every element of class tail is counted, rect or not.
    return std::count_if(x.elementi.begin(), x.elementi.end(), [](const elemento_xml& e) { return e.attributo("class") == "tail"; });
  };
  EXPECT_EQ(bande_di(disegno_di(incorporato, {20000, 40000, ""})), 0);
  EXPECT_GT(bande_di(disegno_di(incorporato, {55000, 69050, ""})), 0);
}

// The kinds of mark the drawing holds (the legend's symbols aside), by what
// each looks like.
std::set<std::string> segni_disegnati(const documento_xml& d) {
  std::set<std::string> s;
  for (size_t i = 0; i < d.elementi.size(); ++i) {
    const elemento_xml& e = d.elementi[i];
    const std::string classe = e.attributo("class"), fill = e.attributo("fill"), stroke = e.attributo("stroke");
    // Elements of the legend's own symbols are skipped, so only marks drawn on the map count.
    if (classe.rfind("legend-", 0) == 0) continue;
    const std::string titolo = i + 1 < d.elementi.size() && d.elementi[i + 1].nome == "title" ? d.elementi[i + 1].testo : "";
    if (e.nome == "circle" && titolo.rfind("station ", 0) == 0) s.insert("station");
    if (e.nome == "circle" && fill == "#c62828") s.insert("signal");
    if ((e.nome == "polyline" && stroke == "#ef6c00") || (e.nome == "rect" && fill == "#ef6c00") || classe == "slowdown") {
      s.insert("slowdown");
    }
    if (e.nome == "rect" && fill == "#1565c0") s.insert("sign-board");
    if (e.nome == "rect" && fill == "#2e7d32") s.insert("indicator-boards");
    // A crowd is a rect 7.0 wide or a signal-coloured circle of radius 4, the merged forms of the
    // markers.
    if ((e.nome == "rect" && e.attributo("width") == "7.0") || (e.nome == "circle" && fill == "#c62828" && e.attributo("r") == "4")) {
      s.insert("crowd");
    }
    if (e.nome == "path" && fill == "#6a1b9a") s.insert("curve");
    if (classe == "change") s.insert("change");
    if (titolo.rfind("end of line at", 0) == 0 || e.attributo("stroke-dasharray") == "6,4") s.insert("end-of-line");
    if (classe == "tail") s.insert("tail");
  }
  return s;
}

std::set<std::string> voci_legenda(const documento_xml& d) {
  std::set<std::string> s;
  for (const elemento_xml& e : d.elementi) {
    const std::string classe = e.attributo("class");
    // substr(7) strips the 7 characters of "legend-", leaving the same names that segni_disegnati
    // gives.
    if (classe.rfind("legend-", 0) == 0) s.insert(classe.substr(7));
  }
  return s;
}

TEST(Mappa, TheLegendNamesEveryMarkDrawnAndOnlyThose) {
  const modello incorporato = prova::scenario_incorporato();
  prova::cartella_temporanea dir;
  compilazione_autore k;
  richiesta_compilazione r;
  r.percorso_linea = dir.scrivi("Morsalo_Torvia_linea.txt", prova::testo_linea_incorporato());
  r.percorso_treno = dir.scrivi("Morsalo_Torvia_R20417-.txt", prova::testo_treno_incorporato());
  // The author texts are compiled with one pass; the preparation and the compile must both report
  // nothing.
  ASSERT_FALSE(prepara_compilazione(r, k));
  ASSERT_EQ(esegui_compilazione(k, 1), std::nullopt);
  // Only this case carries the compile's trace and records, and it is the only one expected to
  // show curve and change.
  const provenienza_mappa pv{k.traccia, k.linea, k.treno};
  const vista_scenario con_record{k.m.punti, k.m.celle, &k.m.profilo, &pv};
  const scenario_binario senza_linea = decodifica(file_incorporati(), false);

  const struct {
    const char* caso;
    documento_xml d;
    std::set<std::string> attese;
  } casi[] = {
      {"from files", disegno(decodifica(file_incorporati(), true)),
       {"station", "signal", "slowdown", "sign-board", "indicator-boards", "crowd", "end-of-line", "tail"}},
      {"naming records", lettore_xml::leggi(disegna_mappa(con_record).svg),
       {"station", "signal", "slowdown", "sign-board", "indicator-boards", "curve", "change", "end-of-line", "tail"}},
      {"20 to 30 km", disegno_di(incorporato, {20000, 30000, ""}), {}},
      {"no line profile", disegno(senza_linea), {"station", "slowdown", "end-of-line", "tail"}},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(c.d.errore, "") << c.caso;
    ASSERT_NE(con_id(c.d, "legend"), nullptr) << c.caso;
    // Whatever the case, the legend must name exactly the kinds of mark drawn. Where a case lists
    // its expectations, they are checked too; the 20 to 30 km case lists none and is checked just
    // below.
    EXPECT_EQ(voci_legenda(c.d), segni_disegnati(c.d)) << c.caso;
    if (!c.attese.empty()) {
      EXPECT_EQ(voci_legenda(c.d), c.attese) << c.caso;
    }
  }
  // Between 20 and 30 km: no slowdown, no end of line, no tail.
  const std::set<std::string> parte = voci_legenda(casi[2].d);
  // Neither slowdowns, the line's end, the tail nor merged markers fall between 20 and 30 km, but
  // at least one station does.
  for (const char* assente : {"slowdown", "end-of-line", "tail", "crowd"}) EXPECT_EQ(parte.count(assente), 0u) << assente;
  EXPECT_EQ(parte.count("station"), 1u);
  // Each entry has its words beside its symbol.
  for (const char* parola : {"station", "start of a curve", "where a record changes the limit, gradient or adhesion",
                             "end of line", "beyond the line's end, drawn narrow"}) {
    // The words are looked up in the drawing with records, which is the only one holding all five
    // entries.
    EXPECT_TRUE(ha_testo(casi[1].d, parola)) << parola;
  }
  EXPECT_TRUE(ha_testo(casi[0].d, "markers that touch, drawn as one (its tooltip lists them)"));
  EXPECT_TRUE(ha_testo(casi[3].d, "slowdown"));
}

}  // namespace
