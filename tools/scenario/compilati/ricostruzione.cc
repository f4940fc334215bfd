/*
 * Writes reconstructed sections as aligned text lines, reads such text back into keyed records,
 * compiles a line text and a train text in memory, and compares the compiled result field by field
 * with the stored files. ricostruisci ties these together: it writes the line text once, then
 * builds the train text under up to three orderings, each over rounds that add the stored speed
 * markers the compile did not reproduce, and keeps the text with the fewest differences. That text
 * is then compiled once more, with the plan where the files hold one, to give the final
 * differences. The remaining helpers derive signal warning numbers from stored codes and build
 * profile records from cell bytes.
 */
#include "scenario/compilati/ricostruzione.h"

#include "formato/codifiche.h"

#include <algorithm>
#include <bit>

#include "core/memorizza_percorso.h"
#include "model/errore_esecuzione.h"
#include "scenario/base/formato.h"
#include "scenario/base/parole_autore.h"
#include "text/archivio.h"
#include "text/codifica.h"
#include "text/lettore_campi.h"

namespace {

// Every written line ends in CR LF; record_di accepts CR LF, a lone CR or a lone LF.
constexpr const char* a_capo = "\r\n";

// Blanks either side of a field.
std::string senza_spazi(std::string_view s) {
  size_t a = 0;
  size_t b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return std::string(s.substr(a, b - a));
}

// True for an optional leading minus followed by at least one digit: "-12" passes, while "-" and
// the empty string fail.
bool e_numero(const std::string& s) {
  size_t i = s.size() > 1 && s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

// Kept in the same order as campi, because confronta_binari uses one index for both the name and
// the value.
const char* nomi_campi_cella[] = {"tipo",      "valore",   "valore_2", "valore_3", "valore_4", "tempo",
                                  "preavviso", "montagna", "velocita", "pendenza", "aderenza"};

std::vector<int64_t> campi(const cella& c) {
  return {c.tipo, c.valore, c.valore_2, c.valore_3, c.valore_4, c.tempo, c.preavviso, c.montagna, c.velocita, c.pendenza, c.aderenza};
}

// Collects the differing fields of one record layout by name.
struct raccogli_campi {
  // Name and printed value, in the order tracciato_punto reports them; confronta_binari compares
  // two collectors index by index, so both must list the same fields.
  std::vector<std::pair<const char*, std::string>> v;
  template <class T>
  void operator()(const char* nome, const T& x) {
    v.push_back({nome, std::to_string(x)});
  }
  // Text is converted from CP1252 to UTF-8 and quoted, so differing text shows up as a differing
  // value.
  void testo(const char* nome, const std::string& t) {
    std::string q(1, '"');
    q += cp1252_a_utf8(t);
    q += '"';
    v.push_back({nome, std::move(q)});
  }
};

}  // namespace

std::string scrivi_testo(const testo_ricostruito& t) {
  std::string out = "- decompiled from the compiled files by scenario decompile";
  out += a_capo;
  for (const sezione_testo& s : t.sezioni) {
    out += s.intestazione;
    out += a_capo;
    // An empty section gets its heading only, never its column comment.
    if (!s.commento.empty() && !s.record.empty()) {
      out += s.commento;
      out += a_capo;
    }
    // Columns aligned over the section: the keyword, then each number.
    size_t chiave = 0;
    // larghezze[i] is the widest decimal form in column i over the section; a shorter record
    // simply ends early.
    std::vector<size_t> larghezze;
    for (const record_ricostruito& r : s.record) {
      chiave = std::max(chiave, r.chiave.size());
      if (larghezze.size() < r.numeri.size()) larghezze.resize(r.numeri.size(), 0);
      for (size_t i = 0; i < r.numeri.size(); ++i) larghezze[i] = std::max(larghezze[i], std::to_string(r.numeri[i]).size());
    }
    for (const record_ricostruito& r : s.record) {
      std::string riga = r.chiave;
      riga += ',';
      riga += std::string(chiave - r.chiave.size(), ' ');
      for (size_t i = 0; i < r.numeri.size(); ++i) {
        const std::string n = std::to_string(r.numeri[i]);
        if (i > 0) riga += ",";
        // Numbers are right-aligned with at least one blank: with a column width of 3, the number
        // 7 is written as ",   7".
        riga += std::string(larghezze[i] - n.size() + 1, ' ') + n;
      }
      // Any text comes after all the numbers, unquoted.
      if (r.testo) {
        riga += ", ";
        riga += *r.testo;
      }
      out += riga;
      out += a_capo;
    }
  }
  return out;
}

// Lines up to and including the one holding "[generale]" are skipped; after it, each line whose
// key is non-empty and contains no '-' or '[' becomes a record, so comment and heading lines are
// dropped.
std::vector<record_ricostruito> record_di(const std::string& testo) {
  std::vector<record_ricostruito> r;
  bool dentro = false;
  size_t i = 0;
  while (i < testo.size()) {
    size_t fine = testo.find_first_of("\r\n", i);
    if (fine == std::string::npos) fine = testo.size();
    const std::string riga = testo.substr(i, fine - i);
    // A CR LF pair counts as one break; past the end, i leaves the loop.
    i = fine + (testo.compare(fine, 2, "\r\n") == 0 ? 2 : 1);
    std::vector<std::string> parti;
    size_t a = 0;
    for (;;) {
      const size_t v = riga.find(',', a);
      parti.push_back(senza_spazi(riga.substr(a, v == std::string::npos ? std::string::npos : v - a)));
      if (v == std::string::npos) break;
      a = v + 1;
    }
    // parti always has at least one entry, because the split pushes before it checks for the last
    // comma.
    const std::string& chiave = parti[0];
    if (!dentro) {
      dentro = chiave.find("[generale]") != std::string::npos;
      continue;
    }
    if (chiave.empty() || chiave.find('-') != std::string::npos || chiave.find('[') != std::string::npos) continue;
    record_ricostruito q{chiave, {}, {}};
    for (size_t k = 1; k < parti.size(); ++k) {
      // The clock's values may be separated by blanks alone.
      std::string campo = parti[k];
      // A field such as "12 30 0" gives three numbers; if any piece is not a number, the whole
      // field is treated as a plain field instead.
      size_t spazio = campo.find_first_of(" \t");
      bool numeri_con_spazi = spazio != std::string::npos;
      if (numeri_con_spazi) {
        size_t b = 0;
        std::vector<std::string> pezzi;
        while (b < campo.size()) {
          size_t e = campo.find_first_of(" \t", b);
          if (e == std::string::npos) e = campo.size();
          if (e > b) pezzi.push_back(campo.substr(b, e - b));
          b = e + 1;
        }
        numeri_con_spazi = std::all_of(pezzi.begin(), pezzi.end(), e_numero);
        if (numeri_con_spazi) {
          for (const std::string& p : pezzi) q.numeri.push_back(std::stoll(p));
          continue;
        }
      }
      // Any non-numeric field becomes the text, so a later one overwrites an earlier one.
      if (k + 1 == parti.size() && !e_numero(campo)) {
        q.testo = campo;
      } else if (e_numero(campo)) {
        q.numeri.push_back(std::stoll(campo));
      } else {
        q.testo = campo;
      }
    }
    r.push_back(std::move(q));
  }
  return r;
}

compilazione_memoria compila_in_memoria(const std::string& nome_scenario, const std::string& codice_treno,
                                        const std::string& linea, const std::string& treno, bool con_linea) {
  compilazione_memoria c;
  modello m;
  m.nome_scenario = nome_scenario;
  m.codice_treno = codice_treno;
  archivio_memoria a = archivio_dei_testi(m, linea, treno);
  esito_compilazione e;
  // An errore_esecuzione thrown by the compile is reported as error 25, and nothing is marked as
  // written.
  try {
    e = memorizza_percorso(m, a, con_linea ? 1 : 0);
  } catch (const errore_esecuzione&) {
    c.errore = 25;
    return c;
  }
  // Only the compile's own error stops the file being taken; a model error is reported, but its
  // file is still compared.
  c.errore = e.errore != 0 ? e.errore : m.numero_errore;
  c.posizione_errore = m.posizione_errore;
  if (e.errore != 0) return c;
  c.scritto = true;
  c.file.punti = m.punti;
  c.file.celle = std::move(m.celle);
  // The line profile is kept only when the compile included the line.
  if (con_linea) c.file.profilo = std::move(m.profilo);
  return c;
}

// Each message gives the compiled value first, then the stored one.
std::vector<std::string> confronta_binari(const scenario_binario& atteso, const scenario_binario& ottenuto) {
  std::vector<std::string> d;
  for (int r = 0; r < numero_punti; ++r) {
    raccogli_campi a, o;
    tracciato_punto(atteso.punti[static_cast<size_t>(r)], a);
    tracciato_punto(ottenuto.punti[static_cast<size_t>(r)], o);
    for (size_t i = 0; i < a.v.size(); ++i) {
      if (a.v[i].second != o.v[i].second) {
        d.push_back(formato("point record %d: %s %s, the files hold %s", r, a.v[i].first, o.v[i].second.c_str(),
                            a.v[i].second.c_str()));
      }
    }
  }
  // When the cell counts differ, only the common prefix is compared field by field.
  if (atteso.celle.size() != ottenuto.celle.size()) {
    d.push_back(formato("cells: %zu, the files hold %zu", ottenuto.celle.size(), atteso.celle.size()));
  }
  for (size_t k = 0; k < std::min(atteso.celle.size(), ottenuto.celle.size()); ++k) {
    const std::vector<int64_t> a = campi(atteso.celle[k]);
    const std::vector<int64_t> o = campi(ottenuto.celle[k]);
    // The cell by the rule of what the files hold in it, or else of what the compile put there.
    const uint8_t tipo = atteso.celle[k].tipo != vuota ? atteso.celle[k].tipo : ottenuto.celle[k].tipo;
    const std::string luogo = nome_del_luogo(luogo_della_cella(static_cast<int64_t>(k), regola_del_tipo(tipo), true));
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i] != o[i]) {
        d.push_back(formato("%s: %s %lld, the files hold %lld", luogo.c_str(), nomi_campi_cella[i],
                            static_cast<long long>(o[i]), static_cast<long long>(a[i])));
      }
    }
  }
  if (atteso.profilo.has_value() != ottenuto.profilo.has_value()) {
    d.push_back(atteso.profilo ? "line profile: not written, the files hold one" : "line profile: written, the files hold none");
  } else if (atteso.profilo) {
    const profilo_linea& a = *atteso.profilo;
    const profilo_linea& o = *ottenuto.profilo;
    if (a.limite != o.limite) d.push_back(formato("plan: points 0 to %d, the files hold 0 to %d", o.limite, a.limite));
    int32_t diversi = 0;
    int32_t primo = -1;
    // Points are compared up to the smaller limit. Values are compared by their bits, so a
    // negative zero differs from zero, and a value is ignored where both kinds are variante_vuota.
    for (int32_t m = 0; m <= std::min(a.limite, o.limite); ++m) {
      for (int c = 0; c < 2; ++c) {
        const bool uguale = a.tipi[c][m] == o.tipi[c][m] &&
                            (a.tipi[c][m] == variante_vuota ||
                             std::bit_cast<uint64_t>(a.valori[c][m]) == std::bit_cast<uint64_t>(o.valori[c][m]));
        if (!uguale) {
          if (primo < 0) primo = m;
          ++diversi;
          // Only the first 20 differences are listed, followed by one total that names the first
          // differing point.
          if (diversi <= 20) {
            d.push_back(formato("plan point %d, coordinate %d: %.17g, the files hold %.17g", m, c + 1, o.valori[c][m],
                                a.valori[c][m]));
          }
        }
      }
    }
    if (diversi > 20) d.push_back(formato("plan: %d elements differ in all, from point %d", diversi, primo));
  }
  return d;
}

