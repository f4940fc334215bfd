/*
 * Answers a language client's JSON-RPC messages about line and train texts. gestisci_messaggio
 * parses each body, checks that it is a 2.0 request or notification, and dispatches it.
 * Notifications open, change, save and close entries in the service's documenti. Each of them ends
 * in ricompila, which compiles the pairs of texts in the affected folder, stores the shared
 * compile for each open uri in compilazioni and publishes diagnostics. Requests read those stored
 * compiles to answer hover, symbols, inlay hints, code lenses and quick fixes. Before initialize
 * only exit takes effect; after shutdown every request gets an error.
 */
#include "scenario/lsp/lsp_servizio.h"

#include <set>

#include "scenario/lsp/lsp_informazioni.h"
#include "scenario/lsp/lsp_suggerimenti.h"
#include "versione.h"

namespace {

// The protocol's error codes.
constexpr int errore_lettura = -32700;
constexpr int richiesta_non_valida = -32600;
constexpr int metodo_sconosciuto = -32601;
constexpr int parametri_non_validi = -32602;
constexpr int non_inizializzato = -32002;

// Every outgoing message is serialised with testo_json and handed to the service's invia; nothing
// here writes to a stream.
void invia(servizio_lsp& s, const json& j) { s.invia(testo_json(j)); }

void rispondi(servizio_lsp& s, const json& id, json risultato) {
  invia(s, json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(risultato)}});
}

