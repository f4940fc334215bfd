#include "scenario/anteprima/anteprima_http.h"

// Boost 1.74 under C++20 needs <utility> before Beast.
#include <utility>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <deque>
#include <mutex>
#include <optional>
#include <atomic>
#include <set>
#include <thread>

#include "scenario/anteprima/anteprima_risorse.h"
#include "scenario/base/risorse_sistema.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr uint32_t limite_intestazioni = 8 * 1024;

// Open files kept for the rest of the process: the compile's texts and
// files, the change notification, the standard streams, the server's own.
constexpr size_t file_riservati = 24;

// How long accepting pauses when the process is out of descriptors.
constexpr std::chrono::milliseconds pausa_senza_descrittori{100};

const char* const politica_contenuti =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; connect-src 'self'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

}  // namespace

// ---- The server ------------------------------------------------------------------

namespace {

class flusso_eventi;

}  // namespace

struct server_anteprima::stato {
  opzioni_server_anteprima o;
  sorgenti_anteprima s;
  // Before the context: the connections it holds count themselves out as it
  // goes.
  std::atomic<size_t> connessioni{0};
  size_t connessioni_ammesse = 64;
  size_t rifiuti_in_corso = 0;  // 503s being written
  size_t rifiuti_ammessi = 64;  // at once; past them a connection is just closed
  asio::io_context io{1};
  tcp::acceptor accettore{io};
  asio::steady_timer pausa{io};
  uint16_t porta = 0;
  std::thread filo;
  // Only on the server's thread:
  std::set<std::shared_ptr<flusso_eventi>> flussi;
  std::array<std::string, 2> ultimo;  // the last event in each language, for the streams opened after it
  std::atomic<size_t> quanti_flussi{0};
  std::atomic<bool> fermato{false};

  void accetta();
  void rifiuta_occupato(tcp::socket s);
};

namespace {

// A connection counted among the open ones for as long as it lives; it goes
// from the request's session to the event stream that takes its socket.
class posto_connessione {
 public:
  explicit posto_connessione(server_anteprima::stato& s) : s_(&s) { ++s_->connessioni; }
  ~posto_connessione() {
    if (s_) --s_->connessioni;
  }
  posto_connessione(posto_connessione&& a) noexcept : s_(std::exchange(a.s_, nullptr)) {}
  posto_connessione(const posto_connessione&) = delete;
  posto_connessione& operator=(const posto_connessione&) = delete;
  posto_connessione& operator=(posto_connessione&&) = delete;

 private:
  server_anteprima::stato* s_;
};

}  // namespace

namespace {

// An open event stream: the events waiting for it, one write at a time.
class flusso_eventi : public std::enable_shared_from_this<flusso_eventi> {
 public:
  flusso_eventi(beast::tcp_stream&& c, server_anteprima::stato& s, posto_connessione&& p, lingua l)
      : c_(std::move(c)), s_(s), posto_(std::move(p)), lingua_(l) {}

  // The language of the page that opened it: its events are in it.
  lingua in_lingua() const { return lingua_; }

  void inizia() {
    c_.expires_never();
    s_.flussi.insert(shared_from_this());
    s_.quanti_flussi = s_.flussi.size();
    // The client never sends anything more: a read ends only when it goes.
    auto io = shared_from_this();
    c_.socket().async_read_some(asio::buffer(scarto_), [io](beast::error_code, size_t) { io->chiudi(); });
    std::string testa =
        "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-store\r\n"
        "X-Content-Type-Options: nosniff\r\nConnection: keep-alive\r\n\r\nretry: 1000\n\n";
    coda_.push_back(std::move(testa));
    const std::string& ultimo = s_.ultimo[static_cast<size_t>(lingua_)];
    if (!ultimo.empty()) coda_.push_back(evento(ultimo));
    scrivi();
  }

  static std::string evento(const std::string& dati) { return "event: compile\ndata: " + dati + "\n\n"; }

  // Queues an event; a client whose queue is full is dropped.
  void metti(const std::string& dati) {
    if (chiuso_) return;
    if (coda_.size() >= s_.o.coda_massima) {
      chiudi();
      return;
    }
    coda_.push_back(evento(dati));
    if (coda_.size() == 1) scrivi();
  }