// A side count is rejected when its difference from valore_4 is odd: with valore_4 = 23, w = 5
// passes (difference -18) and w = 4 fails.
std::optional<int64_t> avviso_da_codice(int16_t valore_4, int64_t b, uint8_t codice) {
  const std::optional<int32_t> w = lati_del_codice(codice, static_cast<int32_t>(b));
  // valore_4 is rapp x 10 + the sides: of the sides' parity.
  if (!w || (*w - valore_4) % 2 != 0) return std::nullopt;
  return *w;
}

// Tries w0, w0 + 128 and so on, five values in all, for one that differs from valore_4 by a
// multiple of 10: with valore_4 = 137 and w0 = 9, 9 fails (difference 128) and 137 is returned. If
// none fits, it falls back to w0.
int64_t avviso_con_rapp(int16_t valore_4, int64_t w0) {
  for (int64_t w = w0; w < w0 + 5 * 128; w += 128) {
    if ((valore_4 - w) % 10 == 0) return w;
  }
  return w0;
}

// Writes a record at 50 k for cell 0 and for each cell up to n - 3 whose byte differs from the one
// before it: the bytes 4, 4, 7 give records at 0 and 100.
std::vector<record_ricostruito> record_profilo(const std::vector<cella>& c, uint8_t cella::*campo, const char* chiave,
                                               int64_t (*valore)(uint8_t)) {
  std::vector<record_ricostruito> r;
  const int64_t n = static_cast<int64_t>(c.size()) - 1;
  auto byte = [&](int64_t k) { return c[static_cast<size_t>(k)].*campo; };
  auto aggiungi = [&](int64_t posizione, uint8_t b) {
    r.push_back({chiave, {posizione, valore(b)}, {}});
  };
  for (int64_t k = 0; k <= n - 3; ++k) {
    if (k == 0 || byte(k) != byte(k - 1)) aggiungi(50 * k, byte(k));
  }
  // The fill of the records stops at numero_celle - 3; a record whose cell
  // the fill has passed still writes one cell. So records at the last
  // position a record may take, (p + 100) / 50 = numero_celle, carry the fill
  // into the last cells: the first fills the cells up to numero_celle - 3
  // with the value before it, each further one writes one cell, and the tail
  // writes the value of the last.
  int64_t ultima_scritta = -1;
  // ultima_scritta is the last of the final three cells with a non-zero byte, or -1 if there is
  // none.
  for (int64_t k = std::max<int64_t>(n - 2, 0); k <= n; ++k) {
    if (byte(k) != 0) ultima_scritta = k;
  }
  // Every tail record up to that cell shares position 50 n - 100; an empty or all-zero tail adds
  // nothing.
  for (int64_t k = std::max<int64_t>(n - 2, 0); k <= ultima_scritta; ++k) aggiungi(50 * n - 100, byte(k));
  return r;
}

