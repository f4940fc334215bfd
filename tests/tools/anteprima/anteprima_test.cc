#include <utility>  // before Beast, for Boost 1.74 under C++20

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "scenario/anteprima/anteprima_http.h"
#include "scenario/comandi/comandi.h"
#include "scenario/base/comando.h"
#include "scenario/osserva/osserva.h"
#include "scenario/compilazione/compilazione_autore.h"
#include "scenario/mappa/disegno_mappa.h"
#include "scenario/mappa/provenienza_mappa.h"
#include "scenario/anteprima/anteprima_stato.h"
#include "scenario/anteprima/posti_dei_messaggi.h"
#include "tools/aiuti_anteprima.h"
#include "tools/aiuti_prova.h"
#include "tools/json_prova.h"

namespace {

using namespace prova_anteprima;
using namespace std::chrono_literals;

TEST(Preview, RequestsOutsideTheRulesAreRefused) {
  banco_server b;
  const uint16_t p = b.server.porta();
  const std::string h = b.host();
  const std::string porta = std::to_string(p);
  const struct {
    std::string richiesta;
    int stato;
  } casi[] = {
      {get("/", h), 200},
      {get("/", "localhost:" + porta), 200},
      {get("/", "[::1]:" + porta), 200},
      {get("/", "evil.example:" + porta), 421},             // a name rebound to this machine
      {get("/", "127.0.0.1"), 421},                         // no port
      {get("/", "127.0.0.1:" + std::to_string(p + 1)), 421},
      {"GET / HTTP/1.1\r\nConnection: close\r\n\r\n", 421},  // no Host at all
      {get("/", h, "POST", "Content-Length: 0\r\n"), 405},
      {get("/", h, "PUT", "Content-Length: 0\r\n"), 405},
      {get("/", h, "OPTIONS"), 405},
      {get("/../../etc/passwd", h), 404},
      {get("/%2e%2e/%2e%2e/etc/passwd", h), 404},
      {get("/index.html", h), 404},
      {get("/app.js/../app.css", h), 404},
      {get("/map.svg", h), 200},
      {get("/diagnostics.json", h), 200},
      {get("/", h, "GET", "X-Long: " + std::string(9 * 1024, 'a') + "\r\n"), 431},
      {get("/" + std::string(9 * 1024, 'a'), h), 431},  // the request line counts too
  };
  for (const auto& c : casi) {
    EXPECT_EQ(stato_di(richiesta(p, c.richiesta)), c.stato) << c.richiesta.substr(0, 80);
  }
}

TEST(Preview, AnswersCarryTheSecurityPolicyAndNoCors) {
  banco_server b;
  std::string corpo;
  const std::string t = richiesta(b.server.porta(), get("/", b.host()), &corpo);
  EXPECT_NE(t.find("Content-Security-Policy: default-src 'none'; script-src 'self'"), std::string::npos) << t;
  EXPECT_NE(t.find("Content-Type: text/html"), std::string::npos);
  EXPECT_EQ(t.find("Access-Control"), std::string::npos);
  EXPECT_NE(corpo.find("<script src=\"/app.js\">"), std::string::npos);
  // The query of the map reaches the map, and HEAD sends the length alone.
  richiesta(b.server.porta(), get("/map.svg?from=1.5&to=3", b.host()), &corpo);
  EXPECT_EQ(corpo, "<svg>from=1.5&to=3</svg>");
  const std::string testa = richiesta(b.server.porta(), get("/app.css", b.host(), "HEAD"), &corpo);
  EXPECT_EQ(stato_di(testa), 200);
  EXPECT_NE(testa.find("Content-Length: "), std::string::npos);
  EXPECT_EQ(testa.find("Content-Length: 0\r\n"), std::string::npos);
  EXPECT_EQ(corpo, "");
}

TEST(Preview, ThirtyThirdEventStreamIsRefusedWhileTheOthersGetEvents) {
  banco_server b;
  std::vector<std::unique_ptr<cliente>> clienti;
  std::vector<std::unique_ptr<asio::streambuf>> buffer;
  for (int i = 0; i < 32; ++i) {
    clienti.push_back(std::make_unique<cliente>(b.server.porta()));
    buffer.push_back(std::make_unique<asio::streambuf>());
    clienti.back()->manda(get("/events", b.host()));
    ASSERT_EQ(stato_di(clienti.back()->testa(*buffer.back())), 200) << i;
  }
  EXPECT_EQ(b.server.flussi_aperti(), 32u);
  EXPECT_EQ(stato_di(richiesta(b.server.porta(), get("/events", b.host()))), 503);
  // The rest is still served.
  EXPECT_EQ(stato_di(richiesta(b.server.porta(), get("/app.js", b.host()))), 200);
  b.server.pubblica("{\"generation\":7}");
  for (size_t i = 0; i < clienti.size(); ++i) {
    EXPECT_NE(clienti[i]->fino_a(*buffer[i], "}\n\n").find("event: compile\ndata: {\"generation\":7}\n\n"),
              std::string::npos)
        << i;
  }
  // A stream that ends makes room for another, which gets the last event first.
  clienti.pop_back();
  for (int i = 0; i < 200 && b.server.flussi_aperti() == 32; ++i) std::this_thread::sleep_for(10ms);
  cliente nuovo(b.server.porta());
  asio::streambuf bn;
  nuovo.manda(get("/events", b.host()));
  EXPECT_EQ(stato_di(nuovo.testa(bn)), 200);
  EXPECT_NE(nuovo.fino_a(bn, "}\n\n").find("{\"generation\":7}"), std::string::npos);
}

TEST(Preview, AClientThatStopsReadingIsDroppedAndNeverHoldsUpPublishing) {
  opzioni_server_anteprima o = banco_server::porta_libera();
  o.coda_massima = 4;
  banco_server b(o);
  cliente lento(b.server.porta());
  asio::streambuf bl;
  lento.manda(get("/events", b.host()));
  ASSERT_EQ(stato_di(lento.testa(bl)), 200);
  // Far more than the socket's buffers hold; the client reads none of it.
  const std::string grande(256 * 1024, 'x');
  const auto inizio = std::chrono::steady_clock::now();
  for (int i = 0; i < 200; ++i) b.server.pubblica("\"" + grande + "\"");
  EXPECT_LT(std::chrono::steady_clock::now() - inizio, 2s);
  for (int i = 0; i < 500 && b.server.flussi_aperti() > 0; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(b.server.flussi_aperti(), 0u);
  EXPECT_EQ(stato_di(richiesta(b.server.porta(), get("/", b.host()))), 200);
}

TEST(Preview, HostsAndQueries) {
  EXPECT_TRUE(host_ammesso("LOCALHOST:8417", "127.0.0.1", 8417));
  EXPECT_FALSE(host_ammesso("localhost:84170", "127.0.0.1", 8417));
  EXPECT_FALSE(host_ammesso("localhost.evil:8417", "127.0.0.1", 8417));
  // The address asked for with --host names the server too, a wildcard does not.
  EXPECT_TRUE(host_ammesso("192.168.1.20:8417", "192.168.1.20", 8417));
  EXPECT_FALSE(host_ammesso("0.0.0.0:8417", "0.0.0.0", 8417));
  EXPECT_FALSE(host_ammesso("192.168.1.20:8417", "0.0.0.0", 8417));

  const parte_richiesta p = parte_della_query("from=1.5&to=12");
  EXPECT_EQ(p.da, 1500);
  EXPECT_EQ(p.a, 12000);
  for (const char* q : {"from=5&to=2", "from=x", "to=-1", "from=1e9", "from=nan&to=inf"}) {
    const parte_richiesta n = parte_della_query(q);
    EXPECT_FALSE(n.da || n.a) << q;
  }
}

// The built-in compiled, as the preview draws it.
struct compilato {
  prova::cartella_temporanea dir;
  compilazione_autore c;
  explicit compilato(const std::vector<std::pair<std::string, std::string>>& modifiche_linea = {}) {
    richiesta_compilazione r;
    r.percorso_linea = dir.scrivi("Morsalo_Torvia_linea.txt",
                                  prova::modificato(prova::testo_linea_incorporato(), modifiche_linea));
    r.percorso_treno = dir.scrivi("Morsalo_Torvia_R20417-.txt", prova::testo_treno_incorporato());
    EXPECT_FALSE(prepara_compilazione(r, c));
    EXPECT_EQ(esegui_compilazione(c, 1), std::nullopt);
  }
};

size_t conta(const std::string& s, const std::string& cosa) {
  size_t n = 0;
  for (size_t p = s.find(cosa); p != std::string::npos; p = s.find(cosa, p + 1)) ++n;
  return n;
}

TEST(Preview, EveryObjectOfTheMapNamesItsRecord) {
  compilato k;
  const provenienza_mappa pv{k.c.traccia, k.c.linea, k.c.treno};
  const vista_scenario senza{k.c.m.punti, k.c.m.celle, &k.c.m.profilo};
  const vista_scenario con{k.c.m.punti, k.c.m.celle, &k.c.m.profilo, &pv};
  const std::string svg = disegna_mappa(con).svg;
  EXPECT_EQ(conta(svg, "data-kind=\"stazione\""), 12u);
  EXPECT_EQ(conta(svg, "data-kind=\"segnale\""), 22u);
  for (const char* g : {"curva", "pendenza", "velocita", "rallentamento", "cartello_indicatore", "indicatori_vmax"}) {
    EXPECT_GT(conta(svg, std::string("data-kind=\"") + g + "\""), 0u) << g;
  }
  // Pradella: the 22nd line of the train text, at 7800 m.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(svg, m, std::regex("<circle[^>]*data-position=\"7800\"[^>]*data-kind=\"stazione\"[^>]*>")));
  const std::string e = m[0];
  EXPECT_NE(e.find("data-file=\"" + k.c.treno.percorso + "\""), std::string::npos) << e;
  EXPECT_NE(e.find("data-line=\"22\""), std::string::npos) << e;
  EXPECT_NE(e.find("data-column=\"1\""), std::string::npos) << e;
  EXPECT_NE(e.find("data-record=\"stazione,    7800,"), std::string::npos) << e;
  // Its place: the position it gives, beside the stop cell its extent's end at 7900 m fills.
  EXPECT_NE(e.find("data-place=\"at 7800 m; cell 157, which takes an end at 7876 to 7924 m\""), std::string::npos) << e;
  // A signal's: the position it gives, in the cell that position goes to.
  EXPECT_TRUE(std::regex_search(svg, std::regex("data-kind=\"segnale\"[^>]*data-place=\"at 7100 m \\(cell 143, which "
                                                "takes 7076 to 7124 m\\)\"")));
  // Every element with a place has all of it.
  const size_t con_luogo = conta(svg, "data-file=");
  for (const char* a : {"data-line=", "data-column=", "data-position=", "data-kind=", "data-cell="}) {
    EXPECT_EQ(conta(svg, a), con_luogo) << a;
  }
  // A map drawn from files has no provenance: its drawing is as before.
  EXPECT_EQ(disegna_mappa(senza).svg.find("data-"), std::string::npos);
}

}  // namespace

namespace {

prova::uscita esegui_serve(const std::vector<std::string>& argomenti) {
  return prova::esegui([](const std::vector<std::string>& a, std::ostream& out,
                          std::ostream& err) { return esegui_comando("serve", a, out, err); },
                       argomenti);
}

TEST(Preview, AFailedCompileKeepsTheLastGoodMapAndSaysWhy) {
  compilato buono;
  stato_anteprima s({});
  esito_giro e;
  e.compilato = true;
  const std::string primo = s.registra(buono.c, {e, "compiled", 5ms});
  EXPECT_NE(primo.find("\"failed\":false"), std::string::npos) << primo;
  EXPECT_NE(primo.find("\"map_generation\":1"), std::string::npos) << primo;
  const std::string mappa_buona = s.mappa("");

  // The same texts with a curve's start spoiled: error 25 at its line.
  compilato rotto;
  rotto.c = compilazione_autore{};
  richiesta_compilazione r;
  r.percorso_linea = rotto.dir.scrivi("Morsalo_Torvia_linea.txt",
                                      prova::modificato(prova::testo_linea_incorporato(), {{"28300", "28300x"}}));
  r.percorso_treno = rotto.dir.scrivi("Morsalo_Torvia_R20417-.txt", prova::testo_treno_incorporato());
  ASSERT_FALSE(prepara_compilazione(r, rotto.c));
  ASSERT_EQ(esegui_compilazione(rotto.c, 1), std::nullopt);
  e.fallito = true;
  const std::string secondo = s.registra(rotto.c, {e, "compiled, 1 error", 5ms});
  EXPECT_NE(secondo.find("\"failed\":true"), std::string::npos) << secondo;
  EXPECT_NE(secondo.find("\"map_generation\":1"), std::string::npos) << secondo;
  EXPECT_NE(secondo.find("Morsalo_Torvia_linea.txt:20:11: error 25"), std::string::npos) << secondo;
  EXPECT_EQ(s.mappa(""), mappa_buona);
  EXPECT_NE(s.diagnostiche().find("\"numero_errore\":25"), std::string::npos);
  // A part of the map is drawn from the same good compile.
  EXPECT_NE(s.mappa("from=20&to=30").find("drawn from 20.000 km to 30.000 km"), std::string::npos);
}

// The page's map ends with the train's run, made with the train's data file
// the compile read, as check and timing make it.
TEST(Preview, TheMapDrawsTheTrainsRunWithItsDataFile) {
  auto pradella = [](const std::string& svg) {
    std::smatch m;
    EXPECT_TRUE(std::regex_search(svg, m, std::regex("Pradella / Pradl: scheduled [^<]*earliest (\\d\\d:\\d\\d:\\d\\d)")));
    return m.size() > 1 ? m[1].str() : std::string();
  };
  esito_giro e;
  e.compilato = true;
  compilato predefinito;
  stato_anteprima s({});
  s.registra(predefinito.c, {e, "compiled", 5ms});
  const std::string svg = s.mappa("");
  EXPECT_NE(svg.find("id=\"train-speed\""), std::string::npos);
  EXPECT_NE(svg.find("id=\"train-graph\""), std::string::npos);
  EXPECT_EQ(pradella(svg), "12:49:24");  // as timing gives it on the defaults

  compilato con_dati;
  con_dati.c = compilazione_autore{};
  richiesta_compilazione r;
  r.percorso_linea = con_dati.dir.scrivi("Morsalo_Torvia_linea.txt", prova::testo_linea_incorporato());
  r.percorso_treno = con_dati.dir.scrivi("Morsalo_Torvia_R20417-.txt", prova::testo_treno_incorporato());
  con_dati.dir.scrivi("Morsalo_Torvia_R20417.toml", "[prestazioni]\npotenza_kw = 8000\nsforzo_max_kn = 400\n");
  ASSERT_FALSE(prepara_compilazione(r, con_dati.c));
  ASSERT_EQ(esegui_compilazione(con_dati.c, 1), std::nullopt);
  stato_anteprima t({});
  t.registra(con_dati.c, {e, "compiled", 5ms});
  const std::string piu_forte = pradella(t.mappa(""));
  EXPECT_FALSE(piu_forte.empty());
  EXPECT_LT(piu_forte, "12:49:24");
}

TEST(Preview, UsageErrorsEndServeAtOnce) {
  prova::cartella_temporanea dir;
  const std::string l = dir.scrivi("Morsalo_Torvia_linea.txt", prova::testo_linea_incorporato());
  const std::string t = dir.scrivi("Morsalo_Torvia_R20417-.txt", prova::testo_treno_incorporato());
  banco_server occupato;  // a port in use
  const struct {
    std::vector<std::string> argomenti;
    std::string detto;
  } casi[] = {
      {{l}, "a line text and a train text are needed"},
      {{l, t, "--port", "70000"}, "--port takes 0 to 65535"},
      {{l, t, "--editor-url", "myeditor://{line}"}, "--editor-url must hold {path}"},
      {{l, t, "--host", "not-an-address", "--port", "0"}, "is not an IP address"},
      {{l, t, "--port", std::to_string(occupato.server.porta())}, "cannot listen on 127.0.0.1:"},
  };
  for (const auto& c : casi) {
    const prova::uscita u = esegui_serve(c.argomenti);
    EXPECT_EQ(u.stato, 2) << c.detto;
    EXPECT_NE(u.err.find(c.detto), std::string::npos) << u.err;
  }
}

// Each message the page gets carries the metre its record gives in the
// compile the message comes from: after a failed compile the map shown is
// the last good one's, where the record may stand elsewhere.
TEST(Preview, EachMessageCarriesTheMetreOfItsRecordInItsOwnCompile) {
  compilato buono;
  const std::string linea = buono.c.linea.percorso, treno = buono.c.treno.percorso;
  const struct {
    std::string file;
    int32_t riga, colonna;
    std::optional<int64_t> metro;
  } posti[] = {
      {linea, 20, 0, 28300},   // a curve, by its line alone
      {linea, 20, 19, 28300},  // and by a field of it
      {treno, 33, 19, 4500},   // a slowdown
      {treno, 22, 63, 7800},   // a station, by its 14th value: still its record
      {linea, 1, 0, std::nullopt},   // a section header
      {linea, 9999, 0, std::nullopt},  // past the last record: not the last record's
      {linea, 2, 0, std::nullopt},   // a record with no place on the line (the line's length)
      {linea, 0, 0, std::nullopt},
      {"altro.txt", 20, 0, std::nullopt},
  };
  for (const auto& p : posti) {
    EXPECT_EQ(posizione_del_record(buono.c, p.file, p.riga, p.colonna), p.metro) << p.file << ":" << p.riga;
  }

  const struct {
    std::vector<std::pair<std::string, std::string>> modifiche;
    int riga;
    nlohmann::json metro;
  } casi[] = {
      // Moved, and its length spoiled: where it now stands.
      {{{"curvad4,  28300,  700", "curvad4,  35000,  700x"}}, 20, 35000},
      // The same two lines lower.
      {{{"[curve]", "[curve]\r\n\r\n"}, {"curvad4,  28300,  700", "curvad4,  35000,  700x"}}, 22, 35000},
      // Its place is what cannot be read: none.
      {{{"curvad4,  28300,  700", "curvad4,  28300x,  700"}}, 20, nullptr},
  };
  for (const auto& k : casi) {
    stato_anteprima s({});
    esito_giro e;
    e.compilato = true;
    compilato primo;  // registra takes the compile it is given
    s.registra(primo.c, {e, "compiled", 5ms});
    compilato rotto(k.modifiche);
    // A line past the error is not the broken record's, whether or not the
    // compile read it.
    EXPECT_NE(posizione_del_record(rotto.c, rotto.c.linea.percorso, k.riga + 1, 0), 35000);
    EXPECT_NE(posizione_del_record(rotto.c, rotto.c.linea.percorso, k.riga + 30, 0), 35000);
    e.fallito = true;
    s.registra(rotto.c, {e, "compiled, 1 error", 5ms});
    for (lingua l : {lingua::en, lingua::it}) {
      const std::optional<nlohmann::json> j = prova::leggi_json(s.diagnostiche(l));
      ASSERT_TRUE(j);
      EXPECT_EQ((*j)["line"], k.riga) << j->dump();
      EXPECT_EQ((*j)["record_position"], k.metro) << j->dump();
      for (const auto& w : (*j)["warnings"]) EXPECT_TRUE(w.contains("record_position")) << w.dump();
    }
  }
  // A compile without an error has none beside its (missing) first error.
  stato_anteprima s({});
  esito_giro e;
  e.compilato = true;
  s.registra(buono.c, {e, "compiled", 5ms});  // the last use of buono
  const std::optional<nlohmann::json> j = prova::leggi_json(s.diagnostiche());
  ASSERT_TRUE(j);
  EXPECT_TRUE((*j)["record_position"].is_null());
}

}  // namespace