  void chiudi() {
    if (chiuso_) return;
    chiuso_ = true;
    beast::error_code ec;
    c_.socket().shutdown(tcp::socket::shutdown_both, ec);
    c_.socket().close(ec);
    s_.flussi.erase(shared_from_this());
    s_.quanti_flussi = s_.flussi.size();
  }

 private:
  void scrivi() {
    if (chiuso_ || coda_.empty()) return;
    c_.expires_after(s_.o.scrittura);
    auto io = shared_from_this();
    asio::async_write(c_, asio::buffer(coda_.front()), [io](beast::error_code ec, size_t) {
      if (ec) {
        io->chiudi();
        return;
      }
      io->coda_.pop_front();
      io->c_.expires_never();
      io->scrivi();
    });
  }

  beast::tcp_stream c_;
  server_anteprima::stato& s_;
  posto_connessione posto_;
  lingua lingua_;
  std::deque<std::string> coda_;
  char scarto_[64];
  bool chiuso_ = false;
};

// A connection for plain requests, one after the other.
class sessione : public std::enable_shared_from_this<sessione> {
 public:
  sessione(tcp::socket&& s, server_anteprima::stato& st) : c_(std::move(s)), s_(st), posto_(st) {}

  void leggi() {
    p_.emplace();
    p_->header_limit(limite_intestazioni);
    p_->body_limit(limite_intestazioni);
    c_.expires_after(s_.o.inattivita);
    auto io = shared_from_this();
    http::async_read(c_, buffer_, *p_, [io](beast::error_code ec, size_t) { io->letta(ec); });
  }

 private:
  void letta(beast::error_code ec) {
    if (s_.fermato) return;
    if (ec == http::error::header_limit) {
      return rispondi_e_chiudi(risposta_errore(431, "request header fields too large"));
    }
    if (ec == http::error::body_limit) return rispondi_e_chiudi(risposta_errore(413, "request body too large"));
    if (ec == http::error::bad_transfer_encoding) {
      return rispondi_e_chiudi(risposta_errore(501, "no transfer coding but chunked is understood"));
    }
    // Any other error of the parser is a request that is not HTTP; the end
    // of the connection, whole or in the middle of a request, is no request.
    const bool del_parser = ec.category() == http::make_error_code(http::error::end_of_stream).category();
    if (ec && del_parser && ec != http::error::end_of_stream && ec != http::error::partial_message &&
        ec != http::error::short_read) {
      return rispondi_e_chiudi(risposta_errore(400, "malformed request"));
    }
    if (ec) {
      chiudi();
      return;
    }
    const http::request<http::string_body>& r = p_->get();
    if (r.count(http::field::host) > 1) return rispondi_e_chiudi(risposta_errore(400, "more than one Host header"));
    if (const auto te = r.find(http::field::transfer_encoding); te != r.end()) {
      if (!uguali_senza_maiuscole(std::string_view(te->value().data(), te->value().size()), "chunked")) {
        return rispondi_e_chiudi(risposta_errore(501, "no transfer coding but chunked is understood"));
      }
    }
    versione_ = r.version();
    const auto host = r.find(http::field::host);
    const auto lingue = r.find(http::field::accept_language);
    const lingua l = lingua_della_richiesta(
        s_.o, lingue == r.end() ? std::string_view{} : std::string_view(lingue->value().data(), lingue->value().size()));
    risposta_anteprima a =
        rispondi_anteprima(std::string_view(r.method_string().data(), r.method_string().size()),
                           std::string_view(r.target().data(), r.target().size()),
                           host == r.end() ? std::string_view{} : std::string_view(host->value().data(), host->value().size()),
                           s_.o, s_.porta, s_.s, l);
    const bool testa = r.method() == http::verb::head;
    if (a.stato == 0) {
      if (testa) {
        a = {200, "text/event-stream", {}, {}};
      } else if (s_.flussi.size() >= s_.o.flussi_massimi) {
        a = risposta_errore(503, "too many event streams are open");
        a.intestazioni.push_back({"Retry-After", "5"});
      } else {
        std::make_shared<flusso_eventi>(std::move(c_), s_, std::move(posto_), l)->inizia();
        return;
      }
    }
    manda(std::move(a), testa, r.keep_alive());
  }

