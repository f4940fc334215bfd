/*
 * Keeps what the preview shows between compiles, under one mutex. registra numbers each finished
 * compile as a generation, builds its status event in English and Italian, and keeps the compile
 * as the latest and, when it did not fail, as the good one whose map is shown. mappa draws the
 * good compile (else the latest) for the part named by the query, reusing the last drawing or one
 * anticipa started in the background when generation, part and language match, and may answer with
 * a patch against the drawing the page already has. diagnostiche and evento serve the latest check
 * JSON and event text.
 */
#include "scenario/anteprima/anteprima_stato.h"

#include <charconv>
#include <ctime>
#include <future>
#include <system_error>
#include <cstdlib>

#include "scenario/anteprima/anteprima_differenze.h"
#include "scenario/anteprima/parole_anteprima.h"
#include "scenario/anteprima/posti_dei_messaggi.h"
#include "scenario/mappa/parole_mappa.h"
#include "scenario/mappa/disegno_mappa.h"
#include "scenario/base/formato.h"
#include "scenario/base/json.h"
#include "scenario/mappa/provenienza_mappa.h"
#include "text/codifica.h"

namespace {

std::string disegna(const compilazione_autore& c, const opzioni_disegno& d) {
  // Under two cells there is no grid: only a title from the CP1252 scenario and train names, and
  // the caller's error text or else the error number.
  if (c.m.celle.size() < 2) {
    const std::string nome = parole_mappa(d.parole, parola_mappa::nome_e_treno,
                                          {{"scenario", cp1252_a_utf8(c.m.nome_scenario)},
                                           {"train", cp1252_a_utf8(c.m.codice_treno)}});
    return disegna_mappa_senza_griglia(
               nome,
               d.errore_compilazione.empty()
                   ? parole_mappa(d.parole, parola_mappa::errore_numero, {{"code", std::to_string(c.esito.errore)}})
                   : d.errore_compilazione,
               d.parole)
        .svg;
  }
  const provenienza_mappa p{c.traccia, c.linea, c.treno};
  // The profile and the data are passed only when present, the data counted present when its mass
  // is positive.
  const vista_scenario v{c.m.punti, c.m.celle, c.m.profilo.allocato() ? &c.m.profilo : nullptr, &p,
                         c.dati.p.massa_t > 0 ? &c.dati : nullptr};  // the run with the data file read
  return disegna_mappa(v, d).svg;
}

// The page's words `chiave` in language `l`, with their values put in.
std::string parole_pagina_con(lingua l, const char* chiave, std::initializer_list<valore_mappa> valori) {
  // Each placeholder name is looked up in valori; a name not there gets nullopt, left to componi.
  return componi(parola_della_pagina(l, chiave), [&](std::string_view nome) -> std::optional<std::string> {
    for (const valore_mappa& v : valori) {
      if (nome == v.nome) return v.valore;
    }
    return std::nullopt;
  });
}

// The error as the banner shows it: FILE:LINE:COLUMN: error N at P m: ...
std::string banner_errore(const compilazione_autore& c, lingua lg) {
  std::string t;
  const luogo_messaggio& l = c.errore.luogo;
  // The FILE:LINE:COLUMN prefix appears only with a file and a positive line; otherwise the text
  // starts with the error code.
  if (!l.file.empty() && l.riga > 0) t = formato("%s:%d:%d: ", l.file.c_str(), l.riga, l.colonna);
  const std::string codice = std::to_string(c.errore.codice);
  t += c.errore.con_posizione
           ? parole_pagina_con(lg, "error_at", {{"code", codice}, {"position", std::to_string(c.errore.posizione)}})
           : parole_pagina_con(lg, "error_code", {{"code", codice}});
  return t + riassunto_errore(c.errore, lg);
}

// What the page's status line and banner say of a compile, in language `l`.
void verdetto_e_errore(json& ev, const compilazione_autore& c, const resoconto_giro& r, lingua l) {
  const bool errore = con_errore(c);
  ev["verdict"] = errori_contati(l, errore ? 1 : 0) + ", " + avvisi_contati(l, c.avvisi.size());
  // A compile error wins, then a strict failure over warnings, then a compile with nothing to
  // write; a null error means none.
  if (c.errore.codice != 0) {
    ev["error"] = banner_errore(c, l);
  } else if (r.esito.fallito) {
    ev["error"] = parole_pagina_con(l, "strict", {{"warnings", avvisi_contati(l, c.avvisi.size())}});
  } else if (!file_da_scrivere(c)) {
    ev["error"] = parole_pagina_con(l, "builder_error", {{"code", std::to_string(c.esito.errore)}});
  } else {
    ev["error"] = nullptr;
  }
}

// The metre of a kilometre written in a query, as `map --from` takes it.
std::optional<int64_t> metri(std::string_view t) {
  // Text is refused when empty, over 32 characters, or not consumed whole: "12.5km" fails, "12.5"
  // reaches metri_del_chilometro.
  if (t.empty() || t.size() > 32) return std::nullopt;
  const std::string s(t);
  char* fine = nullptr;
  const double v = std::strtod(s.c_str(), &fine);
  if (fine != s.c_str() + s.size()) return std::nullopt;
  return metri_del_chilometro(v);
}

// The JSON of `check --json` for compile `c`, each message with the metre
// of its record in that compile.
std::string diagnostiche_della_pagina(const compilazione_autore& c, lingua l) {
  json j = valore_risultato(c, false, {}, l);
  metti_posizioni_dei_record(j, c);
  return testo_json(j) + "\n";
}

}  // namespace

