#ifndef SCENARIO_TOOLS_ANTEPRIMA_HTTP_H
#define SCENARIO_TOOLS_ANTEPRIMA_HTTP_H

// The preview's HTTP server: a handful of fixed resources, on one thread of
// its own, for a browser on the same machine.
//
// - Only /, /app.js, /app.css, /map.svg, /diagnostics.json and /events
//   exist; no path of a request ever reaches the file system.
// - A request whose Host is not 127.0.0.1:PORT, localhost:PORT, [::1]:PORT
//   (or the address it was told to bind, with its port) gets 421: a page
//   elsewhere cannot read the preview by rebinding its own name to this
//   machine.
// - GET and HEAD only (405). No CORS headers; a Content-Security-Policy
//   allows the page its own resources only.
// - A request line with its headers over 8 KiB gets 431; a request that is
//   not HTTP, or names its Host twice, 400; a Transfer-Encoding other than
//   chunked, 501. The absolute form of a target (http://host:port/path) is
//   served as its path, its host standing for the Host header.
// - At most 64 connections at a time, fewer when the limit of open files
//   would not leave room for the compile's own files: the next gets 503.
//   Out of descriptors all the same, accepting pauses for a moment rather
//   than trying again at once.
// - An HTTP/1.0 client that asks to keep its connection is told it is kept.
// - /events is a stream of Server-Sent Events, at most 32 at a time (503
//   past that). Each stream has a short queue of its own: a client that
//   stops reading is dropped when its queue is full, so publishing never
//   waits for a client.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "scenario/anteprima/anteprima_risposte.h"
#include "scenario/base/fallimento.h"

class server_anteprima {
 public:
  server_anteprima(opzioni_server_anteprima o, sorgenti_anteprima s);
  ~server_anteprima();
  server_anteprima(const server_anteprima&) = delete;
  server_anteprima& operator=(const server_anteprima&) = delete;

  // Binds and starts serving on a thread of its own; fails with the reason
  // when the address cannot be had.
  fallimento avvia();
  // The port it listens on (the one taken, for port 0).
  uint16_t porta() const;
  // Sends `dati` (one line of JSON) as an event to every open stream, and to
  // every stream opened later as its first event. Any thread; never waits.
  void pubblica(std::string dati);
  // The same event in English and in Italian: each stream gets it in the
  // language of its page.
  void pubblica(std::string inglese, std::string italiano);
  // Open event streams, and connections of any kind (for the tests).
  size_t flussi_aperti() const;
  size_t connessioni_aperte() const;
  // How many connections it takes at once, after the limit of open files.
  size_t connessioni_ammesse() const;
  // Stops serving and closes every connection.
  void ferma();

  struct stato;  // its insides, in anteprima_http.cc

 private:
  std::shared_ptr<stato> s_;
};

#endif
