/*
 * Turns one preview request into a risposta_anteprima without touching a connection.
 * rispondi_anteprima folds an absolute-form target into a path and a host, checks that host with
 * host_ammesso, refuses methods other than GET and HEAD, then matches the path exactly against the
 * built-in files, the sorgenti callbacks and /events. The language arrives already chosen, from
 * lingua_della_richiesta, and every refusal is a plain-text risposta_errore.
 */
#include "scenario/anteprima/anteprima_risposte.h"

#include <algorithm>
#include <cctype>

#include "scenario/anteprima/anteprima_risorse.h"
#include "scenario/anteprima/parole_anteprima.h"

bool uguali_senza_maiuscole(std::string_view a, std::string_view b) {
  // Unequal lengths fail at once; each byte goes through unsigned char so bytes above 127 never
  // reach tolower as negative values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

risposta_anteprima risposta_errore(int stato, std::string testo) {
  // The body gets a trailing newline: risposta_errore(404, "not found") carries "not found\n" and
  // no extra headers.
  return {stato, "text/plain; charset=utf-8", std::move(testo) + "\n", {}};
}

bool host_ammesso(std::string_view host, const std::string& indirizzo, uint16_t porta) {
  // Appended, not ":" + ...: GCC 12 warns of an overlap that cannot be.
  std::string suffisso = ":";
  suffisso += std::to_string(porta);
  // The host must end in ":" and the port with a name before it: for port 8417, "localhost:8417"
  // leaves "localhost", while ":8417", "localhost" and "localhost:84170" are refused.
  if (host.size() <= suffisso.size() || host.substr(host.size() - suffisso.size()) != suffisso) return false;
  const std::string_view nome = host.substr(0, host.size() - suffisso.size());
  for (std::string_view n : {std::string_view("127.0.0.1"), std::string_view("localhost"), std::string_view("[::1]")}) {
    if (uguali_senza_maiuscole(nome, n)) return true;
  }
  // An address the author chose to serve on names the server as well
  // (not a wildcard: no request names 0.0.0.0).
  if (indirizzo == "0.0.0.0" || indirizzo == "::" || indirizzo.empty()) return false;
  // An address with a colon is compared in brackets, as a Host header writes it: bound to
  // "fe80::1", the name must be "[fe80::1]".
  const std::string scritto = indirizzo.find(':') != std::string::npos ? "[" + indirizzo + "]" : indirizzo;
  return uguali_senza_maiuscole(nome, scritto);
}

lingua lingua_della_richiesta(const opzioni_server_anteprima& o, std::string_view accept_language) {
  // A fixed page language wins over any header.
  if (o.lingua_pagina) return *o.lingua_pagina;
  return lingua_accettata(accept_language).value_or(lingua::en);
}

risposta_anteprima rispondi_anteprima(std::string_view metodo, std::string_view bersaglio, std::string_view host,
                                      const opzioni_server_anteprima& o, uint16_t porta,
                                      const sorgenti_anteprima& s, lingua l) {
  // The absolute form names the host in the target, which then stands for
  // the Host header.
  std::string assoluto;
  constexpr std::string_view schema = "http://";
  if (bersaglio.size() >= schema.size() && uguali_senza_maiuscole(bersaglio.substr(0, schema.size()), schema)) {
    const std::string_view resto = bersaglio.substr(schema.size());
    const size_t fine_host = resto.find_first_of("/?#");
    host = resto.substr(0, fine_host);
    const std::string_view dopo = fine_host == std::string_view::npos ? std::string_view{} : resto.substr(fine_host);
    if (dopo.empty() || dopo.front() != '/') assoluto.push_back('/');
    assoluto.append(dopo);
    bersaglio = assoluto;
  }
  // The Host check comes before the method check, so a foreign host gets 421 even for a POST.
  if (!host_ammesso(host, o.indirizzo, porta)) {
    return risposta_errore(421, "this server answers to 127.0.0.1:" + std::to_string(porta) + " and localhost:" +
                           std::to_string(porta) + " only");
  }
  if (metodo != "GET" && metodo != "HEAD") {
    risposta_anteprima r = risposta_errore(405, "only GET and HEAD");
    r.intestazioni.push_back({"Allow", "GET, HEAD"});
    return r;
  }
  const size_t q = bersaglio.find('?');
  const std::string_view percorso = bersaglio.substr(0, q);
  const std::string_view query = q == std::string_view::npos ? std::string_view{} : bersaglio.substr(q + 1);
  // Each resource by its exact name: nothing else exists, and no name is
  // ever looked up on the disk.
  struct fisso {
    const char* percorso;
    const char* file;
    const char* tipo;
  };
  static const fisso fissi[] = {{"/", "index.html", "text/html; charset=utf-8"},
                                {"/app.js", "app.js", "text/javascript; charset=utf-8"},
                                {"/app.css", "app.css", "text/css; charset=utf-8"}};
  for (const fisso& f : fissi) {
    // Fixed files answer only without a query: "/app.js?v=2" falls through to 404.
    if (percorso == f.percorso && q == std::string_view::npos) {
      risposta_anteprima r{200, f.tipo, percorso == "/" ? pagina_in(l) : std::string(risorsa_anteprima(f.file)), {}};
      // The page's words follow the request's Accept-Language.
      if (percorso == "/") r.intestazioni.push_back({"Vary", "Accept-Language"});
      return r;
    }
  }
  // Only /map.svg passes its query on; with no mappa source it is 404.
  if (percorso == "/map.svg" && s.mappa) {
    return {200, "image/svg+xml; charset=utf-8", s.mappa(query, l), {{"Vary", "Accept-Language"}}};
  }
  if (percorso == "/diagnostics.json" && q == std::string_view::npos && s.diagnostiche) {
    return {200, "application/json; charset=utf-8", s.diagnostiche(l), {{"Vary", "Accept-Language"}}};
  }
  // Status 0 tells the caller to open an event stream instead of sending a body.
  if (percorso == "/events" && q == std::string_view::npos) return {0, "text/event-stream", {}, {}};
  return risposta_errore(404, "not found");
}

