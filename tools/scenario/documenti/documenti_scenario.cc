/*
 * Turns a compiled line and its earliest run into the crew documents. componi_documenti first
 * collects working rows: stations with a time, a stop or a [documenti] row, then each change of
 * the per-50-metre speed limit strictly between the first and last of those rows. It sorts them by
 * position. Each working row becomes one card row, taking kilometre, place and cells from
 * [documenti] before the line's own data. The slowdown order names the card's stations around each
 * slowdown, the head and notes come from [documenti], and anything left blank adds a warning from
 * frasi_avvisi_documenti.
 */
#include "scenario/documenti/documenti_scenario.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "formato/codifiche.h"
#include "scenario/base/formato.h"

namespace {

// A row of the card while it is made: what it stands for and its cells.
struct riga_lavoro {
  // A station and a limit change at the same position share one row.
  int64_t posizione = 0;
  const stazione_marcia* stazione = nullptr;  // none for a speed change alone
  int32_t limite = 0;                         // the new limit there, 0 for none
  const riga_data* dati = nullptr;
};

bool di_orario(const stazione_marcia& s) { return s.orario.has_value() || s.sosta > 0; }

// A linear search; when two rows give the same position, only the first is used.
const riga_data* dati_a(const dati_documenti& d, int64_t p) {
  for (const riga_data& r : d.righe) {
    if (r.posizione == p) return &r;
  }
  return nullptr;
}

// The two language forms of a printed name, split at its first "/".
std::pair<std::string, std::string> forme(const std::string& nome) {
  // Only the first "/" splits, so "A/B/C" gives "A" and "B/C". A name without "/" gives an empty
  // second form.
  const size_t b = nome.find('/');
  if (b == std::string::npos) return {nome, ""};
  return {nome.substr(0, b), nome.substr(b + 1)};
}

std::string elenca(const std::vector<std::string>& v) {
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + v[i];
  return s;
}

}  // namespace

// Indexed by avvisa below: 0 and 1 concern the table, 2 the kilometres of card rows, and 3 the
// slowdown posts.
const char* const frasi_avvisi_documenti[4] = {
    "no table [documenti] in a train data file (NAME_CODE.toml beside the train text, or --train-data): the card's "
    "head, the order's line and the notes are left blank",
    "[documenti] does not give {chiavi}: left blank",
    "the line gives no kilometre progressive at some rows of the card: their kilometre is left blank (give it as km "
    "in [documenti])",
    "the line gives no kilometre progressive at a slowdown: its kilometre post is written 0",
};

std::string nome_in_scheda(const std::string& nome) {
  std::string s;
  for (size_t i = 0; i < nome.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(nome[i]);
    if (c == ' ') {
      // A blank next to "/" goes; so do those at either end.
      size_t j = i;
      while (j < nome.size() && nome[j] == ' ') ++j;
      // A run of blanks is dropped at the start, at the end, and just before or after "/", but
      // kept whole inside a word gap. For example, "ab / cd " gives "AB/CD".
      if (s.empty() || j == nome.size() || nome[j] == '/' || s.back() == '/') {
        i = j - 1;
        continue;
      }
    }
    // Capitals of ASCII and of the Windows-1252 letters from 0xE0 (not 0xF7),
    // whose capitals stand 0x20 lower; s, oe and z with caron, and y with
    // diaeresis, have theirs 0x10 lower.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
      c -= 0x20;
    } else if (c == 0x9A || c == 0x9C || c == 0x9E) {
      c -= 0x10;
    } else if (c == 0xFF) {
      c = 0x9F;
    }
    s += static_cast<char>(c);
  }
  return s;
}

std::string ora_scheda(double secondi) {
  // llround rounds halves away from zero. For example, 45315 s is 1510.5 half minutes, rounds to
  // 1511, and prints "12.35+". Hours wrap past 24.
  const long long mezzi = std::llround(secondi / 30.0);  // half minutes
  const long long minuti = mezzi / 2;
  char b[16];
  std::snprintf(b, sizeof b, "%02lld.%02lld%s", (minuti / 60) % 24, minuti % 60,
                mezzi % 2 ? "+" : "");
  return b;
}

int64_t cippo_prima(int64_t metri) {
  // Counting down, the post passed before a point is the kilometre above it.
  return metri >= 0 ? (metri + 999) / 1000 : -((-metri) / 1000);
}

