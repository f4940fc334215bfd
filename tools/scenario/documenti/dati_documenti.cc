/*
 * Reads, checks and writes back the [documenti] table of a train data file. Two tables pairing key
 * names with member pointers drive all three jobs: reading matches each TOML key against them,
 * chiavi_mancanti walks them for fields left none, and testo_documenti writes the keys in their
 * order. Adding a head field therefore means adding one entry there. Texts are held in
 * Windows-1252, converted from UTF-8 on reading and back on writing. Reading gathers every mistake
 * in the table, sorts them into file order and returns the first, and the caller's data is
 * replaced only when there are none.
 */
#include "scenario/documenti/dati_documenti.h"

#include <algorithm>
#include <iterator>

#include "scenario/marcia/file_toml.h"
#include "text/codifica.h"

namespace {

using testo_opzionale = std::optional<std::string> dati_documenti::*;
using elenco_opzionale = std::optional<std::vector<std::string>> dati_documenti::*;

// Binds a key of [documenti] to the optional text member it fills.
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

// The keys whose value is a list of texts. They are kept apart from chiavi_testo because each
// element is checked on its own.
constexpr chiave_elenco chiavi_elenco[] = {
    {"paragrafi", &dati_documenti::paragrafi},
    {"scenari_precedenti", &dati_documenti::scenari_precedenti},
};

// Each of these sentences is also returned by testi_degli_errori_dei_documenti for the catalogue,
// so a new one belongs there too. {chiave} is paired with the key name passed at each call.
constexpr const char* d_testo = "\"{chiave}\" takes a text in double quotes";
constexpr const char* d_carattere =
    "\"{chiave}\" holds a character the documents cannot print (they are Windows-1252 text)";
constexpr const char* d_posizione = "\"posizione_m\" takes a whole number of metres, 0 or more";
constexpr const char* d_omessa = "\"omessa\" takes true or false";
constexpr const char* d_chiave_riga =
    "unknown key \"{chiave}\" in a row of [documenti]; a row takes posizione_m, localita, km, no_rs, rec and omessa";
constexpr const char* d_senza_posizione =
    "a row of [documenti] needs \"posizione_m\", the line position of the row it fills";
constexpr const char* d_elenco = "\"{chiave}\" takes a list of texts [\"...\", ...]";
constexpr const char* d_righe = "\"righe\" takes rows, each written [[documenti.righe]] with its keys";
constexpr const char* d_riga_tabella = "a row of [documenti] is a table: write [[documenti.righe]]";

// A text value in Windows-1252, or the error at its place.
std::optional<errore_dati_treno> testo_di(const toml::node& n, const std::string& chiave,
                                          std::string& out) {
  // Non-string values are refused before conversion, and `out` is assigned only on success, so a
  // failed value leaves the target as it was.
  const auto* s = n.as_string();
  if (!s) return errore_a(n.source(), d_testo, {{"chiave", chiave}});
  std::optional<std::string> b = utf8_a_cp1252(s->get());
  // Conversion fails on a character outside Windows-1252. The error points at the value, not at
  // its key.
  if (!b) return errore_a(n.source(), d_carattere, {{"chiave", chiave}});
  out = std::move(*b);
  return std::nullopt;
}

// The row's errors go to `errori`, every one.
void leggi_riga(const toml::table& t, riga_data& r, std::vector<errore_dati_treno>& errori) {
  // Line and column of the row's table are kept so that componi_documenti can name the file line
  // when the row fits no card row.
  r.riga_file = static_cast<int32_t>(t.source().begin.line);
  r.colonna_file = static_cast<int32_t>(t.source().begin.column);
  bool posizione = false;
  for (const auto& [k, n] : t) {
    const std::string nome(k.str());
    if (nome == "posizione_m") {
      // A wrong position is still the author's: the row does not need it again.
      posizione = true;
      const auto* i = n.as_integer();
      // Negative numbers and non-integers, floats included, are refused. In that case r.posizione
      // stays 0.
      if (!i || i->get() < 0) {
        errori.push_back(errore_a(n.source(), d_posizione));
        continue;
      }
      r.posizione = i->get();
    } else if (nome == "localita" || nome == "km") {
      std::string v;
      if (auto e = testo_di(n, nome, v)) {
        errori.push_back(std::move(*e));
        continue;
      }
      (nome == "km" ? r.km : r.localita) = v;
    } else if (nome == "no_rs" || nome == "rec") {
      // no_rs and rec are plain strings written in place; an empty string means not given.
      if (auto e = testo_di(n, nome, nome == "rec" ? r.rec : r.no_rs)) errori.push_back(std::move(*e));
    } else if (nome == "omessa") {
      const auto* b = n.as_boolean();
      if (!b) {
        errori.push_back(errore_a(n.source(), d_omessa));
        continue;
      }
      r.omessa = b->get();
    } else {
      errori.push_back(errore_a(k.source(), d_chiave_riga, {{"chiave", nome}}));
    }
  }
  // Checked after every key has been read, so a row lacking posizione_m still reports its other
  // mistakes.
  if (!posizione) errori.push_back(errore_a(t.source(), d_senza_posizione));
}

}  // namespace

