/*
 * Checks the train text's times and positions once the line model is known. It walks every record
 * of the train text in order. It warns about a clock or station time whose parts no clock shows,
 * and about a station, signal or slowdown placed past the line's end. It also warns about a stop
 * given without a time. The stations that have a time are kept, sorted by position, and then
 * compared pairwise, so that a station reached later along the line but timed earlier than the one
 * before it gets a warning.
 */
#include "scenario/compilazione/analisi_avvisi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "scenario/compilazione/avvisi_danni.h"

namespace {

// --- Timetable and positions ----------------------------------------------

struct stazione_oraria {
  // Index of the station's record, used to place the warning on it.
  int32_t record;
  int64_t posizione;
  int64_t orario;  // seconds
  int64_t sosta;
};

// Seconds as H:MM, or H:MM:SS when seconds remain. For example, 3725 gives "1:02:05" and 3600
// gives "1:00". Hours are not wrapped at 24.
std::string ora(int64_t secondi) {
  char b[32];
  const int64_t h = secondi / 3600, m = secondi / 60 % 60, s = secondi % 60;
  if (s != 0) {
    std::snprintf(b, sizeof b, "%lld:%02lld:%02lld", static_cast<long long>(h), static_cast<long long>(m),
                  static_cast<long long>(s));
  } else {
    std::snprintf(b, sizeof b, "%lld:%02lld", static_cast<long long>(h), static_cast<long long>(m));
  }
  return b;
}

// Hours, minutes and seconds that a clock does not show; the warning names
// the first of them. True when it warned.
bool ora_fuori_campo(analisi_avvisi& a, int32_t r, int n_ore, const char* che) {
  // The three values follow one another from n_ore. If any of them is not a number, nothing is
  // warned.
  const auto h = a.numero(r, n_ore), m = a.numero(r, n_ore + 1), s = a.numero(r, n_ore + 2);
  if (!h || !m || !s) return false;
  const int64_t tot = (*h * 60 + *m) * 60 + *s;
  argomenti v;
  int n = n_ore;
  // Minutes are checked before seconds and hours, so 25:75:00 names the minutes. Its total,
  // (25*60+75)*60 = 94500, is shown as seconds only.
  if (*m < 0 || *m >= 60) {
    v = {{"parte", "minuti"}, {"valore", std::to_string(*m)}};
    n = n_ore + 1;
  } else if (*s < 0 || *s >= 60) {
    v = {{"parte", "secondi"}, {"valore", std::to_string(*s)}};
    n = n_ore + 2;
  } else if (*h < 0 || *h >= 24) {
    v = {{"parte", "ore"}, {"valore", std::to_string(*h)}};
  } else {
    return false;
  }
  v.push_back({"che", che});
  v.push_back({"secondi", std::to_string(tot)});
  // The time as read is given only when it falls within one day. For example, 0:75:00 makes 4500,
  // shown as "1:15".
  if (tot >= 0 && tot < 86400) v.push_back({"letta", ora(tot)});
  a.avvisa_valore(avviso_ora_fuori_campo, r, n, std::move(v));
  return true;
}

}  // namespace

void avvisi_degli_orari(analisi_avvisi& a) {
  // A length of 0 or less turns off the past-the-line check below.
  const int64_t lunghezza = a.m.punti[84].fine;
  std::vector<stazione_oraria> stazioni;
  for (int32_t r = 0; r < static_cast<int32_t>(a.d.record.size()); ++r) {
    const record_letto& x = a.record(r);
    // Only records whose key lies in the train text are checked.
    if (x.chiave.luogo.testo != testo_treno) continue;
    if (di_genere(x, "orologio")) ora_fuori_campo(a, r, 0, "orologio");
    // The record the compile stopped at with an error is left out of the position check.
    const bool fermato_qui = a.d.errore.campo.record == r;
    if ((di_genere(x, "stazione") || di_genere(x, "segnale") || di_genere(x, "rallentamento")) && !fermato_qui) {
      const auto p = a.numero(r, valore::posizione);
      if (p && *p > lunghezza && lunghezza > 0) {
        a.avvisa_valore(avviso_oltre_la_linea, r, valore::posizione,
                        {{"genere", x.generi[0]}, {"lunghezza", std::to_string(lunghezza)}});
      }
    }
    // Records that are not stations, or that hold too few values to reach the seconds, take no
    // part in the timing.
    if (!di_genere(x, "stazione") || x.valori.size() <= static_cast<size_t>(valore::secondi)) continue;
    // A time already warned about is left out of the comparisons along the line.
    if (ora_fuori_campo(a, r, valore::ore, "orario")) continue;
    const auto p = a.numero(r, 0), sosta = a.numero(r, valore::sosta), h = a.numero(r, valore::ore),
               m = a.numero(r, valore::minuti), s = a.numero(r, valore::secondi);
    if (!p || !sosta || !h || !m || !s) continue;
    const int64_t orario = (*h * 60 + *m) * 60 + *s;
    // A time of 0:00:00 means no time was given. Such a station is left out of the ordering, and a
    // stop given with it is warned about.
    if (*h == 0 && *m == 0 && *s == 0) {
      if (*sosta > 0) {
        a.avvisa_valore(avviso_sosta_senza_orario, r, valore::sosta, {});
      }
      continue;
    }
    stazioni.push_back({r, *p, orario, *sosta});
  }
  // A stable sort keeps stations at equal positions in the order they were read, so their
  // comparison follows the text.
  std::stable_sort(stazioni.begin(), stazioni.end(),
                   [](const stazione_oraria& x, const stazione_oraria& y) { return x.posizione < y.posizione; });
  for (size_t i = 1; i < stazioni.size(); ++i) {
    const stazione_oraria& prima = stazioni[i - 1];
    const stazione_oraria& dopo = stazioni[i];
    // Only a strictly earlier time warns. For example, a station at 5000 m timed 8:10 after one at
    // 3000 m timed 8:15 warns "8:10" against "8:15".
    if (dopo.orario < prima.orario) {
      a.avvisa_valore(avviso_orario_indietro, dopo.record, valore::ore,
                      {{"ora", ora(dopo.orario)}, {"ora_prima", ora(prima.orario)}, {"dove", a.dove(prima.record)}});
    }
  }
}
