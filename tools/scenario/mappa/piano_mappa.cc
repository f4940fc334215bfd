#include "scenario/mappa/piano_mappa.h"

#include <algorithm>
#include <cmath>

std::optional<piano> piano::da(const profilo_linea& p, int64_t da, int64_t a, double larghezza,
                               double altezza_massima) {
  const int64_t limite = static_cast<int64_t>(p.limite);
  da = std::max<int64_t>(da, 0);
  a = std::min<int64_t>(a, limite);
  if (a < da) return std::nullopt;
  piano r;
  r.primo_metro_ = da;
  const auto n_punti = static_cast<size_t>(a - da + 1);
  auto presente = [&](size_t k) {
    const size_t m = static_cast<size_t>(da) + k;
    return p.tipi[0][m] != variante_vuota && p.tipi[1][m] != variante_vuota && std::isfinite(p.valori[0][m]) &&
           std::isfinite(p.valori[1][m]);
  };
  auto punto = [&](size_t k) {
    const size_t m = static_cast<size_t>(da) + k;
    return p2{p.valori[0][m], p.valori[1][m]};
  };
  // The first and the last point present, looked for from either end: the
  // part is turned along the line between them.
  size_t primo = 0;
  while (primo < n_punti && !presente(primo)) ++primo;
  if (primo == n_punti) return std::nullopt;
  size_t ultimo = n_punti - 1;
  while (!presente(ultimo)) --ultimo;
  const p2 pa = punto(primo);
  const p2 pb = punto(ultimo);
  double dx = pb.x - pa.x, dy = pb.y - pa.y;
  double d = std::hypot(dx, dy);
  if (!std::isfinite(d)) return std::nullopt;
  if (d < 1e-9) {
    dx = 0;  // a single point: keep the plan's own heading, along the second coordinate
    dy = 1;
    d = 1;
  }
  dx /= d;
  dy /= d;
  // One pass: which metres have a point, and each turned.
  r.presente_.assign(n_punti, false);
  r.punti_.assign(n_punti, {});
  bool con_vuoti = primo != 0 || ultimo + 1 != n_punti;
  double u_min = 0, u_max = 0, v_min = 0, v_max = 0;
  bool primo_visto = false;
  for (size_t k = primo; k <= ultimo; ++k) {
    if (!presente(k)) {
      con_vuoti = true;
      continue;
    }
    r.presente_[k] = true;
    const p2 q = punto(k);
    double ox = q.x - pa.x, oy = q.y - pa.y;
    double u = ox * dx + oy * dy;
    double v = -ox * dy + oy * dx;
    r.punti_[k] = {u, v};
    if (!primo_visto || u < u_min) u_min = u;
    if (!primo_visto || u > u_max) u_max = u;
    if (!primo_visto || v < v_min) v_min = v;
    if (!primo_visto || v > v_max) v_max = v;
    primo_visto = true;
  }
  double du = u_max - u_min, dv = v_max - v_min;
  if (!std::isfinite(du) || !std::isfinite(dv)) return std::nullopt;
  r.scala_ = larghezza / std::max(du, 1.0);
  if (dv * r.scala_ > altezza_massima) r.scala_ = altezza_massima / dv;
  if (!std::isfinite(r.scala_) || r.scala_ <= 0) return std::nullopt;
  r.altezza_ = dv * r.scala_;
  for (size_t k = primo; k <= ultimo; ++k) {
    if (!r.presente_[k]) continue;
    r.punti_[k] = {(r.punti_[k].x - u_min) * r.scala_, (v_max - r.punti_[k].y) * r.scala_};
  }
  // Every metre maps to the present point at or before it (or the first);
  // without a gap, to its own (no table: a long line's is megabytes).
  if (!con_vuoti) return r;
  r.a_metro_.assign(n_punti, primo);
  size_t ultimo_presente = primo;
  for (size_t k = 0; k < n_punti; ++k) {
    if (r.presente_[k]) ultimo_presente = k;
    r.a_metro_[k] = ultimo_presente;
  }
  return r;
}

p2 piano::a_metro(int64_t m) const {
  m = std::clamp<int64_t>(m - primo_metro_, 0, static_cast<int64_t>(punti_.size()) - 1);
  const auto k = static_cast<size_t>(m);
  return punti_[a_metro_.empty() ? k : a_metro_[k]];
}

namespace {

// hypot(dx, dy) < passo, with the same answer, but the square root and
// hypot's care taken only near the edge: the plan asks it of every metre.
// Away from the edge by far more than the rounding of either, the squares
// decide.
bool piu_vicino(double dx, double dy, double passo) {
  const double d2 = dx * dx + dy * dy, p2 = passo * passo;
  if (d2 < p2 * (1 - 1e-9)) return true;
  if (d2 > p2 * (1 + 1e-9)) return false;
  return std::hypot(dx, dy) < passo;
}

}  // namespace

std::vector<std::vector<p2>> piano::tratti(double passo) const {
  std::vector<std::vector<p2>> t;
  bool in_tratto = false;
  for (size_t m = 0; m < punti_.size(); ++m) {
    if (!presente_[m]) {
      in_tratto = false;
      continue;
    }
    p2 q = punti_[m];
    bool ultimo = m + 1 == punti_.size() || !presente_[m + 1];
    if (!in_tratto) {
      t.emplace_back();
      in_tratto = true;
    } else if (!ultimo && piu_vicino(q.x - t.back().back().x, q.y - t.back().back().y, passo)) {
      continue;
    }
    t.back().push_back(q);
  }
  return t;
}

double passo_tondo(double minimo) {
  if (!(minimo > 0) || !std::isfinite(minimo)) return 1;
  double decade = std::pow(10.0, std::floor(std::log10(minimo)));
  for (double f : {1.0, 2.0, 5.0}) {
    if (f * decade >= minimo) return f * decade;
  }
  return 10 * decade;
}
