#include "scenario/marcia/calcolo_marcia.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "scenario/marcia/avanti_marcia.h"

double accelerazione(const prestazioni& p, double v, double i) {
  const double forza_kn = v > 0 ? std::min(p.sforzo_max_kn, p.potenza_kw / v) : p.sforzo_max_kn;
  const double vk = v * 3.6;
  const auto& r = p.resistenza_n_per_t;
  const double resistenza = (r[0] + r[1] * vk + r[2] * vk * vk) / 1000.0;  // N/t to m/s²
  return std::min(p.accelerazione_max_ms2, forza_kn / p.massa_t) - resistenza - gravita * i / 1000.0;
}

std::vector<tratto_limite> limiti_di_testa(const linea_marcia& l, const prestazioni& p, int64_t da, int64_t a) {
  const auto celle = static_cast<int64_t>(l.limite_kmh.size());
  const auto vmax = static_cast<float>(p.velocita_max_kmh);
  // Before the line's start (a station of a kind without cells may stand
  // there) and past its grid there is no limit.
  auto della_cella = [&](int64_t x) {
    const int64_t k = x / 50;
    return x < 0 || k >= celle ? 0.0f : std::min(static_cast<float>(l.limite_kmh[static_cast<size_t>(k)]), vmax);
  };
  // Where the limit may change: where a cell's differs from the one before,
  // the line's start and the grid's end, and where a slowdown starts or ends.
  std::vector<int64_t> tagli{da};
  float prima = della_cella(da);
  for (int64_t x = da < 0 ? 0 : (da / 50 + 1) * 50; x <= a && x <= celle * 50; x += 50) {
    const float v = della_cella(x);
    if (v != prima) tagli.push_back(x);
    prima = v;
  }
  const auto cellulari = tagli.size();
  for (const rallentamento_marcia& r : l.rallentamenti) {
    if (r.inizio > da && r.inizio <= a) tagli.push_back(r.inizio);
    if (r.fine > da && r.fine <= a) tagli.push_back(r.fine);
  }
  std::sort(tagli.begin() + static_cast<std::ptrdiff_t>(cellulari), tagli.end());
  std::inplace_merge(tagli.begin(), tagli.begin() + static_cast<std::ptrdiff_t>(cellulari), tagli.end());
  tagli.erase(std::unique(tagli.begin(), tagli.end()), tagli.end());

  std::vector<tratto_limite> t(tagli.size());
  for (size_t k = 0; k < tagli.size(); ++k) t[k] = {tagli[k], della_cella(tagli[k])};
  for (const rallentamento_marcia& r : l.rallentamenti) {
    const int64_t x0 = std::max(r.inizio, da), x1 = std::min(r.fine - 1, a);
    if (x0 > x1) continue;
    // The run holding x0, then every run starting up to x1.
    auto k = static_cast<size_t>(std::upper_bound(tagli.begin(), tagli.end(), x0) - tagli.begin() - 1);
    for (; k < t.size() && t[k].inizio <= x1; ++k) t[k].kmh = std::min(t[k].kmh, static_cast<float>(r.velocita));
  }
  return t;
}

