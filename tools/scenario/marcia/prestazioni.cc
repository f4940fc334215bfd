/*
 * Gives the figures of a regional train scaled by its coaches, then lays a file's [prestazioni]
 * table over them: each key is looked up in one table of names, fields and units, every mistake is
 * collected and sorted into file order, and the figures change only when there is none. It also
 * lists the sentences and units that other languages need, and writes the commented template a
 * file starts from.
 */
#include "scenario/marcia/prestazioni.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "scenario/marcia/file_toml.h"


prestazioni prestazioni_regionali(int64_t vetture, int64_t massa_frenata) {
  // Fewer than one coach counts as one; a braked mass of 0 or less counts as 100.
  const double n = static_cast<double>(std::max<int64_t>(vetture, 1));
  const double lambda = massa_frenata > 0 ? static_cast<double>(massa_frenata) : 100.0;
  prestazioni p;
  p.massa_t = 45.0 * n;
  p.lunghezza_m = 26.5 * n;
  p.velocita_max_kmh = 160.0;
  p.accelerazione_max_ms2 = 1.0;
  p.sforzo_max_kn = 50.0 * n;
  p.potenza_kw = 500.0 * n;
  p.resistenza_n_per_t = {14.0, 0.17, 0.0033};
  // 0.6 m/s² at 100 %, bounded to 0.3 to 0.9: 200 % gives 1.2, cut to 0.9, and 40 % gives 0.24,
  // raised to 0.3.
  p.decelerazione_ms2 = std::clamp(0.6 * lambda / 100.0, 0.3, 0.9);
  return p;
}

namespace {

struct chiave_prestazione {
  const char* nome;
  // A pointer to a member, so that one check writes any field.
  double prestazioni::*campo;  // nullptr for the resistance's three terms
  bool zero_ammesso;
  const char* unita;
};

// Drives both the lookup of a key and the unit that its errors name.
constexpr chiave_prestazione chiavi[] = {
    {"massa_t", &prestazioni::massa_t, false, "tonnes"},
    {"lunghezza_m", &prestazioni::lunghezza_m, true, "metres"},
    {"velocita_max_kmh", &prestazioni::velocita_max_kmh, false, "km/h"},
    {"accelerazione_max_ms2", &prestazioni::accelerazione_max_ms2, false, "m/s²"},
    {"sforzo_max_kn", &prestazioni::sforzo_max_kn, false, "kN"},
    {"potenza_kw", &prestazioni::potenza_kw, false, "kW"},
    {"resistenza_n_per_t", nullptr, true, "N/t, with v in km/h"},
    {"decelerazione_ms2", &prestazioni::decelerazione_ms2, false, "m/s²"},
};

// The part of a key before its unit ("massa" of "massa_kg"), to name the key
// an author meant when the unit is another.
std::string_view radice(std::string_view k) {
  const size_t u = k.find('_');
  // "massa_kg" gives "massa"; a key without "_" is its own root.
  return u == std::string_view::npos ? k : k.substr(0, u);
}

std::optional<double> numero(const toml::node& n) {
  // Integers are taken as doubles; strings, booleans and tables give nothing.
  if (const auto* i = n.as_integer()) return static_cast<double>(i->get());
  if (const auto* f = n.as_floating_point()) return f->get();
  return std::nullopt;
}

constexpr const char* p_numero = "\"{chiave}\" takes a number, in {unita}; write it without quotes or unit";
constexpr const char* p_positivo = "\"{chiave}\" must be greater than 0 ({unita})";
constexpr const char* p_non_negativo = "\"{chiave}\" must be 0 or more ({unita})";
constexpr const char* p_chiave_unita =
    "unknown key \"{chiave}\" in [prestazioni]; the unit is part of the name: write \"{nome}\", in {unita}";
constexpr const char* p_resistenza =
    "\"resistenza_n_per_t\" takes three numbers [a, b, c], the running resistance a + b·v + c·v² in N/t with v in "
    "km/h";

std::optional<errore_dati_treno> valore_valido(const chiave_prestazione& c, const toml::node& n, double& out) {
  const std::optional<double> v = numero(n);
  if (!v) return errore_a(n.source(), p_numero, {{"chiave", c.nome}, {"unita", c.unita}});
  // Infinities and NaN, which TOML can write, are refused like negatives; 0 only where the key
  // admits it.
  if (!std::isfinite(*v) || *v < 0 || (*v == 0 && !c.zero_ammesso)) {
    return errore_a(n.source(), c.zero_ammesso ? p_non_negativo : p_positivo, {{"chiave", c.nome}, {"unita", c.unita}});
  }
  out = *v;
  return std::nullopt;
}

}  // namespace

// Every sentence these readers can produce, for the catalogue of other languages.
std::vector<const char*> testi_degli_errori_dei_dati() {
  return {dati_toml, dati_non_tabella, dati_chiave_ignota, p_numero, p_positivo, p_non_negativo, p_chiave_unita,
          p_resistenza};
}

