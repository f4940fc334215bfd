/*
 * Compares two compiled scenarios and reports what differs, in the terms an author writes them in.
 * `confronta_scenari` fills one `differenze_scenari` in a fixed order: header values, stations,
 * cell objects, per-cell profiles and plans. Each step appends only to its own list.
 * `stampa_differenze` and `differenze_json` render that result as text lines or as one JSON
 * object, turning cell numbers into metres at 50 m a cell. The `diff` command reads each side with
 * `leggi_lato`, either a folder or a `.sim` file with its siblings, then compares and prints. Its
 * exit status is 0 when the two are equal, 1 when they differ and 2 on bad input.
 */
#include "scenario/compilati/differenze.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "formato/codifiche.h"
#include "scenario/base/formato.h"
#include "scenario/base/json.h"
#include "scenario/base/parole_autore.h"
#include "scenario/base/percorsi.h"
#include "scenario/compilati/decodifica.h"
#include "scenario/compilati/lettura_scenario.h"
#include "text/codifica.h"

namespace fs = std::filesystem;

namespace {

std::string utf8(const std::string& cp1252) { return cp1252_a_utf8(cp1252); }

std::string n(int64_t v) { return std::to_string(v); }

// The header values, by the name an author knows them by.
std::vector<std::pair<std::string, std::string>> testata_di(const scenario_binario& s) {
  const tabella_punti& p = s.punti;
  const punto& tr = p[punto_treno];
  const punto& sc = p[punto_scenario];
  const punto& co = p[punto_codici];
  // Entries are compared by index in `confronta_scenari`, so both sides must build this list in
  // the same order. Only the trailing cell-1 entries can make the two lists differ in length.
  std::vector<std::pair<std::string, std::string>> v = {
      {"scenario name", utf8(sc.testo)},
      {"train code", utf8(co.testo)},
      {"line length (m)", n(tr.fine)},
      {"cells", n(static_cast<int64_t>(s.celle.size()))},
      {"cars", n(tr.posizione)},
      {"braked mass (%)", n(tr.inizio)},
      {"sand", n(co.intero_1)},
      {"clock", orologio_di(p)},
      {"background one", n(sc.inizio)},
      {"background two", n(sc.posizione)},
      {"background three", n(sc.fine)},
      {"signal repetition", formato("%d to %d m, %d codes", co.inizio, co.fine, co.posizione)},
      {"marca_sim", n(sc.intero_1)},
      {"codice_st", n(sc.orario)},
  };
  // The three progressive records are read at the consecutive indices `progressiva_tre`,
  // `progressiva_tre + 1` and `progressiva_tre + 2`, and are labelled 1, 2 and 3 in that order.
  const char* nomi[3] = {"progressive 1", "progressive 2", "progressive 3"};
  for (int i = 0; i < 3; ++i) {
    const punto& q = p[static_cast<size_t>(progressiva_tre + i)];
    v.push_back({nomi[i], formato("at %d m, figure %d, flag %d", q.inizio, q.fine, q.posizione)});
  }
  // Cell 1 carries the cell file's mark and code in `valore` and `valore_2`. A side with fewer
  // than two cells has a list two entries shorter, and `confronta_scenari` then compares only the
  // common prefix, so these two entries go unreported.
  if (s.celle.size() > 1) {
    v.push_back({"marca_dat", n(s.celle[1].valore)});
    v.push_back({"codice_og", n(s.celle[1].valore_2)});
  }
  return v;
}

// Field order is fixed, so `confronta_stazioni` can pair A's and B's fields by index. Values are
// compared as their printed text, and the time goes through `ore_minuti_secondi`.
std::vector<std::pair<std::string, std::string>> campi_stazione(const punto& p) {
  return {{"position (m)", n(p.posizione)}, {"kind", n(p.tipo)},          {"start (m)", n(p.inizio)},
          {"end (m)", n(p.fine)},           {"opzione_1", n(p.opzione_1)}, {"opzione_2", n(p.opzione_2)},
          {"opzione_3", n(p.opzione_3)},     {"opzione_4", n(p.opzione_4)}, {"intero_1", n(p.intero_1)},
          {"intero_2", n(p.intero_2)},       {"intero_3", n(p.intero_3)},   {"intero_4", n(p.intero_4)},
          {"intero_5", n(p.intero_5)},       {"stop (s)", n(p.sosta)},     {"time", ore_minuti_secondi(p.orario)}};
}

// The stations by name; the k-th of one name pairs with the k-th of it.
void confronta_stazioni(const scenario_binario& a, const scenario_binario& b, differenze_scenari& d) {
  // Lists records 1 to `ultima_stazione` keyed by name. The first record with a given name keeps
  // the bare name, and the k-th repeat gets a newline and k appended. For example, two records
  // both named "Roma" become "Roma" and "Roma\n1", so the second Roma of A pairs with the second
  // Roma of B.
  auto elenco = [](const scenario_binario& s) {
    std::vector<std::pair<std::string, const punto*>> v;
    const ruoli_punti r = ruoli_di(s.punti);
    std::map<std::string, int> visti;
    for (int i = 1; i <= r.ultima_stazione; ++i) {
      const punto& p = s.punti[static_cast<size_t>(i)];
      // `operator[]` inserts 0 for a new name, and the post-increment returns the count seen
      // before this record.
      const int k = visti[p.testo]++;
      std::string chiave = p.testo;
      if (k > 0) {
        chiave += '\n';
        chiave += std::to_string(k);
      }
      v.push_back({std::move(chiave), &p});
    }
    return v;
  };
  const auto ea = elenco(a);
  const auto eb = elenco(b);
  // A linear search over the other side's list, which keeps the lookup quadratic in the number of
  // stations.
  auto trova = [](const auto& e, const std::string& chiave) -> const punto* {
    for (const auto& [c, p] : e) {
      if (c == chiave) return p;
    }
    return nullptr;
  };
  for (const auto& [chiave, pa] : ea) {
    const punto* pb = trova(eb, chiave);
    // Reports carry the plain name without the repeat suffix, so two repeats of one name print
    // under the same name.
    differenza_stazione s{utf8(pa->testo), pb ? "changed" : "only in A", {}};
    if (pb) {
      const auto ca = campi_stazione(*pa);
      const auto cb = campi_stazione(*pb);
      for (size_t i = 0; i < ca.size(); ++i) {
        if (ca[i].second != cb[i].second) s.campi.push_back({ca[i].first, ca[i].second, cb[i].second});
      }
      // A station present on both sides with every field equal is dropped, so "changed" entries
      // always carry at least one field.
      if (s.campi.empty()) continue;
    }
    d.stazioni.push_back(std::move(s));
  }
  // Stations only in B come after all of A's entries, matched with the same name-plus-repeat keys.
  for (const auto& [chiave, pb] : eb) {
    if (!trova(ea, chiave)) d.stazioni.push_back({utf8(pb->testo), "only in B", {}});
  }
}

// An object in words, with the text its record stands for.
std::string oggetto_di(const scenario_binario& s, const cella& c) {
  // Sign and stop cells refer to a point record by index in `valore`. The range check keeps the
  // lookup inside the point table. Appending that record's text means a changed sign or station
  // name shows up as an object difference even when the cell bytes are equal.
  std::string t = sintesi_cella(c);
  if ((c.tipo == cartello || c.tipo == fermata) && c.valore > 0 && c.valore < numero_punti) {
    t += " \"";
    t += utf8(s.punti[static_cast<size_t>(c.valore)].testo);
    t += '"';
  }
  return t;
}

// Cells are paired by position after `celle_senza_marche`. The shorter list is padded with a
// value-initialised `cella`, so a cell present on one side only is reported against an empty side.
// The cell rule comes from A's kind unless A's cell is empty, in which case it comes from B's.
void confronta_oggetti(const scenario_binario& a, const scenario_binario& b, differenze_scenari& d) {
  const std::vector<cella> ca = celle_senza_marche(a.celle);
  const std::vector<cella> cb = celle_senza_marche(b.celle);
  const size_t n = std::max(ca.size(), cb.size());
  for (size_t k = 0; k < n; ++k) {
    const cella vuota_cella{};
    const cella& x = k < ca.size() ? ca[k] : vuota_cella;
    const cella& y = k < cb.size() ? cb[k] : vuota_cella;
    const std::string ox = x.tipo == vuota ? "" : oggetto_di(a, x);
    const std::string oy = y.tipo == vuota ? "" : oggetto_di(b, y);
    // Equal kind and equal description, including any referenced text, means no difference at this
    // position.
    if (x.tipo == y.tipo && ox == oy) continue;
    // An empty cell gets an empty name, which the printers turn into "nothing". A kind with no
    // known name becomes "kind N", for example "kind 42".
    auto nome = [](uint8_t t) -> std::string {
      if (t == vuota) return "";
      const char* q = nome_tipo_cella(t);
      std::string r = "kind ";
      r += std::to_string(t);
      return q ? std::string(q) : r;
    };
    d.oggetti.push_back({static_cast<int64_t>(k), nome(x.tipo), nome(y.tipo), ox, oy,
                         regola_del_tipo(x.tipo != vuota ? x.tipo : y.tipo)});
  }
}

// Compares five per-cell byte fields, decoded through each profile's function, over the cells both
// sides hold. Cells past the shorter side are not compared here. Consecutive differing cells with
// the same A and B values merge into one run. For example, a gradient of 5 against 8 at cells 10,
// 11 and 12 gives one entry from 10 to 12. If cell 13 then has 5 against 9, a new entry starts.
void confronta_profili(const scenario_binario& a, const scenario_binario& b, differenze_scenari& d) {
  const struct {
    const char* nome;
    // A pointer to member selects which byte of each `cella` this profile reads.
    uint8_t cella::*campo;
    int64_t (*valore)(uint8_t);
    const char* unita;
  } profili[] = {
      {"gradient", &cella::pendenza, [](uint8_t v) { return int64_t{decodifica_pendenza(v)}; }, "per mille"},
      {"speed", &cella::velocita, [](uint8_t v) { return int64_t{decodifica_velocita(v)}; }, "km/h"},
      {"adhesion", &cella::aderenza, [](uint8_t v) { return int64_t{decodifica_aderenza(v)}; }, ""},
      {"mountain", &cella::montagna, [](uint8_t v) { return int64_t{v}; }, "kind"},
      {"warning code", &cella::preavviso, [](uint8_t v) { return int64_t{v}; }, ""},
  };
  const size_t n = std::min(a.celle.size(), b.celle.size());
  for (const auto& p : profili) {
    for (size_t k = 0; k < n; ++k) {
      const int64_t x = p.valore(a.celle[k].*p.campo);
      const int64_t y = p.valore(b.celle[k].*p.campo);
      if (x == y) continue;
      // Only the last entry is extended. Because the outer loop finishes one profile before
      // starting the next, runs of different profiles never interleave.
      if (!d.profili.empty()) {
        differenza_profilo& u = d.profili.back();
        if (u.profilo == p.nome && u.ultima + 1 == static_cast<int64_t>(k) && u.a == x && u.b == y) {
          u.ultima = static_cast<int64_t>(k);
          continue;
        }
      }
      d.profili.push_back({p.nome, static_cast<int64_t>(k), static_cast<int64_t>(k), x, y, p.unita});
    }
  }
}

// A plan point counts only when both coordinates have a non-empty element type.
bool presente(const profilo_linea& p, int32_t m) {
  return p.tipi[0][m] != variante_vuota && p.tipi[1][m] != variante_vuota;
}

// A plan's point count is `limite + 1`. The plans are marked different on presence, point count,
// any element type, or any value whose type is not empty. Values are compared by bit pattern, so
// identical NaNs match while 0.0 and -0.0 do not. The largest distance is measured only over
// points that both plans hold. If every shared point coincides, the distance stays 0 and
// `al_punto` stays -1.
void confronta_piani(const scenario_binario& a, const scenario_binario& b, differenze_scenari& d) {
  if (!a.profilo && !b.profilo) return;
  differenza_piano p;
  p.in_a = a.profilo.has_value();
  p.in_b = b.profilo.has_value();
  p.punti_a = a.profilo ? a.profilo->limite + 1 : 0;
  p.punti_b = b.profilo ? b.profilo->limite + 1 : 0;
  bool diversi = p.in_a != p.in_b || p.punti_a != p.punti_b;
  if (a.profilo && b.profilo) {
    const profilo_linea& x = *a.profilo;
    const profilo_linea& y = *b.profilo;
    for (int32_t m = 0; m <= std::min(x.limite, y.limite); ++m) {
      for (int c = 0; c < 2; ++c) {
        if (x.tipi[c][m] != y.tipi[c][m] ||
            (x.tipi[c][m] != variante_vuota &&
             std::bit_cast<uint64_t>(x.valori[c][m]) != std::bit_cast<uint64_t>(y.valori[c][m]))) {
          diversi = true;
        }
      }
      if (!presente(x, m) || !presente(y, m)) continue;
      const double dist = std::hypot(x.valori[0][m] - y.valori[0][m], x.valori[1][m] - y.valori[1][m]);
      // `dist > max` is false for NaN. The second test lets a NaN distance be recorded when no
      // point has been recorded yet.
      if (dist > p.distanza_massima || (std::isnan(dist) && p.al_punto < 0)) {
        p.distanza_massima = dist;
        p.al_punto = m;
      }
    }
  }
  // Nothing is reported when the plans are bit-identical, even though a distance was measured.
  if (diversi) d.piano = p;
}

// Turns a cell number into metres at 50 m a cell; cell 12 gives "600". For a profile run, the "to"
// value is therefore the start of its last cell, not the end.
std::string metri(int64_t cella) { return n(50 * cella); }

luogo luogo_oggetto(const differenza_oggetto& o) { return luogo_della_cella(o.cella, o.regola, true); }

}  // namespace

