// The language server's answers, in process: its diagnostics against what
// `check` prints for the same texts, its quick fixes, its pairs of texts and
// its encodings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/base/comando.h"
#include "scenario/comandi/comandi.h"
#include "scenario/base/json.h"
#include "scenario/lsp/lsp_documenti.h"
#include "scenario/lsp/lsp_servizio.h"
#include "text/codifica.h"
#include "tools/aiuti_prova.h"

namespace {

namespace fs = std::filesystem;

// A server and the messages it sent.
struct banco_lsp {
  prova::cartella_temporanea t;
  servizio_lsp s;
  std::vector<json> inviati;
  int id = 0;
  std::string linea, treno;  // the paths of the pair
  int64_t versione = 1;

  explicit banco_lsp(json capacita = json::object(), const char* locale = nullptr) {
    s.invia = [this](const std::string& corpo) { inviati.push_back(json::parse(corpo)); };
    json p{{"capabilities", capacita}};
    if (locale) p["locale"] = locale;
    richiesta("initialize", p);
    linea = t / "Morsalo_Torvia_linea.txt";
    treno = t / "Morsalo_Torvia_R20417-.txt";
  }

  json richiesta(const std::string& metodo, const json& p) {
    gestisci_messaggio(s, testo_json(json{{"jsonrpc", "2.0"}, {"id", ++id}, {"method", metodo}, {"params", p}}));
    for (auto i = inviati.rbegin(); i != inviati.rend(); ++i) {
      if (i->contains("id") && (*i)["id"] == id) return *i;
    }
    return nullptr;
  }
  void notifica(const std::string& metodo, const json& p) {
    gestisci_messaggio(s, testo_json(json{{"jsonrpc", "2.0"}, {"method", metodo}, {"params", p}}));
  }
  // Opens a text given in Windows-1252.
  void apri(const std::string& percorso, const std::string& cp1252) {
    notifica("textDocument/didOpen", json{{"textDocument", {{"uri", uri_del_percorso(percorso)}, {"languageId", "x"},
                                                            {"version", 1}, {"text", cp1252_a_utf8(cp1252)}}}});
  }
  void cambia(const std::string& percorso, const json& cambio) {
    notifica("textDocument/didChange", json{{"textDocument", {{"uri", uri_del_percorso(percorso)}, {"version", ++versione}}},
                                            {"contentChanges", json::array({cambio})}});
  }
  // The last diagnostics sent for a text.
  json diagnostiche(const std::string& percorso) const {
    for (auto i = inviati.rbegin(); i != inviati.rend(); ++i) {
      if (i->value("method", "") == "textDocument/publishDiagnostics" &&
          (*i)["params"]["uri"] == uri_del_percorso(percorso)) {
        return (*i)["params"]["diagnostics"];
      }
    }
    return nullptr;
  }
  json azioni(const std::string& percorso, const json& intervallo) {
    json p{{"textDocument", {{"uri", uri_del_percorso(percorso)}}},
           {"range", intervallo},
           {"context", {{"diagnostics", json::array()}}}};
    return richiesta("textDocument/codeAction", p)["result"];
  }
};

// Every message of `check --json` on the texts as the server gives it: the
// same place, code and words, and its notes as related information.
void come_check(banco_lsp& b) {
  const prova::uscita u = prova::esegui(
      [](const std::vector<std::string>& a, std::ostream& o, std::ostream& e) { return esegui_comando("check", a, o, e); },
      {b.linea, b.treno, "--json"});
  const json c = json::parse(u.out);
  std::vector<std::pair<json, std::string>> attesi;  // (check's entry, "error"/"warning")
  // The warnings of the train's run are check's own: the server does not
  // repeat that estimate on every edit.
  for (const json& w : c["warnings"]) {
    if (w["code"] != "timetable_too_fast" && w["code"] != "slowdown_braking_too_long") attesi.push_back({w, "warning"});
  }
  if (!c["message"].is_null()) attesi.push_back({c, "error"});
  // Every error after the first too.
  for (const json& e : c["errors"]) attesi.push_back({e, "error"});
  ASSERT_FALSE(attesi.empty()) << u.out;
  size_t trovati = 0;
  for (const std::string& f : {b.linea, b.treno}) {
    for (const json& d : b.diagnostiche(f)) {
      ++trovati;
      const auto a = std::find_if(attesi.begin(), attesi.end(), [&](const auto& x) {
        return x.first["file"] == f && x.first["line"].template get<int>() - 1 == d["range"]["start"]["line"] &&
               x.first["column"].template get<int>() - 1 == d["range"]["start"]["character"];
      });
      ASSERT_NE(a, attesi.end()) << testo_json(d) << "\n" << u.out;
      const json& x = a->first;
      EXPECT_EQ(d["source"], "scenario");
      std::string parole = d["message"];
      if (a->second == "warning") {
        EXPECT_EQ(d["severity"], 2);
        EXPECT_EQ(d["code"], x["code"]);
        EXPECT_EQ(parole, "warning: " + x["message"].get<std::string>());
      } else if (x["numero_errore"].is_null()) {
        // What the texts lose: an error of the tool, with its kind's code.
        EXPECT_EQ(d["severity"], 1);
        EXPECT_EQ(d["code"], x["code"]);
        EXPECT_EQ(parole, "error: " + x["message"].get<std::string>());
      } else {
        EXPECT_EQ(d["severity"], 1);
        const bool del_file = x.contains("errore") && !x["errore"].is_null();
        EXPECT_EQ(d["code"], del_file ? std::stoi(x["errore"].get<std::string>()) : x["numero_errore"].get<int>());
        // "error N at P m: description", then the notes after "; ".
        parole = parole.substr(parole.find(": ") + 2);
        for (const json& n : d.value("relatedInformation", json::array())) parole += "; " + n["message"].get<std::string>();
        EXPECT_EQ(parole, x["message"]);
      }
      const json note = d.value("relatedInformation", json::array());
      ASSERT_EQ(note.size(), x["notes"].size()) << testo_json(d);
      for (size_t i = 0; i < note.size(); ++i) {
        EXPECT_EQ(note[i]["message"], x["notes"][i]["message"]);
        if (x["notes"][i]["line"].is_null()) continue;
        EXPECT_EQ(note[i]["location"]["uri"], uri_del_percorso(x["notes"][i]["file"]));
        EXPECT_EQ(note[i]["location"]["range"]["start"]["line"], x["notes"][i]["line"].get<int>() - 1);
        EXPECT_EQ(note[i]["location"]["range"]["start"]["character"], x["notes"][i]["column"].get<int>() - 1);
      }
    }
  }
  EXPECT_EQ(trovati, attesi.size()) << u.out;
}

TEST(LspServizio, DiagnosticsAreTheMessagesOfCheck) {
  const struct {
    const char* nome;
    prova::modifiche linea, treno;
  } casi[] = {
      {"a misspelt keyword", {{"pendenza,  16600", "pendenz,  16600"}}, {}},
      {"a curve side by letter, a rounded speed", {{"curvas4,  750", "curvad4s,  750"}}, {{"velocita,     700,   100", "velocita,     700,   102"}}},
      {"a signal on another's cell", {}, {{"segnale,    5500", "segnale,    1350"}}},
      {"a last field never read", {{"[fine]", "pendenza"}}, {}},
      {"a text that gives no line length", {{"lunghezza percorso,    62000", "lunghezzza,    62000"}}, {}},
      {"an error in each text, and a second in the train text",
       {{"pendenza,  16600,   -4", "pendenza,  16600,   -4x"}},
       {{"stazione,    7800,", "stazione,    7810,"}, {"stazione,   31300,", "stazione,   31320,"}}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    banco_lsp b;
    const std::string linea = prova::modificato(prova::testo_linea_incorporato(), c.linea);
    const std::string treno = prova::modificato(prova::testo_treno_incorporato(), c.treno);
    prova::scrivi_file(b.linea, linea);
    prova::scrivi_file(b.treno, treno);
    b.apri(b.linea, linea);
    b.apri(b.treno, treno);
    come_check(b);
  }
}

// The edit of the first quick fix at the diagnostic of `codice`, applied.
void applica_correzione(banco_lsp& b, const std::string& percorso, const std::string& codice,
                        const std::string& atteso) {
  const json d = b.diagnostiche(percorso);
  const auto x = std::find_if(d.begin(), d.end(), [&](const json& v) { return v["code"] == codice; });
  ASSERT_NE(x, d.end()) << testo_json(d);
  const json a = b.azioni(percorso, (*x)["range"]);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a[0]["title"], atteso);
  EXPECT_EQ(a[0]["isPreferred"], true);
  const json& e = a[0]["edit"]["changes"][uri_del_percorso(percorso)][0];
  b.cambia(percorso, json{{"range", e["range"]}, {"text", e["newText"]}});
  for (const json& v : b.diagnostiche(percorso)) EXPECT_NE(v["code"], codice) << testo_json(v);
}

TEST(LspServizio, QuickFixesMendTheirWarnings) {
  banco_lsp b;
  const std::string linea = prova::modificato(prova::testo_linea_incorporato(),
                                              {{"curvas4,  750", "curvad4s,  750"}, {"pendenza,  16600", "pendenz,  16600"},
                                               {"[fine]", "[fin"}});
  const std::string treno =
      prova::modificato(prova::testo_treno_incorporato(), {{"velocita,     700,   100", "velocita,     700,   102"}});
  prova::scrivi_file(b.treno, treno);
  b.apri(b.linea, linea);
  b.apri(b.treno, treno);
  applica_correzione(b, b.linea, "misspelt_keyword", "Write \"pendenza\"");
  // Both curve keywords are offered; the first keeps the side the compile took.
  {
    const json d = b.diagnostiche(b.linea);
    const auto x = std::find_if(d.begin(), d.end(), [](const json& v) { return v["code"] == "curve_side_by_letter"; });
    ASSERT_NE(x, d.end()) << testo_json(d);
    const json a = b.azioni(b.linea, (*x)["range"]);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[1]["title"], "Write \"curvad4\"");
  }
  applica_correzione(b, b.linea, "curve_side_by_letter", "Write \"curvas4\"");
  applica_correzione(b, b.linea, "last_field_not_read", "Write \"[fine]\"");
  applica_correzione(b, b.treno, "speed_rounded", "Write \"100\"");
  EXPECT_EQ(b.diagnostiche(b.linea), json::array());
  EXPECT_EQ(b.diagnostiche(b.treno), json::array());
  // Away from any diagnostic, no action.
  EXPECT_EQ(b.azioni(b.linea, json{{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", 0}, {"character", 1}}}}),
            json::array());
}

// A last field that is no misspelt "[fine]" gets one after it, on a line of
// its own; a record left without its values is then an error of its own.
TEST(LspServizio, TheEndOfATextAddedAfterItsLastField) {
  banco_lsp b;
  b.apri(b.linea, prova::sostituisci(prova::testo_linea_incorporato(), "[fine]\r\n", "[montagne]\r\nxyz"));
  const json d = b.diagnostiche(b.linea);
  ASSERT_EQ(d.size(), 1u) << testo_json(d);
  const json a = b.azioni(b.linea, d[0]["range"]);
  ASSERT_EQ(a.size(), 1u);
  const json& e = a[0]["edit"]["changes"][uri_del_percorso(b.linea)][0];
  EXPECT_EQ(e["newText"], "\r\n[fine]\r\n");
  EXPECT_EQ(e["range"]["start"], e["range"]["end"]);
  b.cambia(b.linea, json{{"range", e["range"]}, {"text", e["newText"]}});
  const json dopo = b.diagnostiche(b.linea);
  ASSERT_EQ(dopo.size(), 1u);
  EXPECT_EQ(dopo[0]["code"], "record_sconosciuto");
}

TEST(LspServizio, PairsAndPartners) {
  banco_lsp b;
  // A train text alone: one information message naming its line text.
  b.apri(b.treno, prova::testo_treno_incorporato());
  json d = b.diagnostiche(b.treno);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0]["severity"], 3);
  EXPECT_EQ(d[0]["range"]["start"], (json{{"line", 0}, {"character", 0}}));
  EXPECT_NE(d[0]["message"].get<std::string>().find("Morsalo_Torvia_linea.txt"), std::string::npos);

  // Its line text on disk, not open: read from there. A line too short for
  // the train's stations gives the train text an error.
  prova::scrivi_file(b.linea, prova::modificato(prova::testo_linea_incorporato(),
                                                {{"lunghezza percorso,    62000", "lunghezza percorso,    20000"}}));
  b.notifica("textDocument/didSave", json{{"textDocument", {{"uri", uri_del_percorso(b.treno)}}}});
  d = b.diagnostiche(b.treno);
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d.back()["severity"], 1) << testo_json(d);