// For "since=7&x&since=7a", the first pair gives generation 7, "x" has no '=' and is skipped, and
// "7a" fails from_chars and is ignored; a "to" not past "from" drops both.
parte_richiesta parte_della_query(std::string_view query) {
  parte_richiesta p;
  while (!query.empty()) {
    const size_t e = query.find('&');
    const std::string_view coppia = query.substr(0, e);
    query = e == std::string_view::npos ? std::string_view{} : query.substr(e + 1);
    const size_t u = coppia.find('=');
    if (u == std::string_view::npos) continue;
    const std::string_view nome = coppia.substr(0, u);
    if (nome == "since") {
      const std::string_view g = coppia.substr(u + 1);
      uint64_t n = 0;
      const auto [fine, ec] = std::from_chars(g.data(), g.data() + g.size(), n);
      if (ec == std::errc() && fine == g.data() + g.size() && !g.empty()) p.da_generazione = n;
      continue;
    }
    const std::optional<int64_t> v = metri(coppia.substr(u + 1));
    if (!v) continue;
    if (nome == "from") p.da = v;
    if (nome == "to") p.a = v;
  }
  if (p.da && p.a && *p.a <= *p.da) {
    p.da.reset();
    p.a.reset();
  }
  return p;
}

std::string stato_anteprima::registra(compilazione_autore& c, const resoconto_giro& r) {
  json ev;
  std::lock_guard<std::mutex> chiave(m_);
  // The generation rises under the lock before anything else, so each event gets a new, larger
  // number.
  ++generazione_;
  ev["generation"] = generazione_;
  ev["time"] = ora_locale();
  ev["duration_ms"] = r.durata.count();
  ev["compiled"] = r.esito.compilato;
  ev["failed"] = !r.esito.compilato || r.esito.fallito;
  ev["summary"] = r.verdetto;
  json ev_it;
  if (r.esito.compilato) {
    const bool errore = con_errore(c);
    ev["errors"] = errore ? 1 : 0;
    ev["warnings"] = c.avvisi.size();
    verdetto_e_errore(ev, c, r, lingua::en);
    verdetto_e_errore(ev_it, c, r, lingua::it);
    // English diagnostics are built now; the Italian ones are cleared and rebuilt on request from
    // ultima_.
    diagnostiche_ = diagnostiche_della_pagina(c, lingua::en);
    diagnostiche_it_.clear();
    // The compile is moved into shared ownership: the caller's object is left moved-from, and
    // readers holding an earlier pointer keep that compile.
    auto presa = std::make_shared<const compilazione_autore>(std::move(c));
    ultima_ = presa;
    // If generation 1 fails it still takes the map, having nothing better; a failure at 3 after a
    // good 2 leaves the map at 2.
    if (!r.esito.fallito) {
      buona_ = presa;
      generazione_mappa_ = generazione_;
    } else if (!buona_) {
      generazione_mappa_ = generazione_;  // nothing good yet: the failed one's map, which says so
    }
  } else {
    ev["errors"] = nullptr;
    ev["warnings"] = nullptr;
    ev["verdict"] = r.verdetto;
    ev["error"] = r.verdetto;
  }
  // A drawing begun by anticipa is of this compile: it stands for the map
  // if this compile became the map's.
  if (anticipato_.svg && anticipato_.generazione == 0 && r.esito.compilato && generazione_mappa_ == generazione_) {
    anticipato_.generazione = generazione_mappa_;
  } else {
    anticipato_ = {};
  }
  // 120 cells give a length of 6000; with no compile, null.
  const compilazione_autore* m = buona_ ? buona_.get() : ultima_.get();
  ev["map_generation"] = generazione_mappa_;
  ev["length"] = m ? json(static_cast<int64_t>(m->m.celle.size()) * 50) : json(nullptr);
  ev["editor"] = i_.modello_editor;
  ev["paths"] = json::object();
  for (const auto& [nome, percorso] : i_.percorsi) ev["paths"][nome] = percorso;
  eventi_[static_cast<size_t>(lingua::en)] = testo_json(ev);
  // The same event, its words in Italian (the keys in the same order).
  if (!ev_it.empty()) {
    ev["verdict"] = ev_it["verdict"];
    ev["error"] = ev_it["error"];
  }
  eventi_[static_cast<size_t>(lingua::it)] = testo_json(ev);
  return eventi_[static_cast<size_t>(lingua::en)];
}

