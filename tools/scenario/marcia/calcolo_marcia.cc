#include "scenario/marcia/calcolo_marcia.h"

#include <algorithm>
#include <cmath>
#include <deque>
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

std::vector<float> limiti_di_testa(const linea_marcia& l, const prestazioni& p, int64_t da, int64_t a) {
  const auto n = static_cast<size_t>(a - da + 1);
  std::vector<float> lim(n);
  const auto celle = static_cast<int64_t>(l.limite_kmh.size());
  const auto vmax = static_cast<float>(p.velocita_max_kmh);
  for (size_t i = 0; i < n; ++i) {
    // Before the line's start (a station of a kind without cells may stand
    // there) and past its grid there is no limit.
    const int64_t x = da + static_cast<int64_t>(i);
    const int64_t k = x / 50;
    const float v = x >= 0 && k < celle ? static_cast<float>(l.limite_kmh[static_cast<size_t>(k)]) : 0.0f;
    lim[i] = std::min(v, vmax);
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
  const std::vector<float> lim = limiti_di_testa(l, p, base, t.fine);
  const auto n = static_cast<size_t>(t.fine - t.inizio + 1);
  c = corsa{};
  c.inizio = t.inizio;
  c.fermate = t.fermate;
  c.soffitto.resize(n);
  // The ceiling at the head is the lowest head limit over the train's length
  // behind it: a lower limit holds from its start, a higher one once the
  // tail has passed (a sliding minimum).
  std::deque<int64_t> finestra;
  for (int64_t x = base; x <= t.fine; ++x) {
    const float v = lim[static_cast<size_t>(x - base)];
    while (!finestra.empty() && lim[static_cast<size_t>(finestra.back() - base)] >= v) finestra.pop_back();
    finestra.push_back(x);
    while (finestra.front() < x - coda) finestra.pop_front();
    if (x >= t.inizio) {
      const float s = lim[static_cast<size_t>(finestra.front() - base)];
      if (s <= 0) return "no speed limit at " + std::to_string(x) + " m: the train cannot run there";
      c.soffitto[static_cast<size_t>(x - t.inizio)] = s / 3.6f;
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
      const double s = c.soffitto[k];
      bool ferma = false;
      while (prossima > 0 && t.fermate[prossima - 1] >= x) {
        if (t.fermate[prossima - 1] == x) ferma = true;
        --prossima;
      }
      v2 = ferma ? 0.0 : std::min(v2 + b2, s * s);
      if (k + 1 == n) v2 = 0;
      c.frenata[k] = static_cast<float>(std::sqrt(v2));
    }
  }

  // Traction, forwards, and the times.
  c.velocita.resize(n);
  c.tempo.resize(n);
  double v2 = 0, v = 0, tempo = 0;
  c.velocita[0] = 0;
  c.tempo[0] = 0;
  const auto celle = static_cast<int64_t>(l.pendenza.size());
  for (size_t k = 1; k < n; ++k) {
    const int64_t x = t.inizio + static_cast<int64_t>(k) - 1;
    const int64_t cella = x / 50;
    const double i = x >= 0 && cella < celle ? l.pendenza[static_cast<size_t>(cella)] : 0.0;
    double nuovo = v2 + 2.0 * accelerazione(p, v, i);
    const double f = c.frenata[k], s = c.soffitto[k];
    nuovo = std::min({nuovo, f * f, s * s});
    if (nuovo <= 0 && f > 0) {
      return "the train cannot climb the gradient of " + std::to_string(static_cast<int64_t>(i)) + " per mille at " +
             std::to_string(x) + " m: its traction is less than the climb's pull";
    }
    nuovo = std::max(nuovo, 0.0);
    const double w = std::sqrt(nuovo);
    const double media = (v + w) / 2;
    if (media > 0) tempo += 1.0 / media;
    v2 = nuovo;
    v = w;
    c.velocita[k] = static_cast<float>(w);
    c.tempo[k] = tempo;
  }
  return std::nullopt;
}