ricostruzione ricostruisci(const scenario_binario& s) {
  ricostruzione r;
  r.nome_scenario = s.punti[punto_scenario].testo;
  r.codice_treno = s.punti[punto_codici].testo;
  std::vector<std::string> dubbi_linea;
  r.linea = scrivi_testo(testo_linea_di(s, dubbi_linea));
  const bool con_linea = s.profilo.has_value();

  // The speed markers that are surely records: kind 13, and kind 12 of
  // another value than the pass's.
  const std::vector<cella> c = celle_senza_marche(s.celle);
  // The markers known in advance to be records; the kind-12 markers of value 180 are left for the
  // rounds to add.
  std::vector<std::pair<int32_t, cella>> certi;
  for (size_t k = 0; k < c.size(); ++k) {
    const bool marcatore = c[k].tipo == abbattimento || c[k].tipo == abbattimento_zero;
    if (marcatore && !(c[k].tipo == abbattimento && c[k].valore == 180)) certi.push_back({static_cast<int32_t>(k), c[k]});
  }

  // The search compiles without the plan, which has no part in the cells or
  // the point table; the texts found are then compiled once with it.
  scenario_binario senza_piano{s.punti, s.celle, std::nullopt};
  auto differenze = [&](const std::string& treno, bool piano) {
    const compilazione_memoria m = compila_in_memoria(r.nome_scenario, r.codice_treno, r.linea, treno, piano);
    std::vector<std::string> diff;
    if (m.errore != 0) {
      diff.push_back(formato("the compile of the texts records error %d at %d m", m.errore, m.posizione_errore));
    }
    if (m.scritto) {
      // Without a plan, the comparison runs against the files stripped of their profile, so the
      // missing plan is not counted as a difference.
      const std::vector<std::string> d = confronta_binari(piano ? s : senza_piano, m.file);
      diff.insert(diff.end(), d.begin(), d.end());
    }
    return std::pair{diff, m};
  };
  // SIZE_MAX ensures that the first attempt is always kept.
  size_t migliore = SIZE_MAX;
  std::vector<std::string> dubbi_migliori;
  // The three orderings are: stations before signals; stations after signals; stations after
  // signals with signals read from under stops. The search stops at the first attempt that reaches
  // zero differences.
  const std::pair<bool, bool> ordini[] = {{false, false}, {true, false}, {true, true}};
  for (const auto& [dopo, sotto] : ordini) {
    scelte_ricostruzione scelte{dopo, sotto, certi};
    // Each round adds the first stored marker that the compile did not put
    // where it stands; after many rounds, all of them at once.
    for (size_t giro = 0; giro <= c.size() && migliore > 0; ++giro) {
      std::vector<std::string> dubbi;
      const std::string treno = scrivi_testo(testo_treno_di(s, scelte, dubbi));
      const auto [diff, m] = differenze(treno, false);
      if (diff.size() < migliore) {
        migliore = diff.size();
        r.treno = treno;
        dubbi_migliori = dubbi;
      }
      // Nothing more can be learned when the compile wrote nothing or already matches.
      if (!m.scritto || diff.empty()) break;
      const std::vector<cella> o = celle_senza_marche(m.file.celle);
      bool aggiunto = false;
      // Until round 200, a round adds only the first missing marker; from then on, every missing
      // marker is added in that one round.
      for (size_t k = 0; k < c.size() && k < o.size() && (!aggiunto || giro >= 200); ++k) {
        const bool marcatore = c[k].tipo == abbattimento || c[k].tipo == abbattimento_zero;
        const bool gia = std::any_of(scelte.abbattimenti.begin(), scelte.abbattimenti.end(),
                                     [k](const auto& q) { return q.first == static_cast<int32_t>(k); });
        if (marcatore && !gia && (o[k].tipo != c[k].tipo || o[k].valore != c[k].valore)) {
          scelte.abbattimenti.push_back({static_cast<int32_t>(k), c[k]});
          aggiunto = true;
        }
      }
      // With nothing new added, another round would produce the same text.
      if (!aggiunto) break;
    }
    if (migliore == 0) break;
  }
  // The final differences come from a compile that includes the plan whenever the stored files
  // hold one.
  r.differenze = differenze(r.treno, con_linea).first;
  r.identico = r.differenze.empty();
  if (!r.identico) {
    // Doubts are reported only when the result differs: those from the line first, those from the
    // kept train text last.
    r.differenze.insert(r.differenze.begin(), dubbi_linea.begin(), dubbi_linea.end());
    r.differenze.insert(r.differenze.end(), dubbi_migliori.begin(), dubbi_migliori.end());
  }
  return r;
}