// Header entries pair by index over the shorter list, then the four other comparisons run. Each of
// them reads only the two scenarios and writes only its own member of `d`.
differenze_scenari confronta_scenari(const scenario_binario& a, const scenario_binario& b) {
  differenze_scenari d;
  const auto ta = testata_di(a);
  const auto tb = testata_di(b);
  for (size_t i = 0; i < std::min(ta.size(), tb.size()); ++i) {
    if (ta[i].second != tb[i].second) d.testata.push_back({ta[i].first, ta[i].second, tb[i].second});
  }
  confronta_stazioni(a, b, d);
  confronta_oggetti(a, b, d);
  confronta_profili(a, b, d);
  confronta_piani(a, b, d);
  return d;
}

// Writes one line per difference. A station with changed fields gets one line per field, while a
// station present on one side gets a single line with its change word. The closing "same" line
// appears only when every list is empty and there is no plan entry.
void stampa_differenze(const differenze_scenari& d, std::ostream& out) {
  // The separator placed between A's value and B's value on every line.
  const char* freccia = " \xE2\x86\x92 ";
  for (const valore_diverso& v : d.testata) out << "header: " << v.campo << ": " << v.a << freccia << v.b << "\n";
  for (const differenza_stazione& s : d.stazioni) {
    if (s.campi.empty()) {
      out << "station \"" << s.nome << "\": " << s.cambio << "\n";
      continue;
    }
    for (const valore_diverso& v : s.campi) {
      out << "station \"" << s.nome << "\": " << v.campo << " " << v.a << freccia << v.b << "\n";
    }
  }
  for (const differenza_oggetto& o : d.oggetti) {
    // An empty kind means the cell is empty on that side. Otherwise the decoded values are added
    // in brackets when there are any, for example a kind name followed by " (" plus its values and
    // ")".
    auto lato = [](const std::string& tipo, const std::string& valori) {
      if (tipo.empty()) return std::string("nothing");
      std::string r = tipo;
      if (!valori.empty()) {
        r += " (";
        r += valori;
        r += ')';
      }
      return r;
    };
    out << nome_del_luogo(luogo_oggetto(o)) << ": " << lato(o.tipo_a, o.a) << freccia
        << lato(o.tipo_b, o.b) << "\n";
  }
  for (const differenza_profilo& p : d.profili) {
    std::string unita;
    if (!p.unita.empty()) {
      unita = " ";
      unita += p.unita;
    }
    out << p.profilo << " from " << metri(p.prima) << " to " << metri(p.ultima) << " m: " << p.a << freccia << p.b
        << unita << "\n";
  }
  if (d.piano) {
    const differenza_piano& p = *d.piano;
    // A plan on one side only prints just that. Otherwise the point counts are printed only when
    // they differ, and the distance line is always printed, showing point -1 when no shared point
    // moved.
    if (!p.in_a || !p.in_b) {
      out << "plan: " << (p.in_a ? "only in A" : "only in B") << "\n";
    } else {
      if (p.punti_a != p.punti_b) out << "plan: " << p.punti_a << " points" << freccia << p.punti_b << " points\n";
      out << formato("plan: largest distance %.3f m, at point %d\n", p.distanza_massima, p.al_punto);
    }
  }
  if (d.uguali()) out << "the two scenarios are the same\n";
}

