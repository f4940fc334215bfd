// The preview server at its limits: malformed and unusual requests, the
#include "scenario/comandi/comandi.h"
// number of connections, and a process out of file descriptors.
#include "tools/aiuti_anteprima.h"

#include <chrono>
#include <thread>
#include <vector>

#include "scenario/osserva/osserva.h"
#include "tools/aiuti_prova.h"

#ifndef _WIN32
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

using namespace prova_anteprima;
using namespace std::chrono_literals;

TEST(PreviewLimits, MalformedAndUnusualRequests) {
  banco_server b;
  const uint16_t p = b.server.porta();
  const std::string h = b.host();
  const std::string porta = std::to_string(p);
  const struct {
    std::string richiesta;
    int stato;
  } casi[] = {
      {"GARBAGE\r\n\r\n", 400},
      {"GET / HTTP/9.9\r\nHost: " + h + "\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nHost: " + h + "\r\nno colon here\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nHost: " + h + "\r\nHost: " + h + "\r\nConnection: close\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nHost: " + h + "\r\nContent-Length: x\r\n\r\n", 400},
      {get("/", h, "GET", "Transfer-Encoding: gzip, chunked\r\n") + "0\r\n\r\n", 501},
      {get("/", h, "GET", "Transfer-Encoding: gzip\r\n"), 501},
      {get("/", h, "GET", "Transfer-Encoding: chunked\r\n") + "0\r\n\r\n", 200},
      // The absolute form: its host stands for the Host header.
      {get("http://" + h + "/app.js", "elsewhere.example"), 200},
      {get("HTTP://localhost:" + porta + "/map.svg?from=1", h), 200},
      {get("http://" + h, h), 200},
      {get("http://evil.example:" + porta + "/", h), 421},
      {get("http://" + h + "/nothing", h), 404},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(stato_di(richiesta(p, c.richiesta)), c.stato) << c.richiesta.substr(0, 100);
  }
}

TEST(PreviewLimits, Http10KeepAliveIsAnnouncedOrTheConnectionClosed) {
  banco_server b;
  {
    cliente c(b.server.porta());
    asio::streambuf buf;
    for (int i = 0; i < 2; ++i) {
      c.manda("GET /app.css HTTP/1.0\r\nHost: " + b.host() + "\r\nConnection: keep-alive\r\n\r\n");
      const std::string t = c.testa(buf);
      EXPECT_EQ(stato_di(t), 200) << i;
      EXPECT_NE(t.find("Connection: keep-alive\r\n"), std::string::npos) << t;
      const size_t l = std::stoul(t.substr(t.find("Content-Length: ") + 16));
      if (buf.size() < l) asio::read(c.s, buf, asio::transfer_exactly(l - buf.size()));
      buf.consume(l);
    }
  }
  // Without asking: answered, then closed.
  cliente c(b.server.porta());
  c.manda("GET /app.css HTTP/1.0\r\nHost: " + b.host() + "\r\n\r\n");
  asio::streambuf buf;
  const std::string t = c.testa(buf);
  EXPECT_EQ(t.find("keep-alive"), std::string::npos) << t;
  boost::system::error_code ec;
  asio::read(c.s, buf, ec);
  EXPECT_EQ(ec, asio::error::eof);
}

TEST(PreviewLimits, ConnectionsPastTheLimitGet503UntilOneCloses) {
  opzioni_server_anteprima o = banco_server::porta_libera();
  o.connessioni_massime = 4;
  banco_server b(o);
  std::vector<std::unique_ptr<cliente>> inattivi;
  for (int i = 0; i < 4; ++i) inattivi.push_back(std::make_unique<cliente>(b.server.porta()));
  for (int i = 0; i < 200 && b.server.connessioni_aperte() < 4; ++i) std::this_thread::sleep_for(5ms);
  ASSERT_EQ(b.server.connessioni_aperte(), 4u);
  std::string corpo;
  const std::string t = richiesta(b.server.porta(), get("/", b.host()), &corpo);
  EXPECT_EQ(stato_di(t), 503);
  EXPECT_NE(t.find("Retry-After: "), std::string::npos);
  EXPECT_EQ(corpo, "too many connections are open\n");
  inattivi.pop_back();
  for (int i = 0; i < 200 && b.server.connessioni_aperte() >= 4; ++i) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(stato_di(richiesta(b.server.porta(), get("/", b.host()))), 200);
}