namespace {

// The ceiling of the head from the head's limits: at h, the lowest limit
// from h − coda to h (from `da` on, where the limits start). It can change
// only where a limit starts, or coda + 1 metres past where one ends: a
// sliding minimum over a queue of rising limits, taken at those places.
std::vector<tratto_limite> soffitto_in_tratti(const std::vector<tratto_limite>& lim, int64_t coda, int64_t da,
                                              int64_t a) {
  // Both lists come out ascending: merged, not sorted.
  std::vector<int64_t> inizi{da}, uscite;
  inizi.reserve(lim.size() + 1);
  uscite.reserve(lim.size());
  for (size_t k = 0; k < lim.size(); ++k) {
    if (lim[k].inizio > da && lim[k].inizio <= a) inizi.push_back(lim[k].inizio);
    // The limit ending at the next one's start − 1 leaves the window coda + 1 metres on.
    if (k + 1 < lim.size() && lim[k + 1].inizio + coda > da && lim[k + 1].inizio + coda <= a) {
      uscite.push_back(lim[k + 1].inizio + coda);
    }
  }
  std::vector<int64_t> punti(inizi.size() + uscite.size());
  std::merge(inizi.begin(), inizi.end(), uscite.begin(), uscite.end(), punti.begin());
  punti.erase(std::unique(punti.begin(), punti.end()), punti.end());

  std::vector<tratto_limite> s;
  std::vector<size_t> coda_min(lim.size());
  size_t testa = 0, fondo = 0, entrato = 0;
  for (const int64_t h : punti) {
    while (entrato < lim.size() && lim[entrato].inizio <= h) {
      while (fondo > testa && lim[coda_min[fondo - 1]].kmh >= lim[entrato].kmh) --fondo;
      coda_min[fondo++] = entrato++;
    }
    // A limit leaves once its last metre is before h − coda.
    while (coda_min[testa] + 1 < entrato && lim[coda_min[testa] + 1].inizio - 1 < h - coda) ++testa;
    const float v = lim[coda_min[testa]].kmh;
    if (s.empty() || s.back().kmh != v) s.push_back({h, v});
  }
  return s;
}

}  // namespace

std::optional<std::string> calcola_corsa(const linea_marcia& l, const prestazioni& p, const tratta_marcia& t,
                                         corsa& c) {
  const auto coda = static_cast<int64_t>(std::ceil(p.lunghezza_m));
  // The tail's limits count from the line's start on.
  const int64_t base = std::min(t.inizio, std::max<int64_t>(0, t.inizio - coda));
  const std::vector<tratto_limite> soffitto =
      soffitto_in_tratti(limiti_di_testa(l, p, base, t.fine), coda, t.inizio, t.fine);
  const auto n = static_cast<size_t>(t.fine - t.inizio + 1);
  c = corsa{};
  c.inizio = t.inizio;
  c.fermate = t.fermate;
  c.soffitto.resize(n);
  // The ceiling's runs, as indices of the arrays: run r holds from inizi[r]
  // up to inizi[r + 1].
  std::vector<size_t> inizi(soffitto.size() + 1, n);
  for (size_t r = 0; r < soffitto.size(); ++r) {
    const tratto_limite& x = soffitto[r];
    if (x.kmh <= 0) return "no speed limit at " + std::to_string(x.inizio) + " m: the train cannot run there";
    inizi[r] = c.indice(x.inizio);
  }
  for (size_t r = 0; r < soffitto.size(); ++r) {
    std::fill(c.soffitto.begin() + static_cast<std::ptrdiff_t>(inizi[r]),
              c.soffitto.begin() + static_cast<std::ptrdiff_t>(inizi[r + 1]), soffitto[r].kmh / 3.6f);
  }

  // Braking curves, backwards: v² grows by 2·b per metre away from a stop
  // or a drop of the ceiling. Once the curve has met the ceiling it stays on
  // it to the run's start or the stop before: that stretch is filled whole.
  c.frenata.resize(n);
  const double b2 = 2.0 * p.decelerazione_ms2;
  {
    size_t prossima = t.fermate.size();
    size_t tratto = soffitto.size();  // the ceiling's run holding k is tratto − 1
    double v2 = 0;
    for (size_t k = n; k-- > 0;) {
      const int64_t x = t.inizio + static_cast<int64_t>(k);
      while (tratto > 0 && inizi[tratto - 1] > k) --tratto;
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
        if (b2 >= 0) {
          // s² + b2 ≥ s² again at every metre down to the run's start or the stop after the one before.
          size_t giu = inizi[tratto - 1];
          if (prossima > 0 && t.fermate[prossima - 1] >= t.inizio) giu = std::max(giu, c.indice(t.fermate[prossima - 1]) + 1);
          if (giu < k) {
            std::fill(c.frenata.begin() + static_cast<std::ptrdiff_t>(giu), c.frenata.begin() + static_cast<std::ptrdiff_t>(k), s);
            k = giu;
          }
        }
      } else {
        v2 += b2;
        c.frenata[k] = static_cast<float>(std::sqrt(v2));
      }
    }
  }

  // Traction, forwards, and the times.
  return integra_in_avanti(l, p, t, c);
}