  // Opened, the line text's buffer counts, not the file.
  b.apri(b.linea, prova::testo_linea_incorporato());
  EXPECT_EQ(b.diagnostiche(b.treno), json::array());
  EXPECT_EQ(b.diagnostiche(b.linea), json::array());

  // Closed: the file on disk counts again, and its messages are those of
  // the file, without a version.
  prova::scrivi_file(b.linea, prova::modificato(prova::testo_linea_incorporato(),
                                                {{"pendenza,  16600", "pendenz,  16600"}}));
  b.notifica("textDocument/didClose", json{{"textDocument", {{"uri", uri_del_percorso(b.linea)}}}});
  d = b.diagnostiche(b.linea);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0]["code"], "misspelt_keyword");
  EXPECT_FALSE(b.inviati.back()["params"].contains("version"));
  EXPECT_EQ(b.diagnostiche(b.treno), json::array());

  // The last open text of the pair closed: nothing stays.
  b.notifica("textDocument/didClose", json{{"textDocument", {{"uri", uri_del_percorso(b.treno)}}}});
  EXPECT_EQ(b.diagnostiche(b.linea), json::array());
  EXPECT_EQ(b.diagnostiche(b.treno), json::array());
}

// The compile stops at a station off the step; the outline still lists
// every station and signal after it, as the compiles after the error read.
TEST(LspServizio, TheOutlineGoesOnPastTheFirstError) {
  banco_lsp b;
  const std::string treno =
      prova::modificato(prova::testo_treno_incorporato(), {{"stazione,    7800,", "stazione,    7810,"}});
  prova::scrivi_file(b.linea, prova::testo_linea_incorporato());
  b.apri(b.treno, treno);
  ASSERT_FALSE(b.diagnostiche(b.treno).empty());
  const json r = b.richiesta("textDocument/documentSymbol", json{{"textDocument", {{"uri", uri_del_percorso(b.treno)}}}});
  size_t stazioni = 0, segnali = 0;
  for (const json& sezione : r["result"]) {
    for (const json& x : sezione.value("children", json::array())) {
      const std::string d = x["detail"];
      if (d.starts_with("stazione")) ++stazioni;
      if (d.starts_with("segnale")) ++segnali;
    }
  }
  EXPECT_EQ(stazioni, 12u) << testo_json(r);
  EXPECT_EQ(segnali, 22u) << testo_json(r);
}