void rispondi_errore(servizio_lsp& s, const json& id, int codice, const std::string& messaggio) {
  invia(s, json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", codice}, {"message", messaggio}}}});
}

void notifica(servizio_lsp& s, const char* metodo, json parametri) {
  invia(s, json{{"jsonrpc", "2.0"}, {"method", metodo}, {"params", std::move(parametri)}});
}

// `tipo` is the protocol's MessageType: 1 error, 2 warning, 3 info.
void registra(servizio_lsp& s, int tipo, const std::string& messaggio) {
  notifica(s, "window/logMessage", json{{"type", tipo}, {"message", messaggio}});
}

// Shown to the author, not only logged.
void avvisa(servizio_lsp& s, const std::string& messaggio) {
  // Type 1 shows it as an error.
  notifica(s, "window/showMessage", json{{"type", 1}, {"message", messaggio}});
}

std::string troppo_grande(const std::string& uri, size_t byte) {
  return uri + " is not checked: its " + std::to_string(byte) + " bytes are above the limit of " +
         std::to_string(documento_massimo >> 20) + " MiB, which no line or train text reaches";
}



// Change kind 2 asks for incremental edits, which cambia applies range by range. Save carries no
// text, since the buffers already hold it. "[" triggers completion.
json capacita(const servizio_lsp& s) {
  return json{
      {"positionEncoding", s.unita == unita_colonna::utf_8 ? "utf-8" : "utf-16"},
      {"textDocumentSync", {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
      {"hoverProvider", true},
      {"documentSymbolProvider", true},
      {"completionProvider", {{"triggerCharacters", json::array({"["})}}},
      {"codeActionProvider", {{"codeActionKinds", json::array({"quickfix"})}}},
      {"inlayHintProvider", true},
      {"codeLensProvider", {{"resolveProvider", false}}},
  };
}

// An open document keeps the uri the editor sent; a path that is not open gets a uri built from
// the path.
std::string uri_di(const servizio_lsp& s, const std::string& percorso) {
  if (const documento_aperto* d = aperto_al_percorso(s.documenti, percorso)) return d->uri;
  return uri_del_percorso(percorso);
}

// Compiles the pairs of the open texts in the folder of `percorso` and
// sends the diagnostics of both texts of each pair: an open text's with its
// version, a partner read from disk's without one. A pair is compiled once.
// A partner that is no longer one, or is closed with no open partner, has
// its diagnostics taken away.
void ricompila(servizio_lsp& s, const std::string& percorso) {
  // Keyed by the pair's line and train paths, so both texts of a pair share one compile, made once
  // per call.
  std::map<std::pair<std::string, std::string>, std::shared_ptr<compilazione_lsp>> fatte;
  const auto uri = [&](const std::string& p) { return uri_di(s, p); };
  for (const auto& [u, d] : s.documenti) {
    // Only open documents in the folder of `percorso` are recompiled; the rest keep their
    // compiles.
    if (cartella_del_percorso(d.percorso) != cartella_del_percorso(percorso)) continue;
    const coppia_testi coppia = coppia_del_file(d.percorso, s.documenti);
    // A document with neither partner path is not compiled and gets nothing published here.
    if (coppia.linea.empty() && coppia.treno.empty()) continue;
    std::shared_ptr<compilazione_lsp>& c = fatte[{coppia.linea, coppia.treno}];
    if (!c) c = compila_coppia(coppia, s.documenti, s.unita, uri, s.lingua_messaggi);
    // Each uri points at the shared compile, which hover, symbol, hint, lens and code action
    // requests read later.
    s.compilazioni[u] = c;
    notifica(s, "textDocument/publishDiagnostics",
             json{{"uri", d.uri}, {"version", d.versione}, {"diagnostics", diagnostiche_del_testo(*c, d.percorso)}});
  }
  std::set<std::string> chiusi;
  for (const auto& [coppia, c] : fatte) {
    // A text of a compiled pair that is not open gets its diagnostics under a uri built from its
    // path, with no version. `chiusi` stops a text that is in two pairs from being published
    // twice.
    for (const std::string* p : {&c->linea.percorso, &c->treno.percorso}) {
      if (p->empty() || aperto_al_percorso(s.documenti, *p) || !chiusi.insert(*p).second) continue;
      notifica(s, "textDocument/publishDiagnostics",
               json{{"uri", uri_del_percorso(*p)}, {"diagnostics", diagnostiche_del_testo(*c, *p)}});
      // Remembered, so that a later recompile can clear it once it is no longer anyone's partner.
      s.partner_chiusi.insert(*p);
    }
  }
  // A partner published before in this folder but not this time is no longer a partner. Its
  // diagnostics are emptied unless it is open now, and it is forgotten.
  for (auto i = s.partner_chiusi.begin(); i != s.partner_chiusi.end();) {
    if (cartella_del_percorso(*i) != cartella_del_percorso(percorso) || chiusi.count(*i)) {
      ++i;
      continue;
    }
    if (!aperto_al_percorso(s.documenti, *i)) {
      notifica(s, "textDocument/publishDiagnostics", json{{"uri", uri_del_percorso(*i)}, {"diagnostics", json::array()}});
    }
    i = s.partner_chiusi.erase(i);
  }
}

// Takes a document out as a refused one: no diagnostics stay for it.
// The uri is a copy: it is often the refused document's own, which goes.
void rifiuta(servizio_lsp& s, const std::string uri, const std::string& perche) {
  // rifiutati makes cambia drop later changes to it silently, until it is opened again or closed.
  s.rifiutati.insert(uri);
  auto d = s.documenti.find(uri);
  std::string percorso;
  if (d != s.documenti.end()) {
    percorso = d->second.percorso;
    s.documenti.erase(d);
    // Erased before recompiling, so the recompile below no longer finds it among the open texts.
    s.compilazioni.erase(uri);
  }
  notifica(s, "textDocument/publishDiagnostics", json{{"uri", uri}, {"diagnostics", json::array()}});
  avvisa(s, perche);
  // An open partner is recompiled without it.
  if (!percorso.empty()) ricompila(s, percorso);
}

const json& richiesto(const json& j, const char* chiave) {
  // The invalid_argument is caught in gestisci_messaggio. A request gets an invalid-parameters
  // error; a notification gets a log line.
  if (!j.is_object() || !j.contains(chiave)) throw std::invalid_argument(std::string("missing \"") + chiave + "\"");
  return j.at(chiave);
}

// get<int32_t> throws a json exception for a value that is not a number, and that is handled the
// same way.
posizione_editor posizione(const json& j) {
  return {richiesto(j, "line").get<int32_t>(), richiesto(j, "character").get<int32_t>()};
}

intervallo_editor intervallo(const json& j) { return {posizione(richiesto(j, "start")), posizione(richiesto(j, "end"))}; }

bool prima(posizione_editor a, posizione_editor b) {
  return a.riga < b.riga || (a.riga == b.riga && a.colonna < b.colonna);
}

// Null when the uri is not open, a refused one included.
documento_aperto* documento(servizio_lsp& s, const json& p) {
  const std::string uri = richiesto(richiesto(p, "textDocument"), "uri").get<std::string>();
  auto i = s.documenti.find(uri);
  return i == s.documenti.end() ? nullptr : &i->second;
}

void apri(servizio_lsp& s, const json& p) {
  const json& td = richiesto(p, "textDocument");
  const std::string uri = richiesto(td, "uri").get<std::string>();
  const std::optional<std::string> percorso = percorso_dell_uri(uri);
  // A uri with no file path is logged as info, not refused.
  if (!percorso) {
    registra(s, 3, "not a file: " + uri + "; its texts are not checked");
    return;
  }
  const json& testo = richiesto(td, "text");
  // Only a string text is measured here; any other value fails at get<std::string> below.
  if (testo.is_string() && testo.get_ref<const std::string&>().size() > documento_massimo) {
    rifiuta(s, uri, troppo_grande(uri, testo.get_ref<const std::string&>().size()));
    return;
  }
  // Reopening a uri that is already open replaces it, so only a new uri counts against
  // documenti_massimi.
  if (!s.documenti.count(uri) && s.documenti.size() >= documenti_massimi) {
    rifiuta(s, uri, uri + " is not checked: " + std::to_string(documenti_massimi) +
                        " texts are open already; close some and open it again");
    return;
  }
  // Accepted now, so any earlier refusal of this uri no longer applies.
  s.rifiutati.erase(uri);
  // A missing version is taken as 0.
  documento_aperto d{uri, *percorso, testo.get<std::string>(), td.value("version", int64_t{0})};
  s.documenti[uri] = std::move(d);
  ricompila(s, *percorso);
}

void cambia(servizio_lsp& s, const json& p) {
  documento_aperto* d = documento(s, p);
  // Changes to a refused document are dropped without a log: the author was warned when it was
  // refused.
  if (!d && s.rifiutati.count(richiesto(richiesto(p, "textDocument"), "uri").get<std::string>())) return;
  if (!d) {
    registra(s, 2, "a change for " + richiesto(p, "textDocument").value("uri", std::string("?")) +
                       ", which is not open, is ignored");
    return;
  }
  // Changes apply in order, each to the text the one before left, with positions counted in the
  // negotiated units.
  for (const json& c : richiesto(p, "contentChanges")) {
    if (c.contains("range")) {
      sostituisci_intervallo(d->testo, intervallo(c.at("range")), richiesto(c, "text").get<std::string>(), s.unita);
    } else {
      d->testo = richiesto(c, "text").get<std::string>();
    }
    // A text edited past the limit is refused as one opened so.
    if (d->testo.size() > documento_massimo) {
      rifiuta(s, d->uri, troppo_grande(d->uri, d->testo.size()));
      return;
    }
  }
  // Without a version from the client, the previous one plus 1 is used.
  d->versione = richiesto(p, "textDocument").value("version", d->versione + 1);
  ricompila(s, d->percorso);
}

void chiudi(servizio_lsp& s, const json& p) {
  // Closing clears a refusal even for a document that was never open.
  s.rifiutati.erase(richiesto(richiesto(p, "textDocument"), "uri").get<std::string>());
  documento_aperto* d = documento(s, p);
  if (!d) return;
  // Copied before erasing, since d points into documenti.
  const std::string uri = d->uri, percorso = d->percorso;
  s.documenti.erase(uri);
  s.compilazioni.erase(uri);
  // The closed text's diagnostics are cleared. The recompile below publishes them again, read from
  // disk, if it is still a partner of an open text.
  notifica(s, "textDocument/publishDiagnostics", json{{"uri", uri}, {"diagnostics", json::array()}});
  ricompila(s, percorso);
}

json azioni(servizio_lsp& s, const json& p) {
  json r = json::array();
  documento_aperto* d = documento(s, p);
  if (!d) return r;
  auto c = s.compilazioni.find(d->uri);
  if (c == s.compilazioni.end()) return r;
  const intervallo_editor chiesto = intervallo(richiesto(p, "range"));
  for (const diagnostica_lsp& x : c->second->diagnostiche) {
    if (x.percorso != d->percorso) continue;
    // The diagnostic meets the range asked for.
    if (prima(x.dove.fine, chiesto.inizio) || prima(chiesto.fine, x.dove.inizio)) continue;
    // Only the first fix of each diagnostic is marked preferred.
    bool primo = true;
    for (const correzione_lsp& k : x.correzioni) {
      // Each fix is one edit to this document, tied to the diagnostic's voce so the editor can
      // match the two.
      r.push_back(json{{"title", k.titolo},
                       {"kind", "quickfix"},
                       {"diagnostics", json::array({x.voce})},
                       {"isPreferred", primo},
                       {"edit", {{"changes", {{d->uri, json::array({{{"range", json_intervallo(k.dove)},
                                                                      {"newText", k.nuovo}}})}}}}}});
      primo = false;
    }
  }
  return r;
}

// The answer to a request, or the reason it has none.
json richiesta(servizio_lsp& s, const std::string& metodo, const json& p, bool& conosciuta) {
  conosciuta = true;
  if (metodo == "shutdown") {
    s.spento = true;
    // Shutdown answers null. The server keeps reading until exit, and stato_di_uscita then gives
    // 0.
    return nullptr;
  }
  if (metodo == "textDocument/hover") {
    documento_aperto* d = documento(s, p);
    auto c = d ? s.compilazioni.find(d->uri) : s.compilazioni.end();
    // Without an open document, or a compile for it, the hover is null.
    if (c == s.compilazioni.end()) return nullptr;
    std::optional<json> h = hover_del_campo(*c->second, d->percorso, posizione(richiesto(p, "position")), s.unita);
    return h ? *h : json(nullptr);
  }
  if (metodo == "textDocument/documentSymbol") {
    documento_aperto* d = documento(s, p);
    auto c = d ? s.compilazioni.find(d->uri) : s.compilazioni.end();
    if (c == s.compilazioni.end()) return json::array();
    return schema_del_testo(*c->second, d->percorso, s.unita);
  }
  if (metodo == "textDocument/completion") {
    documento_aperto* d = documento(s, p);
    // Completion reads only the buffer, so it needs no compile; the train flag selects the
    // keywords.
    if (!d) return json::array();
    return completamenti(d->testo, genere_del_file(d->percorso) == genere_testo::treno,
                         posizione(richiesto(p, "position")), s.unita);
  }
  if (metodo == "textDocument/codeAction") return azioni(s, p);
  if (metodo == "textDocument/inlayHint" || metodo == "textDocument/codeLens") {
    documento_aperto* d = documento(s, p);
    auto c = d ? s.compilazioni.find(d->uri) : s.compilazioni.end();
    if (c == s.compilazioni.end()) return json::array();
    if (metodo == "textDocument/codeLens") return lenti_del_testo(*c->second, d->percorso, s.unita);
    return suggerimenti_del_testo(*c->second, d->percorso, intervallo(richiesto(p, "range")), s.unita);
  }
  // Any other method is unknown to the caller.
  conosciuta = false;
  return nullptr;
}

void inizializza(servizio_lsp& s, const json& id, const json& p) {
  // UTF-8 columns when the client offers them: no counting of UTF-16 units.
  const json codifiche = p.is_object() ? p.value("/capabilities/general/positionEncodings"_json_pointer, json::array())
                                       : json::array();
  for (const json& c : codifiche) {
    // Any "utf-8" in the list is taken; otherwise columns stay in UTF-16.
    if (c == "utf-8") s.unita = unita_colonna::utf_8;
  }
  // `lsp --lang` when the editor's configuration gives it, else the
  // client's locale ("it", "it-IT"), else the process's own setting.
  const std::optional<std::string> locale =
      p.is_object() && p.contains("locale") && p["locale"].is_string() ? std::optional<std::string>(p["locale"].get<std::string>())
                                                                       : std::nullopt;
  s.lingua_messaggi = lingua_del_processo(s.lingua_data ? s.lingua_data : locale);
  s.inizializzato = true;
  // capacita reads s.unita after the loop above, so the positionEncoding in the reply matches the
  // columns used.
  rispondi(s, id, json{{"capabilities", capacita(s)},
                       {"serverInfo", {{"name", "scenario"}, {"version", versione_progetto}}}});
}

}  // namespace

void gestisci_messaggio(servizio_lsp& s, const std::string& corpo) {
  json m;
  try {
    m = json::parse(corpo);
  } catch (const json::exception& e) {
    // The id is null because none can be read from a body that does not parse.
    rispondi_errore(s, nullptr, errore_lettura, std::string("not valid JSON: ") + e.what());
    return;
  }
  // Only integer or string ids count; an id of any other type makes the message invalid.
  const bool ha_id = m.is_object() && m.contains("id") &&
                     (m["id"].is_number_integer() || m["id"].is_string());
  if (!m.is_object() || !m.contains("method") || !m["method"].is_string() || !m.contains("jsonrpc") ||
      m["jsonrpc"] != "2.0" ||
      (m.contains("id") && !ha_id)) {
    // A response from the client (to nothing we asked) is no request either.
    rispondi_errore(s, ha_id ? m["id"] : json(nullptr), richiesta_non_valida, "not a JSON-RPC 2.0 request");
    return;
  }
  const std::string metodo = m["method"];
  const json id = ha_id ? m["id"] : json(nullptr);
  const json p = m.contains("params") ? m["params"] : json::object();
  try {
    // Exit takes effect at any time, even before initialize.
    if (metodo == "exit") {
      s.finito = true;
      return;
    }
    if (!s.inizializzato) {
      if (metodo == "initialize" && ha_id) {
        inizializza(s, id, p);
      } else if (ha_id) {
        rispondi_errore(s, id, non_inizializzato, "the server is not initialized");
      }
      return;
    }
    if (!ha_id) {
      if (metodo == "textDocument/didOpen") {
        apri(s, p);
      } else if (metodo == "textDocument/didChange") {
        cambia(s, p);
      } else if (metodo == "textDocument/didSave") {
        // Save sends no text, so the buffers already held are recompiled.
        if (documento_aperto* d = documento(s, p)) ricompila(s, d->percorso);
      } else if (metodo == "textDocument/didClose") {
        chiudi(s, p);
      }
      // Any other notification ("initialized", "$/cancelRequest", ...) needs nothing.
      return;
    }
    // After shutdown, notifications still change documents, but every request gets an error.
    if (s.spento) {
      rispondi_errore(s, id, richiesta_non_valida, "the server is shut down");
      return;
    }
    if (metodo == "initialize") {
      rispondi_errore(s, id, richiesta_non_valida, "the server is already initialized");
      return;
    }
    bool conosciuta = false;
    // richiesta sets conosciuta to false only for unknown methods, so a known method whose result
    // is null is still answered.
    json r = richiesta(s, metodo, p, conosciuta);
    if (!conosciuta) {
      rispondi_errore(s, id, metodo_sconosciuto, "unknown method " + metodo);
      return;
    }
    rispondi(s, id, std::move(r));
  } catch (const std::exception& e) {
    // Parameters of the wrong shape: the request fails, the server goes on.
    if (ha_id) {
      rispondi_errore(s, id, parametri_non_validi, std::string("invalid parameters: ") + e.what());
    } else {
      registra(s, 1, metodo + ": invalid parameters: " + e.what());
    }
  }
}

// Exit after a shutdown gives 0; any other end gives 1.
int stato_di_uscita(const servizio_lsp& s) { return s.spento ? 0 : 1; }
