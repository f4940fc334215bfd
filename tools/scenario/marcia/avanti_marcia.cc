#include "scenario/marcia/avanti_marcia.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

double somma_ripetuta(double* somme, size_t volte, double t, double passo) {
  // While the sums stay below the next power of two, every one is a
  // multiple of the same spacing u, so each addition adds passo rounded to
  // a multiple of u: one and the same step d, unless passo lies exactly
  // halfway between two multiples (then the rounding to even depends on the
  // sum). So the q-th sum is t + q·d, exact, worked out on its own.
  size_t q = 0;
  while (q < volte) {
    const auto bit = std::bit_cast<uint64_t>(t);
    const auto esponente = static_cast<int64_t>(bit >> 52);  // with the sign bit when t < 0
    // A handful of additions, or a sum not a positive normal number far
    // from 0, are made one by one.
    if (volte - q >= 8 && esponente > 53 && esponente < 0x7fe && passo > 0) {
      const double alto = std::bit_cast<double>(static_cast<uint64_t>(esponente + 1) << 52);
      const double u = std::bit_cast<double>(static_cast<uint64_t>(esponente - 52) << 52);
      const double t1 = t + passo;
      if (passo >= u && t1 < alto) {
        const double d = t1 - t;  // exact: both in one binade
        const double scarto = passo - d;  // exact: passo and d are within u/2, and d ≥ u
        if (std::abs(scarto) != 0.5 * u) {
          // Steps while a sum stays below alto: each addition's exact
          // result is then within u/2 of a multiple of u below alto.
          auto n = static_cast<size_t>((alto - t) / d);
          while (n > 0 && t + static_cast<double>(n) * d >= alto) --n;
          while (t + static_cast<double>(n + 1) * d < alto) ++n;
          // A count of 32 bits, so that the loop converts it packed.
          n = std::min({n, volte - q, size_t{1} << 30});
          const auto m = static_cast<int32_t>(n);
          double* uscita = somme + q;
          for (int32_t j = 0; j < m; ++j) uscita[j] = t + static_cast<double>(j + 1) * d;
          if (n > 0) {
            t += static_cast<double>(n) * d;
            q += n;
            continue;
          }
        }
      }
    }
    t += passo;
    somme[q++] = t;
  }
  return t;
}

namespace {

// The acceleration of the traction with what does not change along the run
// worked out once: the same operations on the same figures as
// accelerazione(), so the same results to the bit.
struct trazione {
  const prestazioni& p;
  double sforzo_su_massa;
  bool mai_negativa;  // min(accelerazione_max, F/m) is never below 0
  // Below this speed F/m is above accelerazione_max by far more than any
  // rounding, so the min is accelerazione_max without a division (0: never).
  double v_piena = 0;

  explicit trazione(const prestazioni& q)
      : p(q),
        sforzo_su_massa(q.sforzo_max_kn / q.massa_t),
        mai_negativa(q.accelerazione_max_ms2 >= 0 && q.sforzo_max_kn >= 0 && q.potenza_kw >= 0 && q.massa_t > 0) {
    const double a = q.accelerazione_max_ms2;
    if (a > 0 && q.massa_t > 0 && q.potenza_kw > 0 && sforzo_su_massa > a * (1 + 1e-9)) {
      v_piena = q.potenza_kw / (q.massa_t * a) * (1 - 1e-9);
    }
  }

  double resistenza(double v) const {
    const double vk = v * 3.6;
    const auto& r = p.resistenza_n_per_t;
    return r[0] + r[1] * vk + r[2] * vk * vk;  // N/t
  }

  // spinta is g·i/1000.
  double accelerazione(double v, double spinta) const {
    if (v < v_piena) return p.accelerazione_max_ms2 - resistenza(v) / 1000.0 - spinta;
    double su_massa = sforzo_su_massa;
    if (v > 0) {
      const double f = p.potenza_kw / v;
      if (f < p.sforzo_max_kn) su_massa = f / p.massa_t;
    }
    return std::min(p.accelerazione_max_ms2, su_massa) - resistenza(v) / 1000.0 - spinta;
  }

