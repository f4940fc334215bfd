// What the editor writes beside the texts: the kilometre of every position,
// and at each station the earliest arrival of the train's run and the margin,
// as inlay hints and code lenses, with the train's data file beside the
// train text when there is one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "scenario/base/json.h"
#include "scenario/lsp/lsp_documenti.h"
#include "scenario/lsp/lsp_servizio.h"
#include "text/codifica.h"
#include "tools/aiuti_prova.h"

namespace {

struct banco_suggerimenti {
  prova::cartella_temporanea t;
  servizio_lsp s;
  std::vector<json> inviati;
  int id = 0;
  std::string linea, treno, testo_treno;
  json capacita;

  explicit banco_suggerimenti(const json& inizio = json{{"capabilities", json::object()}}) {
    s.invia = [this](const std::string& corpo) { inviati.push_back(json::parse(corpo)); };
    capacita = richiesta("initialize", inizio)["result"]["capabilities"];
    linea = t / "Morsalo_Torvia_linea.txt";
    treno = t / "Morsalo_Torvia_R20417-.txt";
    testo_treno = cp1252_a_utf8(prova::testo_treno_incorporato());
    prova::scrivi_file(linea, prova::testo_linea_incorporato());
    prova::scrivi_file(treno, prova::testo_treno_incorporato());
  }
  json richiesta(const std::string& metodo, const json& p) {
    gestisci_messaggio(s, testo_json(json{{"jsonrpc", "2.0"}, {"id", ++id}, {"method", metodo}, {"params", p}}));
    for (auto i = inviati.rbegin(); i != inviati.rend(); ++i) {
      if (i->contains("id") && (*i)["id"] == id) return *i;
    }
    return nullptr;
  }
  void apri(const std::string& percorso, const std::string& utf8) {
    gestisci_messaggio(s, testo_json(json{{"jsonrpc", "2.0"},
                                          {"method", "textDocument/didOpen"},
                                          {"params", {{"textDocument", {{"uri", uri_del_percorso(percorso)},
                                                                        {"languageId", "x"},
                                                                        {"version", 1},
                                                                        {"text", utf8}}}}}}));
  }
  json suggerimenti(const std::string& percorso, int da = 0, int a = 100000) {
    return richiesta("textDocument/inlayHint",
                     json{{"textDocument", {{"uri", uri_del_percorso(percorso)}}},
                          {"range", {{"start", {{"line", da}, {"character", 0}}}, {"end", {{"line", a}, {"character", 0}}}}}})
        ["result"];
  }
  json lenti(const std::string& percorso) {
    return richiesta("textDocument/codeLens", json{{"textDocument", {{"uri", uri_del_percorso(percorso)}}}})["result"];
  }
  // The editor line (from 0) of the first line of the train text holding `parola`.
  int riga_di(const std::string& parola) const {
    const size_t p = testo_treno.find(parola);
    EXPECT_NE(p, std::string::npos) << parola;
    return static_cast<int>(std::count(testo_treno.begin(), testo_treno.begin() + static_cast<std::ptrdiff_t>(p), '\n'));
  }
};

// The labels of the hints on one editor line, in order.
std::vector<std::string> etichette(const json& suggerimenti, int riga) {
  std::vector<std::string> e;
  for (const json& h : suggerimenti) {
    if (h["position"]["line"] == riga) e.push_back(h["label"]);
  }
  return e;
}

TEST(LspSuggerimenti, KilometresOfPositionsAndTheRunAtEachStation) {
  banco_suggerimenti b;
  EXPECT_EQ(b.capacita["inlayHintProvider"], true);
  EXPECT_TRUE(b.capacita.contains("codeLensProvider"));
  b.apri(b.linea, cp1252_a_utf8(prova::testo_linea_incorporato()));
  b.apri(b.treno, b.testo_treno);

  // The figures of the built-in scenario's timing on the defaults.
  const json h = b.suggerimenti(b.treno);
  const int morsalo = b.riga_di("MORSALO"), ganzena = b.riga_di("Ganzena"), pradella = b.riga_di("Pradella");
  EXPECT_EQ(etichette(h, morsalo), (std::vector<std::string>{"km 150.300", "departs 12:43:00"}));
  EXPECT_EQ(etichette(h, ganzena), (std::vector<std::string>{"km 148.700", "passes 12:45:19"}));
  EXPECT_EQ(etichette(h, pradella), (std::vector<std::string>{"km 142.500", "earliest 12:49:24 \u00b7 margin -54 s"}));
  // A hint stands just after its field, on the field's line.
  for (const json& x : h) {
    const int riga = x["position"]["line"];
    const int colonna = x["position"]["character"];
    const size_t inizio = riga == 0 ? 0 : [&] {
      size_t p = 0;
      for (int k = 0; k < riga; ++k) p = b.testo_treno.find('\n', p) + 1;
      return p;
    }();
    const std::string prima = b.testo_treno.substr(inizio, static_cast<size_t>(colonna));
    ASSERT_FALSE(prima.empty()) << testo_json(x);
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(prima.back()))) << prima << " / " << testo_json(x);
  }

  // Only the lines asked for.
  const json una = b.suggerimenti(b.treno, pradella, pradella + 1);
  ASSERT_FALSE(una.empty());
  for (const json& x : una) EXPECT_EQ(x["position"]["line"], pradella) << testo_json(x);

  // The line text's positions have their kilometres too, and no run.
  const json l = b.suggerimenti(b.linea);
  ASSERT_FALSE(l.empty());
  for (const json& x : l) EXPECT_EQ(x["label"].get<std::string>().rfind("km ", 0), 0u) << testo_json(x);

  // A lens on each station, with the same figures.
  const json c = b.lenti(b.treno);
  ASSERT_EQ(c.size(), 12u) << testo_json(c);
  bool trovata = false;
  for (const json& x : c) {
    if (x["range"]["start"]["line"] != pradella) continue;
    trovata = true;
    EXPECT_EQ(x["command"]["title"], "earliest 12:49:24 \u00b7 margin -54 s");
  }
  EXPECT_TRUE(trovata) << testo_json(c);
  EXPECT_TRUE(b.lenti(b.linea).empty());
}