// The client's locale chooses the messages' language: an Italian editor
// reads the error and its note in Italian, at the same place with the same
// code.
TEST(LspServizio, TheClientsLocaleChoosesTheLanguage) {
  const std::string treno =
      prova::modificato(prova::testo_treno_incorporato(), {{"stazione,    7800,", "stazione,    7810,"}});
  for (const char* locale : {"it-IT", "en"}) {
    banco_lsp b(json::object(), locale);
    prova::scrivi_file(b.linea, prova::testo_linea_incorporato());
    b.apri(b.treno, treno);
    const json d = b.diagnostiche(b.treno);
    ASSERT_EQ(d.size(), 1u) << testo_json(d);
    EXPECT_EQ(d[0]["code"], 8);
    EXPECT_EQ(d[0]["range"]["start"], (json{{"line", 21}, {"character", 13}}));
    const bool it = std::string(locale) == "it-IT";
    EXPECT_EQ(d[0]["message"], it ? "errore 8 a 7810 m: la posizione di una stazione non è un multiplo di 50"
                                   : "error 8 at 7810 m: a station position is not a multiple of 50");
    EXPECT_EQ(d[0]["relatedInformation"][0]["message"],
              it ? "scrivi 7800 o 7850, i multipli di 50 più vicini" : "write 7800 or 7850, the nearest multiples of 50");
  }
}