// Holds the same content as the text form, with cell numbers also given in metres as 50 × cell.
// The key "plan" is null when there is no plan entry.
json differenze_json(const differenze_scenari& d) {
  auto valori = [](const std::vector<valore_diverso>& v) {
    json l = json::array();
    for (const valore_diverso& x : v) l.push_back({{"field", x.campo}, {"a", x.a}, {"b", x.b}});
    return l;
  };
  json j = {{"same", d.uguali()}, {"header", valori(d.testata)}};
  json stazioni = json::array();
  for (const differenza_stazione& s : d.stazioni) {
    stazioni.push_back({{"name", s.nome}, {"change", s.cambio}, {"fields", valori(s.campi)}});
  }
  j["stations"] = std::move(stazioni);
  json oggetti = json::array();
  for (const differenza_oggetto& o : d.oggetti) {
    json x = {{"cell", o.cella},
              {"position_m", 50 * o.cella},
              {"kind_a", o.tipo_a},
              {"kind_b", o.tipo_b},
              {"a", o.a},
              {"b", o.b},
              {"place", nome_del_luogo(luogo_oggetto(o))}};
    // `text_from_m` and `text_to_m` appear only for objects whose kind has a cell rule, and give
    // the metres a text may state for that cell.
    if (o.regola) {
      const metri_cella t = metri_della_cella(o.cella, *o.regola);
      x["text_from_m"] = t.da;
      x["text_to_m"] = t.a;
    }
    oggetti.push_back(std::move(x));
  }
  j["objects"] = std::move(oggetti);
  json profili = json::array();
  for (const differenza_profilo& p : d.profili) {
    profili.push_back({{"profile", p.profilo},
                       {"from_m", 50 * p.prima},
                       {"to_m", 50 * p.ultima},
                       {"a", p.a},
                       {"b", p.b},
                       {"unit", p.unita}});
  }
  j["profiles"] = std::move(profili);
  if (d.piano) {
    const differenza_piano& p = *d.piano;
    j["plan"] = {{"in_a", p.in_a},
                 {"in_b", p.in_b},
                 {"points_a", p.punti_a},
                 {"points_b", p.punti_b},
                 {"largest_distance_m", std::isfinite(p.distanza_massima) ? json(p.distanza_massima) : json()},
                 {"at_point", p.al_punto}};
  } else {
    j["plan"] = nullptr;  // the plans do not differ
  }
  return j;
}

