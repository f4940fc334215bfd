// The mountain stretches of the line text from the mountain field of the
// cells and their fills.

#include <algorithm>
#include <optional>

#include "line/piazzamento_linea.h"
#include "model/errore_esecuzione.h"
#include "scenario/base/formato.h"
#include "formato/codifiche.h"
#include "scenario/compilati/ricostruzione.h"

namespace {

record_ricostruito rec(std::string chiave, std::vector<int64_t> numeri) { return {std::move(chiave), std::move(numeri), {}}; }

// A mountain stretch of the text by its cells: cells prima..ultima (clipped
// to the grid) take the low 8 bits of its kind; lit, its cells prima + 3,
// prima + 7, ... that are still empty take a mountain fill.
struct tratto {
  int64_t prima, ultima;
  uint8_t tipo;
  bool accesa;
  bool conta_tipo = true;  // false when the kind is painted over afterwards
};

// The records of the stretches in this order. A stretch that starts at most
// 150 m after the end of the one before it in the text turns into kind 3:
// where that would change a kind that counts, the two ends move apart within
// their cells (CLng(start / 50) and CLng(end / 50 - 1) keep them), or else a
// stretch that covers no cell and ends far before stands between the two.
std::vector<record_ricostruito> record_montagne(const std::vector<tratto>& t, int64_t n) {
  std::vector<record_ricostruito> r;
  std::optional<int64_t> ultima_prima;  // the last cell of the record before, when it is a stretch
  for (const tratto& s : t) {
    int64_t inizio = 50 * s.prima;
    const int64_t fine = 50 * (s.ultima + 1);
    const bool conta = s.conta_tipo && s.tipo != 3;
    if (conta && !r.empty() && inizio - r.back().numeri[1] <= 150) {
      const int64_t inizio_largo = s.prima <= n - 3 ? inizio + (s.prima % 2 == 0 ? 25 : 24) : inizio;
      const int64_t fine_larga =
          ultima_prima ? 50 * (*ultima_prima + 1) - (*ultima_prima % 2 == 0 ? 25 : 24) : r.back().numeri[1];
      if (inizio_largo - fine_larga > 150) {
        inizio = inizio_largo;
        r.back().numeri[1] = fine_larga;
      } else {
        r.push_back(rec("montagna", {0, -1000000, 0}));
      }
    }
    r.push_back(rec("montagna", {inizio, fine, montagna_scritta(s.tipo, s.accesa)}));
    ultima_prima = s.ultima;
  }
  return r;
}

// The grid that the stretch records leave, laid by the compile's own rule;
// numero_errore says when there are too many of them.
modello griglia_montagne(const std::vector<record_ricostruito>& r, size_t celle) {
  modello m;
  m.celle.assign(celle, cella{});
  m.numero_celle = static_cast<int32_t>(celle) - 1;
  try {
    for (const record_ricostruito& q : r) {
      int32_t inizio = static_cast<int32_t>(q.numeri[0]);
      int32_t fine = static_cast<int32_t>(q.numeri[1]);
      int32_t tipo = static_cast<int32_t>(q.numeri[2]);
      memo_montagna(m, inizio, fine, tipo);
      if (m.numero_errore != 0) break;
    }
  } catch (const errore_esecuzione&) {
    m.numero_errore = 25;  // a grid too large for the positions of a text
  }
  return m;
}

}  // namespace

// Mountain stretches from the mountain field and the fills. Each run of one
// kind is a stretch, lit when every fourth cell from its first is a fill or
// another object (a run from cell 0 may have started before it). Fills that
// no run explains come from lit stretches of their own, first in the text,
// each as long as its fourth cells hold fills or other objects;
// the runs then paint over them, and stretches of the right kinds, last,
// mend the cells still wrong (those the earlier ones covered beyond their
// runs). No stretch may start past cell numero_celle - 2: a run that begins
// later starts there, ahead of the runs that paint that cell.
std::vector<record_ricostruito> montagne_di(const std::vector<cella>& c, std::vector<std::string>& dubbi) {
  const int64_t n = static_cast<int64_t>(c.size()) - 1;
  const int64_t ultima_prima = n - 2;
  auto tipo_di = [&](int64_t k) { return c[static_cast<size_t>(k)].tipo; };
  std::vector<tratto> runs;
  for (int64_t k = 0; k <= n; ++k) {
    const uint8_t tipo = c[static_cast<size_t>(k)].montagna;
    if (tipo == 0) continue;
    if (!runs.empty() && runs.back().ultima == k - 1 && runs.back().tipo == tipo) {
      runs.back().ultima = k;
    } else {
      runs.push_back({k, k, tipo, false});
    }
  }
  std::vector<bool> spiegata(c.size(), false);
  std::vector<tratto> coda;     // runs that start past the last first cell
  std::vector<tratto> normali;
  for (tratto s : runs) {
    const bool in_coda = s.prima > ultima_prima;
    std::vector<int64_t> prime = {in_coda ? ultima_prima : s.prima};
    if (s.prima == 0) prime = {0, -1, -2, -3};
    for (int64_t q : prime) {
      bool buona = true;
      bool riempita = false;
      for (int64_t k = q + 3; k <= s.ultima; k += 4) {
        if (k < 0) continue;
        buona = buona && tipo_di(k) != vuota;
        riempita = riempita || tipo_di(k) == riempimento_montagna;
      }
      if (buona && riempita) {
        s.accesa = true;
        s.prima = q;
        for (int64_t k = q + 3; k <= s.ultima; k += 4) {
          if (k >= 0) spiegata[static_cast<size_t>(k)] = true;
        }
        break;
      }
    }
    if (!s.accesa) s.prima = prime[0];
    (in_coda ? coda : normali).push_back(s);
  }
  std::vector<tratto> piano;
  for (int64_t k = 0; k <= n; ++k) {
    if (tipo_di(k) != riempimento_montagna || spiegata[static_cast<size_t>(k)]) continue;
    // On through every fourth cell that holds an object (its fill may have
    // been there before it), up to the last fill before an empty one.
    tratto l{k - 3, k, 3, true, false};
    for (int64_t j = k; j <= n && tipo_di(j) != vuota; j += 4) {
      if (tipo_di(j) != riempimento_montagna) continue;
      spiegata[static_cast<size_t>(j)] = true;
      l.ultima = j;
    }
    piano.push_back(l);
  }
  std::reverse(coda.begin(), coda.end());
  piano.insert(piano.end(), coda.begin(), coda.end());
  piano.insert(piano.end(), normali.begin(), normali.end());

  std::vector<record_ricostruito> r = record_montagne(piano, n);
  for (int giro = 0; giro < 4; ++giro) {
    const modello m = griglia_montagne(r, c.size());
    if (m.numero_errore != 0) break;
    std::vector<tratto> rimedi;
    for (int64_t k = 0; k <= n; ++k) {
      const uint8_t voluto = c[static_cast<size_t>(k)].montagna;
      if (m.celle[static_cast<size_t>(k)].montagna == voluto) continue;
      if (!rimedi.empty() && rimedi.back().ultima == k - 1 && rimedi.back().tipo == voluto) {
        rimedi.back().ultima = k;
      } else {
        rimedi.push_back({std::min(k, ultima_prima), k, voluto, false});
      }
    }
    if (rimedi.empty()) break;
    piano.insert(piano.end(), rimedi.begin(), rimedi.end());
    r = record_montagne(piano, n);
  }
  if (r.size() > 80) {
    dubbi.push_back(formato("the mountain field needs %zu stretches, more than 80", r.size()));
  }
  return r;
}