  void manda(risposta_anteprima a, bool testa, bool resta) {
    auto m = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(a.stato), 11);
    m->set(http::field::server, "scenario");
    m->set(http::field::content_type, a.tipo);
    m->set(http::field::cache_control, "no-store");
    m->set("X-Content-Type-Options", "nosniff");
    m->set("Content-Security-Policy", politica_contenuti);
    m->set("Referrer-Policy", "no-referrer");
    for (const auto& [nome, valore] : a.intestazioni) m->set(nome, valore);
    m->keep_alive(resta);
    // An HTTP/1.0 client keeps its connection only when told so.
    if (resta && versione_ == 10) m->set(http::field::connection, "keep-alive");
    const size_t lunghezza = a.corpo.size();
    if (!testa) m->body() = std::move(a.corpo);
    m->content_length(lunghezza);
    c_.expires_after(s_.o.scrittura);
    auto io = shared_from_this();
    auto scrittore = std::make_shared<http::response_serializer<http::string_body>>(*m);
    if (testa) scrittore->split(true);
    auto fatto = [io, m, scrittore, resta](beast::error_code ec, size_t) {
      if (ec || !resta) {
        io->chiudi();
        return;
      }
      io->leggi();
    };
    if (testa) {
      http::async_write_header(c_, *scrittore, fatto);
    } else {
      http::async_write(c_, *scrittore, fatto);
    }
  }

  void rispondi_e_chiudi(risposta_anteprima a) { manda(std::move(a), false, false); }

  void chiudi() {
    beast::error_code ec;
    c_.socket().shutdown(tcp::socket::shutdown_both, ec);
    c_.socket().close(ec);
  }

  beast::tcp_stream c_;
  server_anteprima::stato& s_;
  posto_connessione posto_;
  unsigned versione_ = 11;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> p_;
};

}  // namespace

namespace {

// The answer to a connection past the limit, written; then what the client
// still sends is read and dropped for a moment, so that closing does not
// reset the answer away before the client reads it.
class rifiuto_occupato : public std::enable_shared_from_this<rifiuto_occupato> {
 public:
  rifiuto_occupato(tcp::socket&& s, server_anteprima::stato& st) : c_(std::move(s)), s_(st) {}
  ~rifiuto_occupato() {
    beast::error_code e;
    c_.socket().close(e);
    --s_.rifiuti_in_corso;
  }

  void inizia(const std::string& risposta) {
    c_.expires_after(std::chrono::milliseconds(500));
    auto io = shared_from_this();
    asio::async_write(c_, asio::buffer(risposta), [io](beast::error_code ec, size_t) {
      if (ec) return;
      beast::error_code e;
      io->c_.socket().shutdown(tcp::socket::shutdown_send, e);
      io->scarta();
    });
  }

 private:
  void scarta() {
    auto io = shared_from_this();
    c_.async_read_some(asio::buffer(scarto_), [io](beast::error_code ec, size_t) {
      if (!ec) io->scarta();
    });
  }

  beast::tcp_stream c_;
  server_anteprima::stato& s_;
  char scarto_[512];
};

}  // namespace

void server_anteprima::stato::accetta() {
  accettore.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket s) {
    if (fermato || !accettore.is_open()) return;
    if (ec == asio::error::no_descriptors || ec == boost::system::errc::too_many_files_open_in_system ||
        ec == asio::error::no_buffer_space || ec == asio::error::no_memory) {
      // The connection waits in the queue: trying again at once would only
      // fail again, as fast as it can.
      pausa.expires_after(pausa_senza_descrittori);
      pausa.async_wait([this](beast::error_code e) {
        if (!e && !fermato) accetta();
      });
      return;
    }
    if (!ec) {
      if (connessioni.load() >= connessioni_ammesse) {
        rifiuta_occupato(std::move(s));
      } else {
        std::make_shared<sessione>(std::move(s), *this)->leggi();
      }
    }
    accetta();
  });
}