  // Whether v2 + 2·a(v) is sure to reach limite2, by a bound of a without a
  // division (the traction adds nothing, the resistance and the gradient
  // pull back), with a margin far above any rounding: where it is not sure,
  // the acceleration is worked out.
  bool tiene_sicuramente(double v, double v2, double spinta, double limite2) const {
    if (!mai_negativa) return false;
    const double minima = -resistenza(v) * 0.001 - spinta;
    const double scarto = v2 + 2.0 * minima - limite2;
    return scarto > 1e-9 * (v2 + limite2 + std::abs(minima) + 1.0);
  }
};

// How many stretches are integrated side by side: each metre's speed waits
// for the one before (a division, another, a square root), so the processor
// works on one stretch while another waits.
constexpr size_t corsie_insieme = 4;

// A stretch of the run integrated forwards, from the metre after a stop to
// the next stop. It starts standing, so it does not depend on the others.
struct corsia {
  size_t k = 0, fine = 0;  // the next metre to work out, and the stretch's last
  double v2 = 0, v = 0;
  double v_a = -1, i_a = 0, a = 0;  // a is the acceleration at v_a on i_a
  int64_t cella_letta = std::numeric_limits<int64_t>::min();
  int64_t ultima_cella = -1;  // the last cell of the gradient read, on the grid
  double i = 0, spinta = 0;
  bool errore = false;  // the train cannot climb the gradient i at metre k
};

struct contesto_avanti {
  const linea_marcia& l;
  trazione tr;
  int64_t inizio, celle;
  corsa& c;
};

// Works out metre z.k: its speed into c.velocita, and its step of time into
// c.tempo (0 where the train stands). A metre that leaves the state as it
// found it (the speed held) is repeated as it is, with the same step of
// time, for as long as the braking speed, the ceiling and the gradient do
// not change: c.tempo holds at the first of those metres minus their count
// (a step of time is never negative). The acceleration is worked out again
// only where the speed or the gradient changed. Returns whether the stretch
// has metres left.
bool avanza(const contesto_avanti& ctx, corsia& z) {
  corsa& c = ctx.c;
  const size_t k = z.k;
  const int64_t x = ctx.inizio + static_cast<int64_t>(k) - 1;
  const int64_t cella = x / 50;
  const bool in_griglia = x >= 0 && cella < ctx.celle;
  const int64_t chiave = in_griglia ? cella : -1;
  if (chiave != z.cella_letta) {
    z.cella_letta = chiave;
    z.i = in_griglia ? ctx.l.pendenza[static_cast<size_t>(cella)] : 0.0;
    z.spinta = gravita * z.i / 1000.0;
    if (in_griglia && cella > z.ultima_cella) {
      z.ultima_cella = cella;
      const auto& pendenza = ctx.l.pendenza;
      while (z.ultima_cella + 1 < ctx.celle &&
             pendenza[static_cast<size_t>(z.ultima_cella + 1)] == pendenza[static_cast<size_t>(cella)]) {
        ++z.ultima_cella;
      }
    }
  }
  const double v2_0 = z.v2, v_0 = z.v;
  const float f = c.frenata[k], s = c.soffitto[k];
  const float limite = std::min(f, s);
  const double limite2 = static_cast<double>(limite) * limite;
  double w;
  if (limite2 < z.v2 && ctx.tr.tiene_sicuramente(z.v, z.v2, z.spinta, limite2)) {
    z.v2 = limite2;  // braking: the traction cannot reach above the curve
    w = limite;
  } else {
    if (z.v != z.v_a || z.i != z.i_a) {
      z.a = ctx.tr.accelerazione(z.v, z.spinta);
      z.v_a = z.v;
      z.i_a = z.i;
    }
    const double nuovo = z.v2 + 2.0 * z.a;
    if (nuovo >= limite2) {
      z.v2 = limite2;  // held by the ceiling or a braking curve
      w = limite;
    } else if (nuovo > 0 || f <= 0) {
      z.v2 = std::max(nuovo, 0.0);
      w = std::sqrt(z.v2);
    } else {
      z.errore = true;
      return false;
    }
  }
  const double media = (z.v + w) / 2;
  const double passo = media > 0 ? 1.0 / media : 0.0;
  z.v = w;
  const auto wf = static_cast<float>(w);
  c.velocita[k] = wf;
  c.tempo[k] = passo;
  z.k = k + 1;
  if (z.v2 == v2_0 && z.v == v_0 && media > 0) {
    // The same state, the same gradient to the last cell of that gradient
    // (everywhere off the grid): the same metre again.
    size_t fine = z.fine;
    if (in_griglia) {
      fine = std::min(fine, static_cast<size_t>(z.ultima_cella * 50 + 50 - ctx.inizio));
    } else if (x < 0) {
      fine = std::min(fine, static_cast<size_t>(-ctx.inizio));
    }
    size_t j = k + 1;
    const float* fr = c.frenata.data();
    const float* so = c.soffitto.data();
    // Eight metres at a time while all eight are the same, then one by one.
    // Sixteen metres at a time while all are the same, compared by their
    // bits (neither array holds −0 or NaN), then one by one.
    const auto fb = std::bit_cast<uint32_t>(f), sb = std::bit_cast<uint32_t>(s);
    for (; j + 16 <= fine + 1; j += 16) {
      uint32_t diversi = 0;
      for (size_t q = 0; q < 16; ++q) {
        diversi |= (std::bit_cast<uint32_t>(fr[j + q]) ^ fb) | (std::bit_cast<uint32_t>(so[j + q]) ^ sb);
      }
      if (diversi != 0) break;
    }
    while (j <= fine && fr[j] == f && so[j] == s) ++j;
    if (j > k + 1) {
      std::fill(c.velocita.begin() + static_cast<std::ptrdiff_t>(k + 1),
                c.velocita.begin() + static_cast<std::ptrdiff_t>(j), wf);
      c.tempo[k + 1] = -static_cast<double>(j - k - 1);
      z.k = j;
    }
  }
  return z.k <= z.fine;
}

// Turns the steps of time in `tempo` (from metre 1 on, a held stretch
// marked at its first metre) into the running time at every metre: the
// steps added one after another in the run's order, as the model
// integrates them.
void tempi_dai_passi(serie_metri<double>& tempo) {
  double t = 0, passo = 0;
  for (size_t k = 1; k < tempo.size();) {
    const double x = tempo[k];
    if (x < 0) {
      const auto volte = std::min(static_cast<size_t>(-x), tempo.size() - k);
      t = somma_ripetuta(tempo.data() + k, volte, t, passo);
      k += volte;
    } else {
      passo = x;
      tempo[k++] = t += x;
    }
  }
}

}  // namespace