TEST(LspServizio, ALineTextAloneIsCheckedAlone) {
  banco_lsp b;
  b.apri(b.linea, prova::testo_linea_incorporato());
  EXPECT_EQ(b.diagnostiche(b.linea), json::array());
  b.cambia(b.linea, json{{"range", {{"start", {{"line", 30}, {"character", 0}}}, {"end", {{"line", 30}, {"character", 8}}}}},
                         {"text", "pendenz"}});
  const json d = b.diagnostiche(b.linea);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0]["code"], "misspelt_keyword");
  EXPECT_EQ(d[0]["range"]["start"], (json{{"line", 30}, {"character", 0}}));
}

TEST(LspServizio, TheFirstTrainTextByNamePairs) {
  prova::cartella_temporanea t;
  const std::string l = t.scrivi("X_linea.txt", "");
  t.scrivi("X_C-.txt", "");
  t.scrivi("X_B-.txt", "");
  t.scrivi("X_A_B-.txt", "");  // the train text of a scenario X_A
  t.scrivi("Y_A-.txt", "");
  documenti_aperti aperti;
  EXPECT_EQ(coppia_del_file(l, aperti).treno, t / "X_B-.txt");
  // An open text counts as one beside it, on disk or not.
  const std::string a = t / "X_0-.txt";
  aperti[uri_del_percorso(a)] = documento_aperto{uri_del_percorso(a), a, "", 1};
  EXPECT_EQ(coppia_del_file(l, aperti).treno, a);
  EXPECT_EQ(coppia_del_file(t / "X_C-.txt", aperti).linea, l);
  EXPECT_EQ(coppia_del_file(t / "Y_A-.txt", aperti).linea, "");
  EXPECT_EQ(coppia_del_file(t / "X_A_B-.txt", aperti).linea, "");
}

