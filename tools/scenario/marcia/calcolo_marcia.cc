#include "scenario/marcia/calcolo_marcia.h"

#include <algorithm>
#include <cmath>
#include <limits>

double accelerazione(const prestazioni& p, double v, double i) {
  const double forza_kn = v > 0 ? std::min(p.sforzo_max_kn, p.potenza_kw / v) : p.sforzo_max_kn;
  const double vk = v * 3.6;
  const auto& r = p.resistenza_n_per_t;
  const double resistenza = (r[0] + r[1] * vk + r[2] * vk * vk) / 1000.0;  // N/t to m/s²
  return std::min(p.accelerazione_max_ms2, forza_kn / p.massa_t) - resistenza - gravita * i / 1000.0;
}

moto corsa::moto_a(size_t i) const {
  const float v = velocita[i];
  if (v <= 0) return moto::fermo;
  const float dopo = i + 1 < velocita.size() ? velocita[i + 1] : 0.0f;
  if (dopo < v && i + 1 < velocita.size() && velocita[i + 1] >= frenata[i + 1] && frenata[i + 1] < soffitto[i + 1]) {
    return moto::frena;
  }
  if (dopo < v && i + 1 == velocita.size()) return moto::frena;
  if (v >= soffitto[i] * (1.0f - 1e-6f)) return moto::costante;
  return dopo >= v ? moto::accelera : moto::rallenta;
}

serie_metri<float> limiti_di_testa(const linea_marcia& l, const prestazioni& p, int64_t da, int64_t a) {
  const auto n = static_cast<size_t>(a - da + 1);
  serie_metri<float> lim(n, 0.0f);
  const auto celle = static_cast<int64_t>(l.limite_kmh.size());
  const auto vmax = static_cast<float>(p.velocita_max_kmh);
  // Cell by cell: before the line's start (a station of a kind without cells
  // may stand there) and past its grid there is no limit.
  for (int64_t x = std::max<int64_t>(da, 0); x <= a;) {
    const int64_t k = x / 50;
    if (k >= celle) break;
    const int64_t fine = std::min(a, k * 50 + 49);
    const float v = std::min(static_cast<float>(l.limite_kmh[static_cast<size_t>(k)]), vmax);
    std::fill(lim.begin() + (x - da), lim.begin() + (fine - da + 1), v);
    x = fine + 1;
  }
  for (const rallentamento_marcia& r : l.rallentamenti) {
    const int64_t x0 = std::max(r.inizio, da), x1 = std::min(r.fine - 1, a);
    for (int64_t x = x0; x <= x1; ++x) {
      float& v = lim[static_cast<size_t>(x - da)];
      v = std::min(v, static_cast<float>(r.velocita));
    }
  }
  return lim;
}

std::optional<std::string> calcola_corsa(const linea_marcia& l, const prestazioni& p, const tratta_marcia& t,
                                         corsa& c) {
  const auto coda = static_cast<int64_t>(std::ceil(p.lunghezza_m));
  // The tail's limits count from the line's start on.
  const int64_t base = std::min(t.inizio, std::max<int64_t>(0, t.inizio - coda));
  const serie_metri<float> lim = limiti_di_testa(l, p, base, t.fine);
  const auto n = static_cast<size_t>(t.fine - t.inizio + 1);
  c = corsa{};
  c.inizio = t.inizio;
  c.fermate = t.fermate;
  c.soffitto.resize(n);
  // The ceiling at the head is the lowest head limit over the train's length
  // behind it: a lower limit holds from its start, a higher one once the
  // tail has passed (a sliding minimum, over a queue of rising limits).
  {
    // The queue never holds more than the window's metres: a ring of them.
    size_t anello = 1;
    while (anello < std::min(static_cast<size_t>(coda) + 2, lim.size() + 1)) anello <<= 1;
    const size_t maschera = anello - 1;
    std::vector<uint32_t> coda_min(anello);
    size_t testa = 0, fondo = 0;  // counts; the ring holds testa..fondo-1
    const auto sposta = static_cast<size_t>(t.inizio - base);
    for (size_t j = 0; j < lim.size(); ++j) {
      const float v = lim[j];
      while (fondo > testa && lim[coda_min[(fondo - 1) & maschera]] >= v) --fondo;
      coda_min[fondo++ & maschera] = static_cast<uint32_t>(j);
      while (static_cast<int64_t>(coda_min[testa & maschera]) < static_cast<int64_t>(j) - coda) ++testa;
      if (j >= sposta) {
        const float s = lim[coda_min[testa & maschera]];
        if (s <= 0) {
          return "no speed limit at " + std::to_string(base + static_cast<int64_t>(j)) +
                 " m: the train cannot run there";
        }
        c.soffitto[j - sposta] = s / 3.6f;
      }
    }
  }

  // Braking curves, backwards: v² grows by 2·b per metre away from a stop
  // or a drop of the ceiling.
  c.frenata.resize(n);
  const double b2 = 2.0 * p.decelerazione_ms2;
  {
    size_t prossima = t.fermate.size();
    double v2 = 0;
    for (size_t k = n; k-- > 0;) {
      const int64_t x = t.inizio + static_cast<int64_t>(k);
      const float s = c.soffitto[k];
      bool ferma = k + 1 == n;
      while (prossima > 0 && t.fermate[prossima - 1] >= x) {
        if (t.fermate[prossima - 1] == x) ferma = true;
        --prossima;
      }
      const double s2 = static_cast<double>(s) * s;
      if (ferma) {
        v2 = 0;
        c.frenata[k] = 0;
      } else if (v2 + b2 >= s2) {
        v2 = s2;  // the ceiling itself, no root to take
        c.frenata[k] = s;
      } else {
        v2 += b2;
        c.frenata[k] = static_cast<float>(std::sqrt(v2));
      }
    }
  }

  // Traction, forwards, and the times. Where the speed and the gradient stay
  // as they were, so does the acceleration.
  c.velocita.resize(n);
  c.tempo.resize(n);
  double v2 = 0, v = 0, tempo = 0;
  double v_prima = -1, i_prima = 0, a_prima = 0;
  c.velocita[0] = 0;
  c.tempo[0] = 0;
  const auto celle = static_cast<int64_t>(l.pendenza.size());
  for (size_t k = 1; k < n; ++k) {
    const int64_t x = t.inizio + static_cast<int64_t>(k) - 1;
    const int64_t cella = x / 50;
    const double i = x >= 0 && cella < celle ? l.pendenza[static_cast<size_t>(cella)] : 0.0;
    if (v != v_prima || i != i_prima) {
      a_prima = accelerazione(p, v, i);
      v_prima = v;
      i_prima = i;
    }
    const double nuovo = v2 + 2.0 * a_prima;
    const float f = c.frenata[k], s = c.soffitto[k];
    const float limite = std::min(f, s);
    const double limite2 = static_cast<double>(limite) * limite;
    double w;
    if (nuovo >= limite2) {
      v2 = limite2;  // held by the ceiling or a braking curve
      w = limite;
    } else if (nuovo > 0 || f <= 0) {
      v2 = std::max(nuovo, 0.0);
      w = std::sqrt(v2);
    } else {
      return "the train cannot climb the gradient of " + std::to_string(static_cast<int64_t>(i)) + " per mille at " +
             std::to_string(x) + " m: its traction is less than the climb's pull";
    }
    const double media = (v + w) / 2;
    if (media > 0) tempo += 1.0 / media;
    v = w;
    c.velocita[k] = static_cast<float>(w);
    c.tempo[k] = tempo;
  }
  return std::nullopt;
}
