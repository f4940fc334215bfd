#include "scenario/documenti/dati_documenti.h"

#include "scenario/marcia/file_toml.h"
#include "text/codifica.h"

namespace {

using testo_opzionale = std::optional<std::string> dati_documenti::*;
using elenco_opzionale = std::optional<std::vector<std::string>> dati_documenti::*;

struct chiave_testo {
  const char* nome;
  testo_opzionale campo;
};

// In the order the table is written and its missing keys are named.
constexpr chiave_testo chiavi_testo[] = {
    {"numero_treno", &dati_documenti::numero_treno},
    {"da", &dati_documenti::da},
    {"a", &dati_documenti::a},
    {"categoria", &dati_documenti::categoria},
    {"massa_frenata", &dati_documenti::massa_frenata},
    {"classificazione", &dati_documenti::classificazione},
    {"massa_bloccata", &dati_documenti::massa_bloccata},
    {"nota", &dati_documenti::nota},
    {"linea", &dati_documenti::linea},
    {"autore", &dati_documenti::autore},
    {"email", &dati_documenti::email},
    {"numero_scenario", &dati_documenti::numero_scenario},
    {"data", &dati_documenti::data},
};

struct chiave_elenco {
  const char* nome;
  elenco_opzionale campo;
};

constexpr chiave_elenco chiavi_elenco[] = {
    {"paragrafi", &dati_documenti::paragrafi},
    {"scenari_precedenti", &dati_documenti::scenari_precedenti},
};

// A text value in Windows-1252, or the error at its place.
std::optional<errore_dati_treno> testo_di(const toml::node& n, const std::string& chiave,
                                          std::string& out) {
  const auto* s = n.as_string();
  if (!s) return errore_a(n.source(), "\"" + chiave + "\" takes a text in double quotes");
  std::optional<std::string> b = utf8_a_cp1252(s->get());
  if (!b) {
    return errore_a(n.source(), "\"" + chiave +
                                    "\" holds a character the documents cannot print "
                                    "(they are Windows-1252 text)");
  }
  out = std::move(*b);
  return std::nullopt;
}

std::optional<errore_dati_treno> leggi_riga(const toml::table& t, riga_data& r) {
  r.riga_file = static_cast<int32_t>(t.source().begin.line);
  r.colonna_file = static_cast<int32_t>(t.source().begin.column);
  bool posizione = false;
  for (const auto& [k, n] : t) {
    const std::string nome(k.str());
    if (nome == "posizione_m") {
      const auto* i = n.as_integer();
      if (!i || i->get() < 0) {
        return errore_a(n.source(), "\"posizione_m\" takes a whole number of metres, 0 or more");
      }
      r.posizione = i->get();
      posizione = true;
    } else if (nome == "localita" || nome == "km") {
      std::string v;
      if (auto e = testo_di(n, nome, v)) return e;
      (nome == "km" ? r.km : r.localita) = v;
    } else if (nome == "no_rs" || nome == "rec") {
      if (auto e = testo_di(n, nome, nome == "rec" ? r.rec : r.no_rs)) return e;
    } else if (nome == "omessa") {
      const auto* b = n.as_boolean();
      if (!b) return errore_a(n.source(), "\"omessa\" takes true or false");
      r.omessa = b->get();
    } else {
      return errore_a(k.source(), "unknown key \"" + nome +
                                      "\" in a row of [documenti]; a row takes posizione_m, "
                                      "localita, km, no_rs, rec and omessa");
    }
  }
  if (!posizione) {
    return errore_a(t.source(), "a row of [documenti] needs \"posizione_m\", the line position "
                                "of the row it fills");
  }
  return std::nullopt;
}

}  // namespace