// A client in Italian reads the hints, the lenses and the hovers in Italian;
// the figures stay as they are.
TEST(LspSuggerimenti, AnItalianClientReadsThemInItalian) {
  banco_suggerimenti b(json{{"capabilities", json::object()}, {"locale", "it-IT"}});
  b.apri(b.linea, cp1252_a_utf8(prova::testo_linea_incorporato()));
  b.apri(b.treno, b.testo_treno);
  const json h = b.suggerimenti(b.treno);
  EXPECT_EQ(etichette(h, b.riga_di("MORSALO")), (std::vector<std::string>{"km 150.300", "parte 12:43:00"}));
  EXPECT_EQ(etichette(h, b.riga_di("Ganzena")), (std::vector<std::string>{"km 148.700", "transita 12:45:19"}));
  const int pradella = b.riga_di("Pradella");
  EXPECT_EQ(etichette(h, pradella),
            (std::vector<std::string>{"km 142.500", "arriva al più presto 12:49:24 \u00b7 margine -54 s"}));
  for (const json& x : b.lenti(b.treno)) {
    if (x["range"]["start"]["line"] == pradella) {
      EXPECT_EQ(x["command"]["title"], "arriva al più presto 12:49:24 \u00b7 margine -54 s");
    }
  }
  // The hover of a station's keyword: where its object was placed.
  const json r = b.richiesta("textDocument/hover", json{{"textDocument", {{"uri", uri_del_percorso(b.treno)}}},
                                                        {"position", {{"line", pradella}, {"character", 1}}}});
  const std::string testo = r["result"]["contents"]["value"];
  EXPECT_NE(testo.find("\n\nPosto "), std::string::npos) << testo;
  EXPECT_EQ(testo.find("Placed"), std::string::npos) << testo;
}

TEST(LspSuggerimenti, TheTrainDataFileBesideTheTrainTextIsRead) {
  banco_suggerimenti b;
  // A train that pulls far harder than the defaults reaches Pradella sooner
  // (12:49:24 on the defaults).
  prova::scrivi_file(b.t / "Morsalo_Torvia_R20417.toml",
                     "[prestazioni]\naccelerazione_max_ms2 = 1.3\nsforzo_max_kn = 400\npotenza_kw = 8000\n"
                     "decelerazione_ms2 = 0.9\n");
  b.apri(b.linea, cp1252_a_utf8(prova::testo_linea_incorporato()));
  b.apri(b.treno, b.testo_treno);
  const std::vector<std::string> e = etichette(b.suggerimenti(b.treno), b.riga_di("Pradella"));
  ASSERT_EQ(e.size(), 2u);
  ASSERT_EQ(e[1].rfind("earliest ", 0), 0u) << e[1];
  EXPECT_LT(e[1].substr(9, 8), "12:49:24") << e[1];

  // An error in it is the server's message at its place, and no run is made.
  prova::scrivi_file(b.t / "Morsalo_Torvia_R20417.toml", "[prestazioni]\nmassa_t = -3\n");
  b.apri(b.treno, b.testo_treno);
  EXPECT_TRUE(b.lenti(b.treno).empty());
  // It stands at the start of the train text and names the data file's own
  // place, not a place of the line text at the data file's line.
  auto ultime = [&](const std::string& p) {
    json r = json::array();
    for (const json& m : b.inviati) {
      if (m.value("method", "") == "textDocument/publishDiagnostics" && m["params"]["uri"] == uri_del_percorso(p)) {
        r = m["params"]["diagnostics"];
      }
    }
    return r;
  };
  const json dt = ultime(b.treno);
  ASSERT_EQ(dt.size(), 1u) << dt;
  EXPECT_NE(dt[0]["message"].get<std::string>().find("Morsalo_Torvia_R20417.toml:2:"), std::string::npos) << dt;
  EXPECT_EQ(dt[0]["range"]["start"]["line"], 0) << dt;
  EXPECT_TRUE(ultime(b.linea).empty()) << ultime(b.linea);
}

// The data file's errors speak the client's language, every one of them.
TEST(LspSuggerimenti, TheTrainDataFilesErrorsInTheClientsLanguage) {
  banco_suggerimenti b(json{{"capabilities", json::object()}, {"locale", "it-IT"}});
  prova::scrivi_file(b.t / "Morsalo_Torvia_R20417.toml", "[prestazioni]\nmassa_t = -3\nfoo = 1\n");
  b.apri(b.linea, cp1252_a_utf8(prova::testo_linea_incorporato()));
  b.apri(b.treno, b.testo_treno);
  std::string messaggio;
  for (const json& m : b.inviati) {
    if (m.value("method", "") == "textDocument/publishDiagnostics" && m["params"]["uri"] == uri_del_percorso(b.treno) &&
        !m["params"]["diagnostics"].empty()) {
      messaggio = m["params"]["diagnostics"][0]["message"].get<std::string>();
    }
  }
  EXPECT_NE(messaggio.find("Morsalo_Torvia_R20417.toml:3:1: errore: chiave sconosciuta \"foo\" in [prestazioni]"),
            std::string::npos)
      << messaggio;
  EXPECT_NE(messaggio.find("Morsalo_Torvia_R20417.toml:2:"), std::string::npos) << messaggio;
  EXPECT_EQ(messaggio.find("error:"), std::string::npos) << messaggio;
}

}  // namespace