std::vector<const char*> testi_degli_errori_dei_documenti() {
  return {d_testo, d_carattere, d_posizione, d_omessa, d_chiave_riga, d_senza_posizione, d_elenco, d_righe,
          d_riga_tabella};
}

std::optional<errore_dati_treno> leggi_documenti(const std::string& testo, dati_documenti& d,
                                                 std::vector<errore_dati_treno>* altri) {
  // Cleared first, so errors from an earlier call never remain, even when this call returns early.
  if (altri) altri->clear();
  toml::table t;
  // Text that is not valid TOML returns its single error, with nothing added to altri.
  if (std::optional<errore_dati_treno> no = leggi_toml(testo, t)) return no;
  dati_documenti letti;
  const toml::node* sezione = t.get("documenti");
  if (!sezione) {
    // A file without [documenti] is not an error. d becomes an empty default with presente false,
    // which componi_documenti turns into a warning.
    d = letti;
    return std::nullopt;
  }
  const toml::table* tab = sezione->as_table();
  if (!tab) return errore_a(sezione->source(), dati_non_tabella, {{"tabella", "documenti"}});
  letti.presente = true;
  // Every key is checked, so that the author sees all the mistakes at once.
  std::vector<errore_dati_treno> errori;
  for (const auto& [k, n] : *tab) {
    const std::string nome(k.str());
    bool nota = false;
    // The names in the three groups are distinct, so a key matches at most one entry; nota records
    // whether it matched any.
    for (const chiave_testo& c : chiavi_testo) {
      if (nome != c.nome) continue;
      nota = true;
      std::string v;
      if (auto e = testo_di(n, nome, v)) {
        errori.push_back(std::move(*e));
        continue;
      }
      // Assigned through the member pointer: the entry for "da", for example, writes letti.da.
      letti.*(c.campo) = std::move(v);
    }
    for (const chiave_elenco& c : chiavi_elenco) {
      if (nome != c.nome) continue;
      nota = true;
      const toml::array* a = n.as_array();
      if (!a) {
        errori.push_back(errore_a(n.source(), d_elenco, {{"chiave", nome}}));
        continue;
      }
      std::vector<std::string> v;
      for (const toml::node& x : *a) {
        // The element is appended before it is read, so a bad element leaves an empty string in
        // its place and later elements keep their index.
        v.emplace_back();
        if (auto e = testo_di(x, nome, v.back())) errori.push_back(std::move(*e));
      }
      letti.*(c.campo) = std::move(v);
    }
    if (nome == "righe") {
      nota = true;
      const toml::array* a = n.as_array();
      if (!a) {
        errori.push_back(errore_a(n.source(), d_righe));
        continue;
      }
      for (const toml::node& x : *a) {
        const toml::table* riga = x.as_table();
        if (!riga) {
          // A non-table element gets an error and no row, and the rows after it are still read.
          errori.push_back(errore_a(x.source(), d_riga_tabella));
          continue;
        }
        letti.righe.emplace_back();
        leggi_riga(*riga, letti.righe.back(), errori);
      }
    }
    // An unknown key is reported at the key's own place, not at its value.
    if (!nota) errori.push_back(errore_a(k.source(), dati_chiave_ignota, {{"chiave", nome}, {"tabella", "documenti"}}));
  }
  if (!errori.empty()) {
    in_ordine_del_file(errori);
    if (altri) altri->assign(std::make_move_iterator(errori.begin() + 1), std::make_move_iterator(errori.end()));
    return std::move(errori.front());
  }
  // d is replaced all at once, and only when the whole table had no error.
  d = std::move(letti);
  return std::nullopt;
}

// A list given as [] counts as present. Only keys absent from the table are named.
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
    // The text is first turned back into UTF-8, as TOML files are. Only a double quote and a
    // backslash get a backslash before them.
    if (c == '"' || c == '\\') s += '\\';
    s += c;
  }
  return s + "\"";
}

std::string elenco(const std::vector<std::string>& v) {
  if (v.empty()) return "[]";
  std::string s = "[\n";
  // One element per line, each followed by a comma, which TOML allows after the last element too.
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
    // posizione_m is always written because reading requires it. An empty no_rs or rec and a false
    // omessa are left out, and reading them back yields the same defaults. riga_file and
    // colonna_file are never written.
    s += "\n[[documenti.righe]]\nposizione_m = " + std::to_string(r.posizione) + "\n";
    if (r.localita) s += "localita = " + citata(*r.localita) + "\n";
    if (r.km) s += "km = " + citata(*r.km) + "\n";
    if (!r.no_rs.empty()) s += "no_rs = " + citata(r.no_rs) + "\n";
    if (!r.rec.empty()) s += "rec = " + citata(r.rec) + "\n";
    if (r.omessa) s += "omessa = true\n";
  }
  return s;
}