std::optional<errore_dati_treno> leggi_documenti(const std::string& testo, dati_documenti& d) {
  toml::table t;
  if (std::optional<errore_dati_treno> no = leggi_toml(testo, t)) return no;
  dati_documenti letti;
  const toml::node* sezione = t.get("documenti");
  if (!sezione) {
    d = letti;
    return std::nullopt;
  }
  const toml::table* tab = sezione->as_table();
  if (!tab) {
    return errore_a(sezione->source(),
                    "\"documenti\" must be a table: write [documenti] on a line of its own");
  }
  letti.presente = true;
  for (const auto& [k, n] : *tab) {
    const std::string nome(k.str());
    bool nota = false;
    for (const chiave_testo& c : chiavi_testo) {
      if (nome != c.nome) continue;
      std::string v;
      if (auto e = testo_di(n, nome, v)) return e;
      letti.*(c.campo) = std::move(v);
      nota = true;
    }
    for (const chiave_elenco& c : chiavi_elenco) {
      if (nome != c.nome) continue;
      const toml::array* a = n.as_array();
      if (!a) return errore_a(n.source(), "\"" + nome + "\" takes a list of texts [\"...\", ...]");
      std::vector<std::string> v;
      for (const toml::node& x : *a) {
        v.emplace_back();
        if (auto e = testo_di(x, nome, v.back())) return e;
      }
      letti.*(c.campo) = std::move(v);
      nota = true;
    }
    if (nome == "righe") {
      const toml::array* a = n.as_array();
      if (!a) {
        return errore_a(n.source(),
                        "\"righe\" takes rows, each written [[documenti.righe]] with its keys");
      }
      for (const toml::node& x : *a) {
        const toml::table* riga = x.as_table();
        if (!riga) {
          return errore_a(x.source(), "a row of [documenti] is a table: write [[documenti.righe]]");
        }
        letti.righe.emplace_back();
        if (auto e = leggi_riga(*riga, letti.righe.back())) return e;
      }
      nota = true;
    }
    if (!nota) return errore_a(k.source(), "unknown key \"" + nome + "\" in [documenti]");
  }
  d = std::move(letti);
  return std::nullopt;
}

std::vector<std::string> chiavi_mancanti(const dati_documenti& d) {
  std::vector<std::string> m;
  for (const chiave_testo& c : chiavi_testo) {
    if (!(d.*(c.campo))) m.emplace_back(c.nome);
  }
  for (const chiave_elenco& c : chiavi_elenco) {
    if (!(d.*(c.campo))) m.emplace_back(c.nome);
  }
  return m;
}

namespace {

// A TOML basic string of a Windows-1252 text.
std::string citata(const std::string& cp1252) {
  std::string s = "\"";
  for (char c : cp1252_a_utf8(cp1252)) {
    if (c == '"' || c == '\\') s += '\\';
    s += c;
  }
  return s + "\"";
}

std::string elenco(const std::vector<std::string>& v) {
  if (v.empty()) return "[]";
  std::string s = "[\n";
  for (const std::string& x : v) s += "  " + citata(x) + ",\n";
  return s + "]";
}

}  // namespace

std::string testo_documenti(const dati_documenti& d) {
  std::string s =
      "# The crew documents of 'scenario documents' and 'scenario compile --documents':\n"
      "# what the texts cannot say. A key left out leaves its place blank.\n"
      "[documenti]\n";
  for (const chiave_testo& c : chiavi_testo) {
    if (d.*(c.campo)) s += std::string(c.nome) + " = " + citata(*(d.*(c.campo))) + "\n";
  }
  for (const chiave_elenco& c : chiavi_elenco) {
    if (d.*(c.campo)) s += std::string(c.nome) + " = " + elenco(*(d.*(c.campo))) + "\n";
  }
  for (const riga_data& r : d.righe) {
    s += "\n[[documenti.righe]]\nposizione_m = " + std::to_string(r.posizione) + "\n";
    if (r.localita) s += "localita = " + citata(*r.localita) + "\n";
    if (r.km) s += "km = " + citata(*r.km) + "\n";
    if (!r.no_rs.empty()) s += "no_rs = " + citata(r.no_rs) + "\n";
    if (!r.rec.empty()) s += "rec = " + citata(r.rec) + "\n";
    if (r.omessa) s += "omessa = true\n";
  }
  return s;
}
