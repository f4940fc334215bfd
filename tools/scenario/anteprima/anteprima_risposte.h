#ifndef SCENARIO_TOOLS_RISPOSTE_ANTEPRIMA_H
#define SCENARIO_TOOLS_RISPOSTE_ANTEPRIMA_H

// The preview's answers to requests, apart from the connections that carry
// them (anteprima_http.h): which resource a request names, and whether it is
// addressed to this server at all.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scenario/lingua/lingua.h"

struct risposta_anteprima {
  int stato = 200;
  std::string tipo;  // Content-Type
  std::string corpo;
  std::vector<std::pair<std::string, std::string>> intestazioni;  // more headers
};

// What the server serves beside its fixed files, in the language of the
// page that asks. Called on the server's thread.
struct sorgenti_anteprima {
  std::function<std::string(std::string_view query, lingua)> mappa;  // /map.svg
  std::function<std::string(lingua)> diagnostiche;                  // /diagnostics.json
};

struct opzioni_server_anteprima {
  std::string indirizzo = "127.0.0.1";
  uint16_t porta = 8417;  // 0: any free port
  size_t flussi_massimi = 32;
  size_t connessioni_massime = 64;               // event streams among them
  size_t coda_massima = 8;                       // events waiting for one slow client
  std::chrono::milliseconds inattivita{30000};   // an idle connection is closed
  std::chrono::milliseconds scrittura{10000};    // a write that takes longer ends its client
  // The language of every page (serve --lang); none: each request's
  // Accept-Language, English when it names neither Italian nor English.
  std::optional<lingua> lingua_pagina;
};

// The language a request's page is served in: the server's own, else what
// its Accept-Language asks for, else English.
lingua lingua_della_richiesta(const opzioni_server_anteprima& o, std::string_view accept_language);

// The answer to one request, but for /events (stato 0: open a stream), for
// a page in language `l`. `porta` is the port the server listens on, for the
// Host check.
risposta_anteprima rispondi_anteprima(std::string_view metodo, std::string_view bersaglio, std::string_view host,
                                      const opzioni_server_anteprima& o, uint16_t porta,
                                      const sorgenti_anteprima& s, lingua l = lingua::en);

// The Host header names this server.
bool host_ammesso(std::string_view host, const std::string& indirizzo, uint16_t porta);

// A plain-text answer with that status.
risposta_anteprima risposta_errore(int stato, std::string testo);

// Header names and the like, compared without letter case (ASCII).
bool uguali_senza_maiuscole(std::string_view a, std::string_view b);

#endif