// Only the units written in words need a translation.
std::vector<const char*> unita_degli_errori_dei_dati() {
  // Those of symbols alone (km/h, kN) read the same in every language.
  return {"tonnes", "metres", "N/t, with v in km/h"};
}

std::optional<errore_dati_treno> leggi_prestazioni(const std::string& testo, prestazioni& base, int* dichiarate,
                                                   std::vector<errore_dati_treno>* altri) {
  // The outputs are reset before any return.
  if (dichiarate) *dichiarate = 0;
  if (altri) altri->clear();
  toml::table t;
  if (std::optional<errore_dati_treno> no = leggi_toml(testo, t)) return no;
  const toml::node* sezione = t.get("prestazioni");
  // A file without the table leaves base untouched and is no error.
  if (!sezione) return std::nullopt;
  const toml::table* tab = sezione->as_table();
  if (!tab) return errore_a(sezione->source(), dati_non_tabella, {{"tabella", "prestazioni"}});
  // Works on a copy, so that a file with any mistake changes nothing.
  prestazioni p = base;
  // Every key is checked, so that the author sees all the mistakes at once.
  std::vector<errore_dati_treno> errori;
  for (const auto& [k, n] : *tab) {
    const std::string_view nome = k.str();
    const chiave_prestazione* c = nullptr;
    for (const chiave_prestazione& x : chiavi) {
      if (nome == x.nome) c = &x;
    }
    if (!c) {
      const chiave_prestazione* simile = nullptr;
      for (const chiave_prestazione& x : chiavi) {
        // Where several keys share the root, the last in the table is suggested: "massa_kg"
        // suggests "massa_t".
        if (radice(nome) == radice(x.nome)) simile = &x;
      }
      if (simile) {
        errori.push_back(errore_a(k.source(), p_chiave_unita,
                                  {{"chiave", std::string(nome)}, {"nome", simile->nome}, {"unita", simile->unita}}));
      } else {
        errori.push_back(errore_a(k.source(), dati_chiave_ignota, {{"chiave", std::string(nome)}, {"tabella", "prestazioni"}}));
      }
      continue;
    }
    if (c->campo) {
      // The value is written only when it passes; otherwise the key's error is kept and the loop
      // goes on.
      if (auto e = valore_valido(*c, n, p.*(c->campo))) errori.push_back(std::move(*e));
      continue;
    }
    const toml::array* a = n.as_array();
    // Anything but an array of exactly three gives one error for the key.
    if (!a || a->size() != 3) {
      errori.push_back(errore_a(n.source(), p_resistenza));
      continue;
    }
    for (size_t i = 0; i < 3; ++i) {
      // Each term has its own error at its own position.
      if (auto e = valore_valido(*c, *a->get(i), p.resistenza_n_per_t[i])) errori.push_back(std::move(*e));
    }
  }
  if (!errori.empty()) {
    // toml++ iterates keys by name, so the errors are put back in the order an author reads them.
    in_ordine_del_file(errori);
    // The first in the file is returned, the others go to altri when it is given.
    if (altri) altri->assign(std::make_move_iterator(errori.begin() + 1), std::make_move_iterator(errori.end()));
    return std::move(errori.front());
  }
  base = p;
  // Counts every key in the table, all of them valid at this point.
  if (dichiarate) *dichiarate = static_cast<int>(tab->size());
  return std::nullopt;
}

std::string testo_prestazioni(const prestazioni& p, int64_t vetture, int64_t massa_frenata) {
  char b[2048];
  // "%%" prints a percent sign after the braked mass.
  std::snprintf(b, sizeof b,
                "# How the train runs, for 'scenario timing' and the timetable warnings of\n"
                "# 'scenario check'. Every key is optional: one left out, or commented out as\n"
                "# here, takes the figure of a regional train of %lld coaches with %lld %%\n"
                "# braked mass, shown beside it. Remove the \"#\" and write your train's figure.\n"
                "[prestazioni]\n"
                "# massa_t = %g                  # the whole train, tonnes\n"
                "# lunghezza_m = %g               # the whole train, metres\n"
                "# velocita_max_kmh = %g          # the train's own top speed\n"
                "# accelerazione_max_ms2 = %g       # the largest acceleration\n"
                "# sforzo_max_kn = %g             # the largest tractive effort\n"
                "# potenza_kw = %g               # power at the rail\n"
                "# resistenza_n_per_t = [%g, %g, %g]  # a + b*v + c*v*v, N/t, v in km/h\n"
                "# decelerazione_ms2 = %g        # the service braking a timetable plans on\n",
                static_cast<long long>(vetture), static_cast<long long>(massa_frenata), p.massa_t, p.lunghezza_m,
                p.velocita_max_kmh, p.accelerazione_max_ms2, p.sforzo_max_kn, p.potenza_kw, p.resistenza_n_per_t[0],
                p.resistenza_n_per_t[1], p.resistenza_n_per_t[2], p.decelerazione_ms2);
  return b;
}
