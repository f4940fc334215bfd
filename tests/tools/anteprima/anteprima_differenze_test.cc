#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "scenario/anteprima/anteprima_differenze.h"
#include "scenario/anteprima/anteprima_stato.h"
#include "scenario/compilazione/compilazione_autore.h"
#include "scenario/osserva/osserva.h"
#include "tools/aiuti_prova.h"

namespace {

using namespace std::chrono_literals;

// The built-in train over `linea`, compiled from texts in `dir`.
compilazione_autore compilata(const prova::cartella_temporanea& dir, const std::string& linea) {
  compilazione_autore c;
  richiesta_compilazione r;
  r.percorso_linea = dir.scrivi("Morsalo_Torvia_linea.txt", linea);
  r.percorso_treno = dir.scrivi("Morsalo_Torvia_R20417-.txt", prova::testo_treno_incorporato());
  EXPECT_FALSE(prepara_compilazione(r, c));
  EXPECT_EQ(esegui_compilazione(c, 1), std::nullopt);
  return c;
}

// The page's side of a patch: the elements it names put in place of the
// old ones, the root's size taken.
std::string applica(const std::string& vecchia, const std::string& toppa) {
  const std::optional<parti_svg> v = parti_della_mappa(vecchia), t = parti_della_mappa(toppa);
  EXPECT_TRUE(v && t);
  if (!v || !t) return {};
  std::vector<std::string> figli(v->figli.begin(), v->figli.end());
  const std::string r(t->radice);
  const size_t i = r.find("data-changed=\"") + 14;
  std::string indici = r.substr(i, r.find('"', i) - i);
  size_t k = 0;
  for (size_t p = 0; p < indici.size();) {
    const size_t f = std::min(indici.find(' ', p), indici.size());
    figli.at(std::stoul(indici.substr(p, f - p))) = std::string(t->figli.at(k++));
    p = f + 1;
  }
  EXPECT_EQ(k, t->figli.size());
  std::string s = "<svg" + std::string(t->radice.substr(4, t->radice.find(" data-patch-of") - 4)) + ">";
  for (const std::string& f : figli) s += f;
  return s + "</svg>";
}

// The same drawing, its text between elements dropped, as applica writes it.
std::string compatta(const std::string& svg) {
  const std::optional<parti_svg> p = parti_della_mappa(svg);
  EXPECT_TRUE(p);
  std::string s(p->radice.substr(0, p->radice.find(" font-family")));
  s += ">";
  for (std::string_view f : p->figli) s += f;
  return s + "</svg>";
}

TEST(PreviewPatch, CutsTheDrawingAtItsRootAndSendsOnlyWhatChanged) {
  const std::string prima =
      "<?xml version=\"1.0\"?>\n<svg xmlns=\"x\" width=\"10\" height=\"20\" viewBox=\"0 0 10 20\">\n"
      "<title>a</title>\n<g id=\"plan\"><circle r=\"1\"><title>x &lt; y</title></circle><rect/></g>\n"
      "<path d=\"M0,0\"/>\n<g class=\"chart\"><g><text>1</text></g></g>\n</svg>\n";
  const std::optional<parti_svg> p = parti_della_mappa(prima);
  ASSERT_TRUE(p);
  ASSERT_EQ(p->figli.size(), 4u);
  EXPECT_EQ(p->figli[1], "<g id=\"plan\"><circle r=\"1\"><title>x &lt; y</title></circle><rect/></g>");
  EXPECT_EQ(p->figli[2], "<path d=\"M0,0\"/>");

  std::string dopo = prima;
  dopo.replace(dopo.find("M0,0"), 4, "M1,1");
  dopo.replace(dopo.find("<text>1"), 7, "<text>2");
  dopo.replace(dopo.find("height=\"20\" viewBox=\"0 0 10 20\""), 31, "height=\"30\" viewBox=\"0 0 10 30\"");
  const std::optional<std::string> t = toppa_mappa(prima, dopo, 7);
  ASSERT_TRUE(t);
  EXPECT_NE(t->find("width=\"10\" height=\"30\" viewBox=\"0 0 10 30\" data-patch-of=\"7\" data-parts=\"4\" "
                    "data-changed=\"2 3\">"),
            std::string::npos)
      << *t;
  EXPECT_EQ(t->find("plan"), std::string::npos) << *t;
  EXPECT_NE(toppa_mappa(prima, prima, 3)->find("data-changed=\"\">\n</svg>"), std::string::npos);

  // Whole drawings when the two cannot be matched element for element.
  const std::string un_altro = prima.substr(0, prima.find("<path")) + prima.substr(prima.find("<g class"));
  const struct {
    std::string a, b;
  } interi[] = {{prima, un_altro}, {un_altro, prima}, {prima, "not a drawing"},
                {prima, prima.substr(0, prima.size() - 8)}, {prima, prima + "<g/>"},
                {prima, prima.substr(0, prima.find("</svg>")) + "<!-- x --></svg>"}};
  for (const auto& c : interi) EXPECT_FALSE(toppa_mappa(c.a, c.b, 1)) << c.b;
}

// A save of the built-in scenario's line: the patch of the map is far
// smaller than the map, and the page that applies it shows what a whole
// drawing would. A page that shows another generation, or another part of
// the line, gets the whole drawing.
TEST(PreviewPatch, ASaveSendsThePageWhatChangedOfThePartItShows) {
  prova::cartella_temporanea dir;
  auto compila = [&](const std::string& linea) { return compilata(dir, linea); };
  stato_anteprima s({});
  esito_giro e;
  e.compilato = true;
  compilazione_autore a = compila(prova::testo_linea_incorporato());
  s.registra(a, {e, "compiled", 5ms});
  const std::string intera1 = s.mappa(""), parte1 = s.mappa("from=40&to=50");
  // The server keeps the part it drew last: the whole, then that part again.
  EXPECT_TRUE(s.mappa("since=1") == intera1);
  EXPECT_TRUE(s.mappa("from=40&to=50&since=1") == parte1);
  EXPECT_NE(s.mappa("from=40&to=50&since=1").find("data-patch-of=\"1\" data-parts="), std::string::npos);

  compilazione_autore b =
      compila(prova::modificato(prova::testo_linea_incorporato(), {{"pendenza,  46300,   -3", "pendenza,  46300,   12"}}));
  s.registra(b, {e, "compiled", 5ms});
  const std::string toppa = s.mappa("from=40&to=50&since=1");
  ASSERT_NE(toppa.find("data-patch-of=\"1\""), std::string::npos) << toppa.substr(0, 300);
  EXPECT_EQ(toppa.find("id=\"plan\""), std::string::npos) << "the plan is the same";
  EXPECT_LT(toppa.size() * 2, parte1.size());
  const std::string parte2 = s.mappa("from=40&to=50");
  EXPECT_TRUE(parte2 != parte1);
  EXPECT_TRUE(applica(parte1, toppa) == compatta(parte2));

  // Generation 1 of the whole is no longer kept; a page naming a generation
  // never drawn gets the whole too.
  for (const char* q : {"since=1", "since=9", "from=40&to=51&since=2", "since=x"}) {
    EXPECT_EQ(s.mappa(q).find("data-patch-of"), std::string::npos) << q;
  }
  const std::string nulla = s.mappa("since=2");
  EXPECT_NE(nulla.find("data-changed=\"\">\n</svg>"), std::string::npos) << nulla.substr(0, 300);
}

// The map of a compile drawn ahead, beside the round's files, of the part
// the page was served last: what the page then gets is what a drawing on
// its request would give. Nothing is drawn ahead before a page asked, nor
// for a failed compile while the last good map stays.
TEST(PreviewPatch, TheMapDrawnAheadIsTheOneThePageWouldGet) {
  prova::cartella_temporanea dir;
  auto compila = [&](const std::string& linea) { return compilata(dir, linea); };
  const std::string cambiato =
      prova::modificato(prova::testo_linea_incorporato(), {{"pendenza,  46300,   -3", "pendenza,  46300,   12"}});
  esito_giro e;
  e.compilato = true;
  stato_anteprima s({}), confronto({});
  compilazione_autore a = compila(prova::testo_linea_incorporato());
  EXPECT_FALSE(s.anticipa(a, false)) << "no page has asked for a map yet";
  s.registra(a, {e, "compiled", 5ms});
  const std::string parte1 = s.mappa("from=40&to=50");

  compilazione_autore b = compila(cambiato);
  const std::function<void()> attesa = s.anticipa(b, false);
  ASSERT_TRUE(attesa);
  attesa();
  s.registra(b, {e, "compiled", 5ms});
  compilazione_autore b2 = compila(cambiato);
  confronto.registra(b2, {e, "compiled", 5ms});
  const std::string atteso = confronto.mappa("from=40&to=50");
  const std::string toppa = s.mappa("from=40&to=50&since=1");
  ASSERT_NE(toppa.find("data-patch-of=\"1\""), std::string::npos);
  EXPECT_TRUE(applica(parte1, toppa) == compatta(atteso));
  EXPECT_TRUE(s.mappa("from=40&to=50") == atteso);

  // A failed compile: the good map stays, nothing is drawn ahead.
  compilazione_autore rotta = compila(prova::modificato(prova::testo_linea_incorporato(), {{"28300", "28300x"}}));
  EXPECT_FALSE(s.anticipa(rotta, true));
}

}  // namespace