std::string stato_anteprima::evento(lingua l) {
  std::lock_guard<std::mutex> chiave(m_);
  return eventi_[static_cast<size_t>(l)];
}

std::function<void()> stato_anteprima::anticipa(const compilazione_autore& c, bool fallito) {
  opzioni_disegno d;
  {
    std::lock_guard<std::mutex> chiave(m_);
    anticipato_ = {};
    // With no drawing requested yet there is no part or language to follow, and a failed compile
    // cannot replace a good map: no background drawing.
    if (!ultimo_disegno_.svg || (fallito && buona_)) return {};
    d.da = ultimo_disegno_.da;
    d.a = ultimo_disegno_.a;
    d.parole = ultimo_disegno_.parole;
  }
  if (fallito && con_errore(c)) d.errore_compilazione = riassunto_errore(c.errore, d.parole);
  auto disegno = std::make_shared<std::future<std::string>>();
  try {
    *disegno = std::async(std::launch::async, [&c, d] { return disegna(c, d); });
  } catch (const std::system_error&) {
    return {};  // no thread to be had: the page's request draws it
  }
  // The returned function waits for the drawing and stores it unclaimed; registra claims it only
  // if this has run before it.
  return [this, disegno, d] {
    std::shared_ptr<const std::string> svg;
    try {
      svg = std::make_shared<const std::string>(disegno->get());
    } catch (const std::exception&) {
      return;  // the page's request draws it, and meets the same fault
    }
    std::lock_guard<std::mutex> chiave(m_);
    anticipato_ = {d.da, d.a, d.parole, 0, std::move(svg)};
  };
}

std::string stato_anteprima::mappa(std::string_view query, lingua l) {
  const parte_richiesta p = parte_della_query(query);
  std::shared_ptr<const compilazione_autore> c;
  uint64_t g = 0;
  bool buona = false;
  disegno_servito prima;
  {
    std::lock_guard<std::mutex> chiave(m_);
    c = buona_ ? buona_ : ultima_;
    // Only a compile that is not the good one has its error drawn onto the map.
    buona = c && c == buona_;
    g = generazione_mappa_;
    if (ultimo_disegno_.svg && ultimo_disegno_.da == p.da && ultimo_disegno_.a == p.a && ultimo_disegno_.parole == l) {
      prima = ultimo_disegno_;
    }
  }
  if (!c) {
    return disegna_mappa_senza_griglia(parole_mappa(l, parola_mappa::nessuna_compilazione),
                                       parole_mappa(l, parola_mappa::testi_non_compilati), l)
        .svg;
  }
  // The last drawing is reused only while no newer compile has taken the map.
  std::shared_ptr<const std::string> svg = prima.generazione == g ? prima.svg : nullptr;
  if (!svg) {
    {
      std::lock_guard<std::mutex> chiave(m_);
      if (anticipato_.svg && anticipato_.generazione == g && anticipato_.da == p.da && anticipato_.a == p.a &&
          anticipato_.parole == l) {
        svg = anticipato_.svg;  // drawn beside the round's files
      }
    }
    if (!svg) {
      opzioni_disegno d;
      d.da = p.da;
      d.a = p.a;
      d.parole = l;
      if (!buona && con_errore(*c)) d.errore_compilazione = riassunto_errore(c->errore, l);
      svg = std::make_shared<const std::string>(disegna(*c, d));
    }
    std::lock_guard<std::mutex> chiave(m_);
    // Kept as the last drawing only if no compile took the map while drawing outside the lock.
    if (g == generazione_mappa_) ultimo_disegno_ = {p.da, p.a, l, g, svg};
  }
  // The page shows generation `since` of this part: what changed since, when
  // that drawing is the one kept.
  if (p.da_generazione && prima.svg && prima.generazione == *p.da_generazione) {
    if (std::optional<std::string> t = toppa_mappa(*prima.svg, *svg, prima.generazione)) return std::move(*t);
  }
  return *svg;
}

std::string stato_anteprima::diagnostiche(lingua l) {
  std::lock_guard<std::mutex> chiave(m_);
  // Other languages are built once from ultima_ and kept until the next compile; before any
  // compile, a placeholder with no error number and no warnings.
  if (!diagnostiche_.empty() && l == lingua::en) return diagnostiche_;
  if (!diagnostiche_.empty() && ultima_) {
    if (diagnostiche_it_.empty()) diagnostiche_it_ = diagnostiche_della_pagina(*ultima_, l);
    return diagnostiche_it_;
  }
  json j;
  j["numero_errore"] = nullptr;
  j["message"] = parola_della_pagina(l, "not_yet");
  j["warnings"] = json::array();
  return testo_json(j) + "\n";
}