// A 503 for a connection past the limit; the request is read and dropped
// for a moment, so that closing does not reset the answer away. Refusals
// too are bounded: past as many as the connections, a socket is just closed.
void server_anteprima::stato::rifiuta_occupato(tcp::socket s) {
  if (rifiuti_in_corso >= rifiuti_ammessi) {
    beast::error_code ec;
    s.close(ec);
    return;
  }
  static const std::string corpo = "too many connections are open\n";
  static const std::string risposta =
      "HTTP/1.1 503 Service Unavailable\r\nServer: scenario\r\nContent-Type: text/plain; charset=utf-8\r\n"
      "Cache-Control: no-store\r\nRetry-After: 1\r\nConnection: close\r\nContent-Length: " +
      std::to_string(corpo.size()) + "\r\n\r\n" + corpo;
  ++rifiuti_in_corso;
  std::make_shared<rifiuto_occupato>(std::move(s), *this)->inizia(risposta);
}

server_anteprima::server_anteprima(opzioni_server_anteprima o, sorgenti_anteprima s) : s_(std::make_shared<stato>()) {
  s_->o = std::move(o);
  s_->s = std::move(s);
}

server_anteprima::~server_anteprima() { ferma(); }

fallimento server_anteprima::avvia() {
  beast::error_code ec;
  const asio::ip::address a = asio::ip::make_address(s_->o.indirizzo, ec);
  if (ec) {
    return "'" + s_->o.indirizzo + "' is not an IP address";
  }
  const tcp::endpoint e(a, s_->o.porta);
  s_->accettore.open(e.protocol(), ec);
#ifndef _WIN32
  // A restart right after a stop finds the port free. (On Windows the same
  // option would let another program take a port in use.)
  if (!ec) s_->accettore.set_option(asio::socket_base::reuse_address(true), ec);
#endif
  if (!ec) s_->accettore.bind(e, ec);
  if (!ec) s_->accettore.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    return "cannot listen on " + s_->o.indirizzo + ":" + std::to_string(s_->o.porta) + ": " + ec.message();
  }
  s_->porta = s_->accettore.local_endpoint().port();
  // Connections and the refusals being written share what the limit of
  // open files leaves: three parts to one.
  s_->connessioni_ammesse = s_->rifiuti_ammessi = s_->o.connessioni_massime;
  if (const std::optional<size_t> limite = limite_file_aperti()) {
    const size_t liberi = *limite > file_riservati ? *limite - file_riservati : 0;
    s_->connessioni_ammesse = std::max<size_t>(1, std::min(s_->connessioni_ammesse, liberi * 3 / 4));
    const size_t resto = liberi > s_->connessioni_ammesse ? liberi - s_->connessioni_ammesse : 0;
    s_->rifiuti_ammessi = std::min(s_->rifiuti_ammessi, resto);
  }
  s_->accetta();
  s_->filo = std::thread([st = s_] { st->io.run(); });
  return {};
}

uint16_t server_anteprima::porta() const { return s_->porta; }

void server_anteprima::pubblica(std::string dati) {
  std::string stessi = dati;
  pubblica(std::move(dati), std::move(stessi));
}

void server_anteprima::pubblica(std::string inglese, std::string italiano) {
  asio::post(s_->io, [st = s_, d = std::array<std::string, 2>{std::move(inglese), std::move(italiano)}] {
    st->ultimo = d;
    // A copy: a full queue closes its stream, which leaves the set.
    const std::vector<std::shared_ptr<flusso_eventi>> tutti(st->flussi.begin(), st->flussi.end());
    for (const auto& f : tutti) f->metti(st->ultimo[static_cast<size_t>(f->in_lingua())]);
  });
}

size_t server_anteprima::flussi_aperti() const { return s_->quanti_flussi.load(); }

size_t server_anteprima::connessioni_aperte() const { return s_->connessioni.load(); }

size_t server_anteprima::connessioni_ammesse() const { return s_->connessioni_ammesse; }

void server_anteprima::ferma() {
  if (!s_->filo.joinable()) return;
  asio::post(s_->io, [st = s_] {
    st->fermato = true;
    beast::error_code ec;
    st->accettore.close(ec);
    const std::vector<std::shared_ptr<flusso_eventi>> tutti(st->flussi.begin(), st->flussi.end());
    for (const auto& f : tutti) f->chiudi();
    st->io.stop();
  });
  s_->filo.join();
}