namespace {

// A folder, or a train scenario file with its cell file and line profile
// beside it.
fallimento leggi_lato(const std::string& ingresso, file_scenario& f) {
  std::error_code ec;
  const fs::path p = percorso_utf8(ingresso);
  // The `error_code` overloads do not throw, so an unreadable path falls through to the existence
  // check instead of aborting.
  if (fs::is_directory(p, ec)) return leggi_scenario({ingresso}, std::nullopt, std::nullopt, f);
  if (!fs::exists(p, ec)) return ingresso + ": no such file or folder";
  if (genere_da_nome(ingresso) != genere_file::punti) {
    return ingresso + ": give a folder or a train scenario file (.sim)";
  }
  const std::string nome = testo_percorso(p.filename());
  const std::string radice = nome.substr(0, nome.size() - 4);
  const size_t u = radice.rfind('_');
  if (u == std::string::npos) return ingresso + ": not named SCENARIO_TRAIN.sim";
  const fs::path cartella = p.has_parent_path() ? p.parent_path() : fs::path(".");
  return leggi_scenario({testo_percorso(cartella)}, radice.substr(0, u), radice.substr(u + 1), f);
}

}  // namespace

namespace {

struct opzioni_diff {
  std::vector<std::string> scenari;
  bool json = false;
};

// Exactly two inputs are required. A is read before B, and the first failure ends the command with
// status 2, so B is not read when A fails.
int esegui_diff(const opzioni_diff& o, std::ostream& out, std::ostream& err) {
  if (o.scenari.size() != 2) return uso_sbagliato(voce_diff, "give two scenarios, A and B", err);
  file_scenario fa, fb;
  // Pairs each input with the `file_scenario` it fills, so both sides go through the same
  // read-and-report path.
  for (auto [ingresso, f] : {std::pair{&o.scenari[0], &fa}, std::pair{&o.scenari[1], &fb}}) {
    if (const fallimento problema = leggi_lato(*ingresso, *f)) {
      err << "scenario diff: " << *problema << "\n";
      return 2;
    }
  }
  const differenze_scenari d = confronta_scenari(fa.dati, fb.dati);
  if (o.json) {
    out << testo_json(differenze_json(d)) << "\n";
  } else {
    stampa_differenze(d, out);
  }
  return d.uguali() ? 0 : 1;
}

}  // namespace

// The options live in a `shared_ptr` that is captured by the returned runner, so the values CLI11
// parses into `o->scenari` and `o->json` are still alive when the command runs after parsing.
esecuzione_comando definisci_diff(CLI::App& sub, flussi io) {
  auto o = std::make_shared<opzioni_diff>();
  sub.description(
      "Shows what differs between two compiled scenarios, each a folder or a train\n"
      "scenario file (.sim) with its .dat and _linea.dat beside it: header values\n"
      "by name, stations by name and field, cell objects by kind and position,\n"
      "profiles as changed runs, and the largest distance between the two plans.");
  sub.add_option("scenarios", o->scenari, "the two scenarios")->type_name("A B");
  sub.add_flag("--json", o->json, "print the differences as one JSON object");
  sub.footer("exit status: 0 the two are the same, 1 they differ, 2 usage error or bad input\n");
  return [o, io] { return esegui_diff(*o, io.out, io.err); };
}

const voce_comando voce_diff = {"diff", "show what differs between two compiled scenarios",
                                 "diff A B [--json]", definisci_diff};
