// The preview page in the author's language: the server picks it from
// --lang or the browser's Accept-Language, and the page's words, the events,
// the diagnostics and the map all speak it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "scenario/anteprima/anteprima_http.h"
#include "scenario/anteprima/anteprima_stato.h"
#include "scenario/anteprima/parole_anteprima.h"
#include "scenario/base/json.h"
#include "scenario/compilazione/compilazione_autore.h"
#include "scenario/osserva/osserva.h"
#include "tools/aiuti_anteprima.h"
#include "tools/aiuti_prova.h"

namespace {

using namespace prova_anteprima;
using namespace std::chrono_literals;

// A server whose map and diagnostics name the language they were asked in.
struct banco_lingue {
  server_anteprima server;
  explicit banco_lingue(std::optional<lingua> fissa = std::nullopt)
      : server(opzioni(fissa), {[](std::string_view, lingua l) { return l == lingua::it ? "<svg>it</svg>" : "<svg>en</svg>"; },
                                [](lingua l) { return std::string(l == lingua::it ? "it" : "en"); }}) {
    EXPECT_EQ(server.avvia(), std::nullopt);
  }
  static opzioni_server_anteprima opzioni(std::optional<lingua> fissa) {
    opzioni_server_anteprima o;
    o.porta = 0;
    o.lingua_pagina = fissa;
    return o;
  }
  std::string host() const { return "127.0.0.1:" + std::to_string(server.porta()); }
  std::string corpo(const std::string& bersaglio, const std::string& accetta) {
    std::string c;
    richiesta(server.porta(), get(bersaglio, host(), "GET", accetta.empty() ? "" : "Accept-Language: " + accetta + "\r\n"),
              &c);
    return c;
  }
};

TEST(PreviewLanguage, EachRequestIsAnsweredInItsBrowsersLanguageUnlessLangSaysOne) {
  banco_lingue libero;
  banco_lingue inglese(lingua::en), italiano(lingua::it);
  const struct {
    banco_lingue* server;
    const char* accetta;
    const char* attesa;  // "it" or "en"
  } casi[] = {
      {&libero, "", "en"},
      {&libero, "it-IT,it;q=0.9,en;q=0.8", "it"},
      {&libero, "en-US,en;q=0.9,it;q=0.8", "en"},
      {&libero, "de-DE,de;q=0.9", "en"},
      {&inglese, "it-IT,it;q=0.9", "en"},  // serve --lang en
      {&italiano, "en-US", "it"},          // serve --lang it
      {&italiano, "", "it"},
  };
  for (const auto& c : casi) {
    const std::string it = c.attesa;
    const std::string pagina = c.server->corpo("/", c.accetta);
    EXPECT_NE(pagina.find("<html lang=\"" + it + "\">"), std::string::npos) << c.accetta;
    EXPECT_EQ(c.server->corpo("/map.svg", c.accetta), "<svg>" + it + "</svg>") << c.accetta;
    EXPECT_EQ(c.server->corpo("/diagnostics.json", c.accetta), it) << c.accetta;
    // The page's words, as the data the script reads, before the script.
    const std::string parola = it == "it" ? "\"show\":\"Mostra\"" : "\"show\":\"Show\"";
    const size_t dati = pagina.find("<script type=\"application/json\" id=\"words\">");
    EXPECT_NE(dati, std::string::npos);
    EXPECT_LT(dati, pagina.find("<script src=\"/app.js\">"));
    EXPECT_NE(pagina.find(parola, dati), std::string::npos) << c.accetta;
  }
}

TEST(PreviewLanguage, AnEventStreamGetsEachEventInTheLanguageOfItsPage) {
  banco_lingue b;
  b.server.pubblica("{\"verdict\":\"1 error\"}", "{\"verdict\":\"1 errore\"}");
  // A stream opened after the event gets it first, in its own language.
  for (const auto& [accetta, atteso] : {std::pair<std::string, std::string>{"it", "1 errore"}, {"en", "1 error"}}) {
    cliente c(b.server.porta());
    asio::streambuf buffer;
    c.manda(get("/events", b.host(), "GET", "Accept-Language: " + accetta + "\r\n"));
    ASSERT_EQ(stato_di(c.testa(buffer)), 200);
    EXPECT_NE(c.fino_a(buffer, "}\n\n").find("data: {\"verdict\":\"" + atteso + "\"}\n\n"), std::string::npos)
        << accetta;
  }
}

// The words the server puts in the page are the catalogue's; no "<" can end
// their element early.
TEST(PreviewLanguage, ThePagesWordsInItalianComeFromTheCatalogue) {
  const std::string pagina = pagina_in(lingua::it);
  for (const char* atteso : {"\"whole\":\"Tutta la linea\"", "\"diagnostics\":\"Diagnostica\"",
                             "\"none\":\"Nessun errore, nessun avviso.\"", "\"editor\":\"apri nell'editor\"",
                             "\"compiled\":\"Compilato alle {time}: {verdict}, in {ms} ms\""}) {
    EXPECT_NE(pagina.find(atteso), std::string::npos) << atteso;
  }
  const size_t dati = pagina.find("id=\"words\">");
  EXPECT_EQ(pagina.substr(dati, pagina.find("</script>", dati) - dati).find('<'), std::string::npos);
  EXPECT_EQ(errori_contati(lingua::it, 1) + ", " + avvisi_contati(lingua::it, 2), "1 errore, 2 avvisi");
  EXPECT_EQ(errori_contati(lingua::en, 0) + ", " + avvisi_contati(lingua::en, 1), "0 errors, 1 warning");
  // The English page is index.html with its words added, nothing else changed.
  EXPECT_NE(pagina_in(lingua::en).find("<html lang=\"en\">"), std::string::npos);
}

struct compilato {
  prova::cartella_temporanea dir;
  compilazione_autore c;
  explicit compilato(const prova::modifiche& linea = {}) {
    richiesta_compilazione r;
    r.percorso_linea = dir.scrivi("Morsalo_Torvia_linea.txt", prova::modificato(prova::testo_linea_incorporato(), linea));
    r.percorso_treno = dir.scrivi("Morsalo_Torvia_R20417-.txt", prova::testo_treno_incorporato());
    EXPECT_FALSE(prepara_compilazione(r, c));
    EXPECT_EQ(esegui_compilazione(c, 1), std::nullopt);
  }
};

// A failed compile as an Italian page sees it: the status line's verdict,
// the banner, the diagnostics and the map; the English ones stay as they were.
TEST(PreviewLanguage, AFailedCompileIsToldInItalianToAnItalianPage) {
  compilato buono;
  stato_anteprima s({});
  esito_giro e;
  e.compilato = true;
  s.registra(buono.c, {e, "compiled", 5ms});
  EXPECT_NE(s.evento(lingua::it).find("\"verdict\":\"0 errori, 0 avvisi\""), std::string::npos) << s.evento(lingua::it);
  const std::string mappa_it = s.mappa("", lingua::it);
  EXPECT_NE(mappa_it.find("velocità massima (km/h)"), std::string::npos);
  EXPECT_EQ(mappa_it.find("speed limit (km/h)"), std::string::npos);
  // The drawing kept for one language is not served to the other.
  EXPECT_NE(s.mappa("").find("speed limit (km/h)"), std::string::npos);
  EXPECT_NE(s.mappa("", lingua::it).find("velocità massima (km/h)"), std::string::npos);

  compilato rotto(prova::modifiche{{"28300", "28300x"}});  // error 25 at a curve's start
  const messaggio_errore errore = rotto.c.errore;  // the compile is the state's once registered
  e.fallito = true;
  const std::string inglese = s.registra(rotto.c, {e, "compiled, 1 error", 5ms});
  EXPECT_EQ(s.evento(lingua::en), inglese);
  EXPECT_NE(inglese.find("\"verdict\":\"1 error, 0 warnings\""), std::string::npos) << inglese;
  EXPECT_NE(inglese.find("Morsalo_Torvia_linea.txt:20:11: error 25"), std::string::npos) << inglese;
  const std::string italiano = s.evento(lingua::it);
  EXPECT_NE(italiano.find("\"verdict\":\"1 errore, 0 avvisi\""), std::string::npos) << italiano;
  EXPECT_NE(italiano.find("Morsalo_Torvia_linea.txt:20:11: errore 25"), std::string::npos) << italiano;
  // Everything but the words is the same event.
  EXPECT_NE(italiano.find("\"map_generation\":1"), std::string::npos);
  EXPECT_NE(italiano.find("\"generation\":2"), std::string::npos);

  // The diagnostics: the same keys and numbers, the message in Italian as
  // check --lang it prints it.
  const std::string d_en = s.diagnostiche(), d_it = s.diagnostiche(lingua::it);
  EXPECT_NE(d_it.find("\"numero_errore\":25"), std::string::npos);
  EXPECT_NE(d_it.find("\"message\":" + stringa_json(riassunto_errore(errore, lingua::it))), std::string::npos) << d_it;
  EXPECT_NE(d_en.find("\"message\":" + stringa_json(riassunto_errore(errore))), std::string::npos) << d_en;
  EXPECT_NE(riassunto_errore(errore, lingua::it), riassunto_errore(errore));
}

}  // namespace