std::optional<std::string> componi_documenti(const modello& m, const diagnostica& traccia,
                                             const linea_marcia& l, const orario_marcia& o,
                                             const dati_documenti& d, documenti_scenario& out) {
  // out is reset first. The later refusals for too many rows or slowdowns return with out already
  // filled.
  out = {};
  std::vector<riga_lavoro> righe;
  std::vector<const riga_data*> usate;
  for (const stazione_marcia& s : l.stazioni) {
    const riga_data* r = dati_a(d, s.posizione);
    // A station whose [documenti] row says omessa is left off the card even if it has a time. A
    // station with no time, no stop and no row is skipped.
    if (r && r->omessa) continue;
    if (!di_orario(s) && !r) continue;
    righe.push_back({s.posizione, &s, 0, r});
  }
  if (righe.empty()) return "the texts give no station with a time or a stop, so the card has no rows";
  const int64_t primo = righe.front().posizione, ultimo = righe.back().posizione;
  auto limite_a = [&](int64_t p) {
    // Each entry of limite_kmh covers 50 m, so position 700 reads entry 14. Beyond the table the
    // limit is 0, and a 0 limit prints nothing.
    const size_t k = static_cast<size_t>(p / 50);
    return k < l.limite_kmh.size() ? l.limite_kmh[k] : 0;
  };
  // The first row always shows the limit in force at the start, even though no change happens
  // there.
  righe.front().limite = limite_a(primo);
  for (size_t k = 1; k < l.limite_kmh.size(); ++k) {
    const int64_t p = static_cast<int64_t>(k) * 50;
    // Only changes strictly inside the run become rows, so a change exactly at the last row's
    // position is not shown.
    if (l.limite_kmh[k] == l.limite_kmh[k - 1] || p <= primo || p >= ultimo) continue;
    const riga_data* r = dati_a(d, p);
    auto gia = std::find_if(righe.begin(), righe.end(),
                            [&](const riga_lavoro& x) { return x.posizione == p; });
    // A change at a row's position fills that row's limit instead of adding a new row.
    if (gia != righe.end()) {
      gia->limite = l.limite_kmh[k];
    } else if (!(r && r->omessa)) {
      righe.push_back({p, nullptr, l.limite_kmh[k], r});
    }
  }
  // Every row of [documenti] that is not omitted must land on a card row. A mismatch is refused
  // with its file line, so a wrong posizione_m is not ignored.
  for (const riga_data& r : d.righe) {
    const bool trovata = std::any_of(righe.begin(), righe.end(),
                                     [&](const riga_lavoro& x) { return x.posizione == r.posizione; });
    if (!trovata && !r.omessa) {
      return "the row of [documenti] at line " + std::to_string(r.riga_file) + ", posizione_m = " +
             std::to_string(r.posizione) +
             ", names no station and no change of the speed limit within the run";
    }
  }
  // Stable, so rows at one position keep the order they were added in: stations first, then limit
  // changes.
  std::stable_sort(righe.begin(), righe.end(),
                   [](const riga_lavoro& a, const riga_lavoro& b) { return a.posizione < b.posizione; });

  const std::vector<double> ore = ore_dei_metri(o);
  auto ora_a = [&](int64_t p) -> std::string {
    // A position outside the computed run, or a run with no times, gives an empty cell.
    if (p < o.c.inizio || p > o.c.fine() || ore.empty()) return "";
    return ora_scheda(ore[o.c.indice(p)]);
  };
  bool senza_progressiva = false;
  for (size_t i = 0; i < righe.size(); ++i) {
    const riga_lavoro& w = righe[i];
    riga_scheda r;
    if (w.limite > 0) r.velocita_limite = std::to_string(w.limite);
    const std::optional<int64_t> metri = metri_progressive(m, w.posizione);
    // A km given in [documenti] is printed as written, ahead of the line's own progressive. With
    // neither, the cell stays empty and warning 2 is raised.
    if (w.dati && w.dati->km) {
      r.progressiva = *w.dati->km;
    } else if (metri) {
      r.progressiva = testo_chilometri(*metri);
    } else {
      senza_progressiva = true;
    }
    if (w.dati && w.dati->localita) {
      r.localita = *w.dati->localita;
    } else if (w.stazione) {
      r.localita = nome_in_scheda(w.stazione->nome);
    } else {
      // A limit change without a place name is labelled by its kilometre, which gives just "Km "
      // when that is unknown too.
      r.localita = "Km " + r.progressiva;
    }
    if (w.dati) {
      r.velocita_rs = w.dati->no_rs;
      r.recupero = w.dati->rec;
    }
    const stazione_marcia* s = w.stazione;
    // A limit-change row only gets a passing time. A station's cells depend on its place: the
    // first departs, the last arrives, a stop arrives and, when timed, also departs, and any other
    // passes.
    if (!s) {
      r.passaggio = ora_a(w.posizione);
    } else if (i == 0) {
      // A stated orario is taken as the departure. Without one, the first row departs at the run's
      // own start.
      r.partenza = s->orario ? ora_scheda(static_cast<double>(*s->orario)) : ora_scheda(o.partenza);
    } else if (i + 1 == righe.size()) {
      // A stated arrival is orario less sosta: 36000 with a 60 s stop gives 35940, printed
      // "09.59". Without orario, the computed time at that point is used.
      r.arrivo = s->orario ? ora_scheda(static_cast<double>(*s->orario - s->sosta)) : ora_a(w.posizione);
    } else if (s->sosta > 0) {
      if (s->orario) {
        r.arrivo = ora_scheda(static_cast<double>(*s->orario - s->sosta));
        r.partenza = ora_scheda(static_cast<double>(*s->orario));
      } else {
        // An untimed stop gets only its computed arrival; its departure cell stays empty.
        r.arrivo = ora_a(w.posizione);
      }
    } else {
      r.passaggio = s->orario ? ora_scheda(static_cast<double>(*s->orario)) : ora_a(w.posizione);
    }
    out.scheda.righe.push_back(std::move(r));
  }

  // The slowdown order: the card's stations around each slowdown.
  bool cippo_ignoto = false;
  for (const rallentamento_marcia& x : l.rallentamenti) {
    voce_rallentamento v;
    const riga_lavoro* prima = nullptr;
    const riga_lavoro* dopo = nullptr;
    for (size_t i = 0; i < righe.size(); ++i) {
      if (!righe[i].stazione) continue;
      // prima ends as the last station at or before the slowdown's start, and dopo as the first
      // station at or after its end. Limit rows are skipped, and either can stay null, which
      // prints as empty.
      if (righe[i].posizione <= x.inizio) prima = &righe[i];
      if (!dopo && righe[i].posizione >= x.fine) dopo = &righe[i];
    }
    auto nome = [&](const riga_lavoro* w) {
      // Reaches the card row through the working row's index. This relies on exactly one card row
      // being pushed per working row, in the same order.
      return w ? out.scheda.righe[static_cast<size_t>(w - righe.data())].localita : std::string();
    };
    std::tie(v.da, v.da_altra_lingua) = forme(nome(prima));
    std::tie(v.a, v.a_altra_lingua) = forme(nome(dopo));
    // The post comes from the line's progressive at the slowdown's start. When there is none, the
    // post is not set and warning 3 is raised.
    if (const std::optional<int64_t> metri = metri_progressive(m, x.inizio)) {
      v.cippo = static_cast<int>(cippo_prima(*metri));
    } else {
      cippo_ignoto = true;
    }
    v.velocita = static_cast<int>(x.velocita);
    v.lunghezza = static_cast<int>(x.fine - x.inizio);
    if (x.record >= 0 && static_cast<size_t>(x.record) < traccia.record.size()) {
      const record_letto& rec = traccia.record[static_cast<size_t>(x.record)];
      // A fourth value in the slowdown's record that is numeric and not zero sets prescrizione_a.
      // A record index out of range leaves it unset.
      v.prescrizione_a = rec.valori.size() > 3 && rec.valori[3].numerico && rec.valori[3].numero != 0;
    }
    out.ordine.rallentamenti.push_back(std::move(v));
  }

  out.scheda.numero = d.numero_treno.value_or("");
  out.scheda.da = d.da.value_or("");
  out.scheda.a = d.a.value_or("");
  out.scheda.categoria = d.categoria.value_or("");
  out.scheda.massa_frenata = d.massa_frenata.value_or("");
  out.scheda.classificazione = d.classificazione.value_or("");
  out.scheda.massa_bloccata = d.massa_bloccata.value_or("");
  out.scheda.nota = d.nota.value_or("");
  out.ordine.numero = out.scheda.numero;
  out.ordine.linea = d.linea.value_or("");
  out.note.autore = d.autore.value_or("");
  out.note.email = d.email.value_or("");
  out.note.numero = d.numero_scenario.value_or("");
  out.note.data = d.data.value_or("");
  out.note.paragrafi = d.paragrafi.value_or(std::vector<std::string>{});
  out.note.scenari_precedenti = d.scenari_precedenti.value_or(std::vector<std::string>{});

  // The English of a warning, and its sentence.
  auto avvisa = [&](size_t k, const std::string& chiavi) {
    std::string testo = frasi_avvisi_documenti[k];
    // Only the first "{chiavi}" is replaced, its 8 characters giving way to the names, for example
    // "da, a". frasi_avvisi keeps the untouched sentence with the names beside it.
    if (const size_t p = testo.find("{chiavi}"); p != std::string::npos) testo.replace(p, 8, chiavi);
    out.avvisi.push_back(std::move(testo));
    out.frasi_avvisi.push_back({frasi_avvisi_documenti[k], chiavi});
  };
  // A missing table gives warning 0 only, not warning 1 as well, even though every key is then
  // missing.
  if (!d.presente) {
    avvisa(0, {});
  } else if (const std::vector<std::string> mancano = chiavi_mancanti(d); !mancano.empty()) {
    avvisa(1, elenca(mancano));
  }
  if (senza_progressiva) avvisa(2, {});
  if (cippo_ignoto) avvisa(3, {});
  // Checked after the warnings are added, so this refusal still leaves them in out.
  if (out.scheda.righe.size() > righe_scheda_massime) {
    return "the card has room for " + std::to_string(righe_scheda_massime) +
           " rows; the texts give " + std::to_string(out.scheda.righe.size()) +
           " (stations with a time or a stop, and changes of the speed limit)";
  }
  if (out.ordine.rallentamenti.size() > rallentamenti_massimi) {
    return "the slowdown order has room for " + std::to_string(rallentamenti_massimi) +
           " slowdowns; the train text gives " + std::to_string(out.ordine.rallentamenti.size());
  }
  return std::nullopt;
}