#ifndef _WIN32
// The process's descriptors all taken, but for `liberi`, under a lowered
// limit; everything is given back at the end.
class descrittori_esauriti {
 public:
  explicit descrittori_esauriti(int liberi) {
    getrlimit(RLIMIT_NOFILE, &prima_);
    rlimit r = prima_;
    r.rlim_cur = std::min<rlim_t>(prima_.rlim_cur, 512);
    setrlimit(RLIMIT_NOFILE, &r);
    for (;;) {
      const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
      if (fd < 0) break;
      presi_.push_back(fd);
    }
    for (int i = 0; i < liberi && !presi_.empty(); ++i) libera_uno();
  }
  ~descrittori_esauriti() {
    libera();
    setrlimit(RLIMIT_NOFILE, &prima_);
  }
  void libera_uno() {
    close(presi_.back());
    presi_.pop_back();
  }
  void libera() {
    while (!presi_.empty()) libera_uno();
  }

 private:
  rlimit prima_{};
  std::vector<int> presi_;
};

double secondi_di_cpu() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A connection waiting while the server has no descriptor to accept it with:
// the server pauses instead of spinning, and answers once descriptors are
// back.
TEST(PreviewLimits, OutOfDescriptorsTheServerWaitsWithoutSpinning) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers test whether memory can be read through a pipe of their
  // own: with no descriptor left that fails, and they report sound objects
  // as broken. The exhaustion is checked in the native build.
  GTEST_SKIP() << "descriptor exhaustion is checked without the sanitizers";
#endif
  banco_server b;
  int cliente_fd = -1;
  double cpu = 0;
  {
    descrittori_esauriti d(1);
    cliente_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(cliente_fd, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(b.server.porta());
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(cliente_fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    const double inizio = secondi_di_cpu();
    std::this_thread::sleep_for(500ms);
    cpu = secondi_di_cpu() - inizio;
  }
  EXPECT_LT(cpu, 0.05);  // spinning takes a good part of the half second
  const std::string r = get("/app.css", b.host());
  ASSERT_EQ(write(cliente_fd, r.data(), r.size()), static_cast<ssize_t>(r.size()));
  char risposta[16] = {};
  ASSERT_GT(read(cliente_fd, risposta, sizeof risposta - 1), 12);
  EXPECT_EQ(std::string(risposta).substr(0, 12), "HTTP/1.1 200");
  close(cliente_fd);
}

// A round that fails for a lack of descriptors says so, and asks to be
// tried again.
TEST(PreviewLimits, ARoundOutOfDescriptorsIsToBeTriedAgain) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers test whether memory can be read through a pipe of their
  // own: with no descriptor left that fails, and they report sound objects
  // as broken. The exhaustion is checked in the native build.
  GTEST_SKIP() << "descriptor exhaustion is checked without the sanitizers";
#endif
  prova::cartella_temporanea dir;
  ASSERT_EQ(prova::esegui([](const std::vector<std::string>& a, std::ostream& o,
                             std::ostream& e) { return esegui_comando("init", a, o, e); },
                          {dir.percorso().string()})
                .stato,
            0);
  impostazioni_watch s;
  s.richiesta.percorso_linea = (dir.percorso() / "Morsalo_Torvia_linea.txt").string();
  s.richiesta.percorso_treno = (dir.percorso() / "Morsalo_Torvia_R20417-.txt").string();
  s.uscita = (dir.percorso() / "out").string();
  std::ostringstream out;
  esito_giro e;
  {
    descrittori_esauriti d(0);
    e = giro_watch(s, out);
  }
  EXPECT_TRUE(e.da_riprovare) << out.str();
  EXPECT_NE(out.str().find("Too many open files"), std::string::npos) << out.str();
  e = giro_watch(s, out);
  EXPECT_FALSE(e.da_riprovare) << out.str();
  EXPECT_EQ(e.file_scritti, 3u) << out.str();
}
#endif

}  // namespace