std::optional<std::string> integra_in_avanti(const linea_marcia& l, const prestazioni& p, const tratta_marcia& t,
                                             corsa& c) {
  const size_t n = c.soffitto.size();
  c.velocita.resize(n);
  c.tempo.resize(n);
  c.velocita[0] = 0;
  c.tempo[0] = 0;
  // The stretches from one stop to the next, each with its last metre the
  // stop, where the train stands again whatever its speed before.
  std::vector<size_t> ultimi;
  for (const int64_t f : t.fermate) {
    if (f > t.inizio && f <= t.fine && (ultimi.empty() || c.indice(f) > ultimi.back())) ultimi.push_back(c.indice(f));
  }
  if (ultimi.empty() || ultimi.back() != n - 1) ultimi.push_back(n - 1);
  const contesto_avanti ctx{l, trazione(p), t.inizio, static_cast<int64_t>(l.pendenza.size()), c};
  std::optional<corsia> errata;  // the stretch that failed first along the run
  corsia corsie[corsie_insieme];
  size_t attive = 0, prossimo = 0;
  auto nuova = [&](size_t r) {
    corsia z;
    z.k = r == 0 ? 1 : ultimi[r - 1] + 1;
    z.fine = ultimi[r];
    return z;
  };
  while (attive < corsie_insieme && prossimo < ultimi.size()) corsie[attive++] = nuova(prossimo++);
  while (attive > 0) {
    for (size_t q = 0; q < attive;) {
      corsia& z = corsie[q];
      if (avanza(ctx, z)) {
        ++q;
        continue;
      }
      if (z.errore && (!errata || z.k < errata->k)) errata = z;
      if (prossimo < ultimi.size()) {
        z = nuova(prossimo++);
      } else {
        z = corsie[--attive];
      }
    }
  }
  if (errata) {
    const int64_t x = t.inizio + static_cast<int64_t>(errata->k) - 1;
    return "the train cannot climb the gradient of " + std::to_string(static_cast<int64_t>(errata->i)) +
           " per mille at " + std::to_string(x) + " m: its traction is less than the climb's pull";
  }
  tempi_dai_passi(c.tempo);
  return std::nullopt;
}