TEST(LspServizio, Utf8ColumnsWhenTheClientOffersThem) {
  banco_lsp b(json{{"general", {{"positionEncodings", json::array({"utf-8", "utf-16"})}}}});
  EXPECT_EQ(b.inviati.front()["result"]["capabilities"]["positionEncoding"], "utf-8");
  b.apri(b.linea, prova::testo_linea_incorporato());
  // "(PONTÈ" and then a character Windows-1252 lacks: its column counts the
  // two bytes of "È".
  const std::string riga = "cartello_indicatore,  450,   (PONT\xC3\x88\xE2\x86\x92)";
  b.cambia(b.linea, json{{"range", {{"start", {{"line", 50}, {"character", 0}}}, {"end", {{"line", 50}, {"character", 56}}}}},
                         {"text", riga}});
  const json d = b.diagnostiche(b.linea);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0]["range"]["start"], (json{{"line", 50}, {"character", 36}}));
  EXPECT_EQ(d[0]["range"]["end"], (json{{"line", 50}, {"character", 39}}));
  EXPECT_NE(d[0]["message"].get<std::string>().find("(U+2192) has no Windows-1252 byte"), std::string::npos);
}

// A character the texts cannot hold is refused in the client's language too.
TEST(LspServizio, AnItalianClientReadsARefusedCharacterInItalian) {
  banco_lsp b(json::object(), "it-IT");
  b.apri(b.linea, prova::testo_linea_incorporato());
  b.cambia(b.linea, json{{"range", {{"start", {{"line", 50}, {"character", 0}}}, {"end", {{"line", 50}, {"character", 56}}}}},
                         {"text", "cartello_indicatore,  450,   (PONTE\xE2\x86\x92)"}});
  const json d = b.diagnostiche(b.linea);
  ASSERT_EQ(d.size(), 1u);
  const std::string m = d[0]["message"];
  EXPECT_EQ(m.rfind("errore: il carattere ", 0), 0u) << m;
  EXPECT_NE(m.find("(U+2192) non ha un byte in Windows-1252"), std::string::npos) << m;
}

TEST(LspServizio, LifecycleAndBadRequests) {
  servizio_lsp s;
  std::vector<json> inviati;
  s.invia = [&](const std::string& corpo) { inviati.push_back(json::parse(corpo)); };
  gestisci_messaggio(s, R"({"jsonrpc":"2.0","id":1,"method":"shutdown"})");
  EXPECT_EQ(inviati.back()["error"]["code"], -32002);
  gestisci_messaggio(s, R"({"jsonrpc":"2.0","id":2,"method":"initialize","params":{}})");
  EXPECT_TRUE(inviati.back()["result"]["capabilities"]["hoverProvider"]);
  const struct {
    const char* messaggio;
    int codice;
  } casi[] = {
      {"{", -32700},
      {"[]", -32600},
      {R"({"jsonrpc":"1.0","id":3,"method":"x"})", -32600},
      {R"({"jsonrpc":"2.0","id":[3],"method":"x"})", -32600},
      {R"({"jsonrpc":5,"id":3,"method":"x"})", -32600},
      {R"({"jsonrpc":"2.0","id":3,"method":5})", -32600},
      {R"({"id":3,"method":"x"})", -32600},
      {R"({"jsonrpc":"2.0","id":3,"method":"textDocument/completion","params":"x"})", -32602},
      {R"({"jsonrpc":"2.0","id":3,"method":"textDocument/codeAction","params":{"textDocument":{"uri":5}}})", -32602},
      {R"({"jsonrpc":"2.0","id":4,"result":null})", -32600},
      {R"({"jsonrpc":"2.0","id":5,"method":"workspace/frob"})", -32601},
      {R"({"jsonrpc":"2.0","id":6,"method":"textDocument/hover","params":{"textDocument":7}})", -32602},
      {R"({"jsonrpc":"2.0","id":7,"method":"initialize","params":{}})", -32600},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.messaggio);
    inviati.clear();
    gestisci_messaggio(s, c.messaggio);
    ASSERT_EQ(inviati.size(), 1u);
    EXPECT_EQ(inviati[0]["error"]["code"], c.codice);
  }
  inviati.clear();
  gestisci_messaggio(s, R"({"jsonrpc":"2.0","method":"$/setTrace","params":{}})");
  gestisci_messaggio(s, R"({"jsonrpc":"2.0","method":"textDocument/didClose","params":{"textDocument":{"uri":"file:///x"}}})");
  EXPECT_TRUE(inviati.empty());
  EXPECT_EQ(stato_di_uscita(s), 1);
  gestisci_messaggio(s, R"({"jsonrpc":"2.0","id":8,"method":"shutdown"})");
  EXPECT_TRUE(inviati.back()["result"].is_null());
  gestisci_messaggio(s, R"({"jsonrpc":"2.0","method":"exit"})");
  EXPECT_TRUE(s.finito);
  EXPECT_EQ(stato_di_uscita(s), 0);
}

