#ifndef SCENARIO_TESTS_TOOLS_AIUTI_ANTEPRIMA_H
#define SCENARIO_TESTS_TOOLS_AIUTI_ANTEPRIMA_H

// Helpers of the preview server's tests: a server on a free port, and raw
// connections to it.

#include <utility>  // before Beast, for Boost 1.74 under C++20

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "scenario/anteprima/anteprima_http.h"

namespace prova_anteprima {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// A server on a free port of 127.0.0.1 whose map is the query it was asked with.
struct banco_server {
  std::string ultima_query;
  server_anteprima server;

  explicit banco_server(opzioni_server_anteprima o = porta_libera())
      : server(o, {[this](std::string_view q, lingua) { return "<svg>" + std::string(q) + "</svg>"; },
                   [](lingua) { return std::string("{\"warnings\":[]}\n"); }}) {
    EXPECT_EQ(server.avvia(), std::nullopt);
  }
  static opzioni_server_anteprima porta_libera() {
    opzioni_server_anteprima o;
    o.porta = 0;
    return o;
  }
  std::string host() const { return "127.0.0.1:" + std::to_string(server.porta()); }
};

// A connection that sends raw bytes.
struct cliente {
  asio::io_context io;
  tcp::socket s{io};

  explicit cliente(uint16_t porta) { s.connect({asio::ip::make_address("127.0.0.1"), porta}); }

  void manda(const std::string& b) { asio::write(s, asio::buffer(b)); }

  // The response's head (status line and headers).
  std::string testa(asio::streambuf& b) {
    asio::read_until(s, b, "\r\n\r\n");
    std::string t(asio::buffers_begin(b.data()), asio::buffers_end(b.data()));
    t = t.substr(0, t.find("\r\n\r\n") + 4);
    b.consume(t.size());
    return t;
  }

  // Reads until `segno` came, or the peer closed; what came.
  std::string fino_a(asio::streambuf& b, const std::string& segno) {
    boost::system::error_code ec;
    asio::read_until(s, b, segno, ec);
    return std::string(asio::buffers_begin(b.data()), asio::buffers_end(b.data()));
  }
};

inline int stato_di(const std::string& testa) {
  std::smatch m;
  if (!std::regex_search(testa, m, std::regex("^HTTP/1\\.1 (\\d{3})"))) return -1;
  return std::stoi(m[1]);
}

inline std::string richiesta(uint16_t porta, const std::string& grezza, std::string* corpo = nullptr) {
  cliente c(porta);
  c.manda(grezza);
  asio::streambuf b;
  const std::string t = c.testa(b);
  if (corpo) *corpo = c.fino_a(b, "\x01");  // up to the end of the connection
  return t;
}

inline std::string get(const std::string& bersaglio, const std::string& host, const std::string& metodo = "GET",
                const std::string& altro = "") {
  return metodo + " " + bersaglio + " HTTP/1.1\r\nHost: " + host + "\r\n" + altro + "Connection: close\r\n\r\n";
}

}  // namespace prova_anteprima

#endif