// A document too large, and one past the number open, are refused with a
// message the author sees; their changes are dropped; a refused one closed
// and opened again within the limits is checked.
TEST(LspServizio, DocumentLimits) {
  banco_lsp b;
  auto apri_utf8 = [&](const std::string& percorso, const std::string& testo) {
    b.notifica("textDocument/didOpen", json{{"textDocument", {{"uri", uri_del_percorso(percorso)}, {"languageId", "x"},
                                                              {"version", 1}, {"text", testo}}}});
  };
  auto ultimo_avviso = [&]() -> std::string {
    for (auto i = b.inviati.rbegin(); i != b.inviati.rend(); ++i) {
      if (i->value("method", "") == "window/showMessage") return (*i)["params"]["message"];
    }
    return "";
  };
  const std::string testo_linea = prova::testo_linea_incorporato();
  apri_utf8(b.linea, testo_linea + std::string(documento_massimo, ';'));
  EXPECT_NE(ultimo_avviso().find("above the limit of 4 MiB"), std::string::npos) << ultimo_avviso();
  EXPECT_TRUE(b.s.documenti.empty());
  const size_t inviati = b.inviati.size();
  b.cambia(b.linea, json{{"text", "x"}});
  EXPECT_EQ(b.inviati.size(), inviati);  // dropped without a word

  // Grown past the limit by edits: refused then, its diagnostics taken away.
  b.notifica("textDocument/didClose", json{{"textDocument", {{"uri", uri_del_percorso(b.linea)}}}});
  apri_utf8(b.linea, testo_linea);
  ASSERT_EQ(b.s.documenti.size(), 1u);
  b.cambia(b.linea, json{{"range", {{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", 0}, {"character", 0}}}}},
                         {"text", std::string(documento_massimo, ';')}});
  EXPECT_TRUE(b.s.documenti.empty());
  EXPECT_EQ(b.diagnostiche(b.linea), json::array());
  b.notifica("textDocument/didClose", json{{"textDocument", {{"uri", uri_del_percorso(b.linea)}}}});

  for (size_t i = 0; i < documenti_massimi; ++i) apri_utf8(b.t / ("nota_" + std::to_string(i) + ".txt"), "x");
  EXPECT_EQ(b.s.documenti.size(), documenti_massimi);
  apri_utf8(b.linea, testo_linea);
  EXPECT_EQ(b.s.documenti.size(), documenti_massimi);
  EXPECT_NE(ultimo_avviso().find("64 texts are open already"), std::string::npos) << ultimo_avviso();
  b.notifica("textDocument/didClose", json{{"textDocument", {{"uri", uri_del_percorso(b.t / "nota_0.txt")}}}});
  b.notifica("textDocument/didClose", json{{"textDocument", {{"uri", uri_del_percorso(b.linea)}}}});
  apri_utf8(b.linea, testo_linea);
  EXPECT_EQ(b.s.documenti.count(uri_del_percorso(b.linea)), 1u);
  EXPECT_TRUE(b.s.rifiutati.empty());
}

}  // namespace
