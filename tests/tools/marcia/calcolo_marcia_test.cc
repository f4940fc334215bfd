// The running of the train on small lines made by hand: the closed form of a
// run between two stops, the tail rule of a rising limit, a climb the
// traction cannot hold, and a stop on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "scenario/marcia/avanti_marcia.h"
#include "scenario/marcia/calcolo_marcia.h"
#include "scenario/marcia/orario_marcia.h"

namespace {

// A level line of `metri` metres with one limit everywhere.
linea_marcia linea_piana(int64_t metri, int32_t limite_kmh) {
  linea_marcia l;
  l.lunghezza = metri;
  const auto celle = static_cast<size_t>(metri / 50 + 2);
  l.limite_kmh.assign(celle, limite_kmh);
  l.pendenza.assign(celle, 0);
  return l;
}

void metti_limite(linea_marcia& l, int64_t da, int32_t kmh) {
  for (auto k = static_cast<size_t>(da / 50); k < l.limite_kmh.size(); ++k) l.limite_kmh[k] = kmh;
}

stazione_marcia stazione(int64_t posizione, int64_t sosta, std::optional<int64_t> orario = std::nullopt) {
  stazione_marcia s;
  s.posizione = posizione;
  s.sosta = sosta;
  s.orario = orario;
  s.nome = std::to_string(posizione) + " m";
  return s;
}

// A train that only the acceleration and the braking hold back.
prestazioni ideale(double a, double b, double vmax_kmh) {
  prestazioni p;
  p.massa_t = 100;
  p.lunghezza_m = 0;
  p.velocita_max_kmh = vmax_kmh;
  p.accelerazione_max_ms2 = a;
  p.sforzo_max_kn = 1e9;
  p.potenza_kw = 1e12;
  p.resistenza_n_per_t = {0, 0, 0};
  p.decelerazione_ms2 = b;
  return p;
}

TEST(CalcoloMarcia, ARunBetweenTwoStopsAgreesWithTheClosedForm) {
  struct caso {
    int64_t metri;
    double v_kmh, a, b;
  };
  const caso casi[] = {
      {5000, 100, 1.0, 0.5}, {2000, 60, 0.5, 0.8}, {20000, 160, 0.8, 0.6},
      {1234, 36, 1.2, 1.2},  {60000, 137, 0.3, 0.4}, {800, 50, 2.0, 0.25},
  };
  for (const caso& c : casi) {
    const double v = c.v_kmh / 3.6;
    ASSERT_LT(v * v / (2 * c.a) + v * v / (2 * c.b), static_cast<double>(c.metri)) << "the limit must be reached";
    const linea_marcia l = linea_piana(c.metri, 300);
    corsa r;
    ASSERT_FALSE(calcola_corsa(l, ideale(c.a, c.b, c.v_kmh), {0, c.metri, {0, c.metri}}, r));
    const double atteso = static_cast<double>(c.metri) / v + v / (2 * c.a) + v / (2 * c.b);
    EXPECT_NEAR(r.tempo.back(), atteso, 0.5) << c.metri << " m at " << c.v_kmh << " km/h";
    EXPECT_EQ(r.velocita.front(), 0.0f);
    EXPECT_EQ(r.velocita.back(), 0.0f);
  }
}

TEST(CalcoloMarcia, AHigherLimitHoldsOnceTheTailHasPassedALowerOneAtOnce) {
  // 40 km/h up to 1000 m, 100 km/h after; a train of 200 m.
  linea_marcia l = linea_piana(6000, 40);
  metti_limite(l, 1000, 100);
  metti_limite(l, 4000, 60);
  prestazioni p = ideale(1.0, 0.5, 200);
  p.lunghezza_m = 200;
  corsa r;
  ASSERT_FALSE(calcola_corsa(l, p, {0, 6000, {0, 6000}}, r));
  const float lento = 40 / 3.6f, veloce = 100 / 3.6f, medio = 60 / 3.6f;
  // The rise: the head is at 1199 m while the tail is still before 1000 m.
  EXPECT_FLOAT_EQ(r.soffitto[999], lento);
  EXPECT_FLOAT_EQ(r.soffitto[1199], lento);
  EXPECT_FLOAT_EQ(r.soffitto[1200], veloce);
  EXPECT_LE(r.velocita[1199], lento);
  EXPECT_GT(r.velocita[1300], lento);
  // The drop holds for the head from where it starts, braked to beforehand.
  EXPECT_FLOAT_EQ(r.soffitto[3999], veloce);
  EXPECT_FLOAT_EQ(r.soffitto[4000], medio);
  EXPECT_LE(r.velocita[4000], medio);
  EXPECT_EQ(r.moto_a(3990), moto::frena);
  // By hand: 1200 m at 40 km/h less its start, then up to 100 km/h at 1 m/s².
  const double da_40_a_100 = (veloce - lento) / 1.0;
  const double metri_salita = (veloce * veloce - lento * lento) / 2.0;
  const double t_1200 = 1200 / lento + lento / 2.0;
  EXPECT_NEAR(r.tempo[1200], t_1200, 0.1);
  const auto dopo = static_cast<size_t>(1200 + std::ceil(metri_salita));
  EXPECT_NEAR(r.tempo[dopo], t_1200 + da_40_a_100 + (static_cast<double>(dopo) - 1200 - metri_salita) / veloce, 0.1);
}

TEST(CalcoloMarcia, OnAClimbTheTractionCannotHoldTheSpeedFallsToWhereItBalances) {
  linea_marcia l = linea_piana(14000, 100);
  for (size_t k = 2000 / 50; k < 12000 / 50; ++k) l.pendenza[k] = 30;
  prestazioni p = ideale(1.0, 0.5, 200);
  p.sforzo_max_kn = 100;
  p.potenza_kw = 600;  // 6/v m/s² on 100 t: balances 30 per mille at 20.4 m/s
  corsa r;
  ASSERT_FALSE(calcola_corsa(l, p, {0, 14000, {0, 14000}}, r));
  const double equilibrio = 600.0 / 100.0 / (gravita * 30 / 1000) * 3.6;
  EXPECT_NEAR(r.velocita[1999] * 3.6, 100, 0.01);
  EXPECT_NEAR(r.velocita[11999] * 3.6, equilibrio, 0.5);
  EXPECT_LT(r.velocita[11999], r.soffitto[11999]);
  EXPECT_EQ(r.moto_a(2500), moto::rallenta);
  EXPECT_EQ(r.moto_a(12100), moto::accelera);

  // Steeper than the largest effort can pull: the run stops there.
  for (size_t k = 2000 / 50; k < 12000 / 50; ++k) l.pendenza[k] = 120;
  const auto perche = calcola_corsa(l, p, {0, 14000, {0, 14000}}, r);
  ASSERT_TRUE(perche);
  EXPECT_NE(perche->find("cannot climb the gradient of 120 per mille"), std::string::npos) << *perche;
}

TEST(CalcoloMarcia, TheTrainStandsAtAStopAndPassesAStationWithoutOne) {
  linea_marcia l = linea_piana(12000, 100);
  l.stazioni = {stazione(0, 0, 12 * 3600), stazione(3000, 0), stazione(5000, 30), stazione(10000, 0, 12 * 3600 + 600)};
  prestazioni_lette d;
  d.p = ideale(1.0, 0.5, 300);
  orario_marcia o;
  ASSERT_FALSE(calcola_orario(l, d, o));
  ASSERT_EQ(o.stazioni.size(), 4u);
  const double v = 100 / 3.6;
  const double tratto = 5000 / v + v / 2.0 + v / 1.0;  // one leg of 5000 m
  EXPECT_FALSE(o.stazioni[1].ferma);
  EXPECT_GT(o.c.velocita[o.c.indice(3000)], 0.0f);
  EXPECT_TRUE(o.stazioni[2].ferma);
  EXPECT_EQ(o.c.velocita[o.c.indice(5000)], 0.0f);
  EXPECT_NEAR(o.stazioni[2].arrivo_minimo, 12 * 3600 + tratto, 0.5);
  EXPECT_NEAR(o.stazioni[2].partenza_minima, 12 * 3600 + tratto + 30, 0.5);
  EXPECT_FALSE(o.stazioni[2].margine);  // no time written
  EXPECT_NEAR(o.stazioni[3].arrivo_minimo, 12 * 3600 + 2 * tratto + 30, 0.5);
  EXPECT_NEAR(*o.stazioni[3].margine, 600 - 2 * tratto - 30, 0.5);
  EXPECT_NEAR(o.totale, 2 * tratto + 30, 0.5);
  // The clock of the run goes on from the stop's departure.
  EXPECT_NEAR(ore_dei_metri(o)[o.c.indice(5001)] - o.stazioni[2].partenza_minima, std::sqrt(2.0), 0.01);

  // A scheduled departure later than the stop needs: the train waits for it.
  l.stazioni[2].orario = 12 * 3600 + 400;
  ASSERT_FALSE(calcola_orario(l, d, o));
  EXPECT_EQ(o.stazioni[2].partenza_minima, 12 * 3600 + 400);
  EXPECT_NEAR(*o.stazioni[2].margine, 370 - tratto, 0.5);
  EXPECT_NEAR(o.stazioni[3].arrivo_minimo, 12 * 3600 + 400 + tratto, 0.5);
}

TEST(CalcoloMarcia, AMetreWithoutASpeedLimitStopsTheRunWithItsPlace) {
  linea_marcia l = linea_piana(3000, 100);
  prestazioni p = ideale(1.0, 0.5, 200);
  corsa r;
  // A station before the line's start (a kind without cells may stand there).
  auto perche = calcola_corsa(l, p, {-100, 2000, {-100, 2000}}, r);
  ASSERT_TRUE(perche);
  EXPECT_EQ(*perche, "no speed limit at -100 m: the train cannot run there");
  l.limite_kmh[20] = 0;  // 1000 to 1049 m
  perche = calcola_corsa(l, p, {0, 2000, {0, 2000}}, r);
  ASSERT_TRUE(perche);
  EXPECT_EQ(*perche, "no speed limit at 1000 m: the train cannot run there");
}

// The plain integration, metre by metre, as the model states it: the run
// must give the same figures to the bit, however it skips its work.
std::optional<std::string> corsa_metro_per_metro(const linea_marcia& l, const prestazioni& p, const tratta_marcia& t,
                                                 corsa& c) {
  const auto coda = static_cast<int64_t>(std::ceil(p.lunghezza_m));
  const int64_t base = std::min(t.inizio, std::max<int64_t>(0, t.inizio - coda));
  std::vector<float> lim;
  for (int64_t x = base; x <= t.fine; ++x) {
    const int64_t k = x / 50;
    float v = x < 0 || k >= static_cast<int64_t>(l.limite_kmh.size())
                  ? 0.0f
                  : std::min(static_cast<float>(l.limite_kmh[static_cast<size_t>(k)]),
                             static_cast<float>(p.velocita_max_kmh));
    for (const rallentamento_marcia& r : l.rallentamenti) {
      if (r.inizio <= x && x < r.fine) v = std::min(v, static_cast<float>(r.velocita));
    }
    lim.push_back(v);
  }
  const auto n = static_cast<size_t>(t.fine - t.inizio + 1);
  c = corsa{};
  c.inizio = t.inizio;
  c.fermate = t.fermate;
  c.soffitto.resize(n);
  for (size_t k = 0; k < n; ++k) {
    const size_t j = k + static_cast<size_t>(t.inizio - base);
    float s = lim[j];
    for (size_t q = j - std::min(j, static_cast<size_t>(coda)); q <= j; ++q) s = std::min(s, lim[q]);
    if (s <= 0) return "no speed limit at " + std::to_string(t.inizio + static_cast<int64_t>(k)) + " m: the train cannot run there";
    c.soffitto[k] = s / 3.6f;
  }
  c.frenata.resize(n);
  double v2 = 0;
  for (size_t k = n; k-- > 0;) {
    const int64_t x = t.inizio + static_cast<int64_t>(k);
    const float s = c.soffitto[k];
    const double s2 = static_cast<double>(s) * s;
    if (k + 1 == n || std::count(t.fermate.begin(), t.fermate.end(), x) > 0) {
      v2 = 0;
      c.frenata[k] = 0;
    } else if (v2 + 2.0 * p.decelerazione_ms2 >= s2) {
      v2 = s2;
      c.frenata[k] = s;
    } else {
      v2 += 2.0 * p.decelerazione_ms2;
      c.frenata[k] = static_cast<float>(std::sqrt(v2));
    }
  }
  c.velocita.resize(n);
  c.tempo.resize(n);
  double v = 0, tempo = 0;
  v2 = 0;
  c.velocita[0] = 0;
  c.tempo[0] = 0;
  for (size_t k = 1; k < n; ++k) {
    const int64_t x = t.inizio + static_cast<int64_t>(k) - 1;
    const double i =
        x >= 0 && x / 50 < static_cast<int64_t>(l.pendenza.size()) ? l.pendenza[static_cast<size_t>(x / 50)] : 0.0;
    const double nuovo = v2 + 2.0 * accelerazione(p, v, i);
    const float f = c.frenata[k];
    const float limite = std::min(f, c.soffitto[k]);
    const double limite2 = static_cast<double>(limite) * limite;
    double w;
    if (nuovo >= limite2) {
      v2 = limite2;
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

template <typename T>
bool stessi_bit(const T& a, const T& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
}

TEST(CalcoloMarcia, TheRunIsTheSameToTheBitAsThePlainIntegrationMetreByMetre) {
  // A line with a bit of everything: limits rising and falling within and
  // across cells, slowdowns over cell edges and over one another, climbs and
  // descents, a stretch of 0 per mille inside a climb.
  linea_marcia l = linea_piana(30000, 140);
  const std::pair<int64_t, int32_t> limiti[] = {{0, 60},     {1500, 120}, {4000, 80}, {4050, 150},
                                                {9000, 100}, {9100, 60},  {9150, 130}, {20000, 90}, {25000, 160}};
  for (const auto& [da, kmh] : limiti) metti_limite(l, da, kmh);
  const std::pair<int64_t, int32_t> pendenze[] = {{2000, 12}, {2200, 0}, {2250, 25}, {7000, -18}, {12000, 35}, {16000, 3}};
  for (const auto& [da, i] : pendenze) {
    for (auto k = static_cast<size_t>(da / 50); k < l.pendenza.size(); ++k) l.pendenza[k] = i;
  }
  l.rallentamenti = {{nessuno, 5030, 6010, 50}, {nessuno, 5500, 5520, 30}, {nessuno, 17777, 18888, 70}};

  struct caso {
    const char* nome;
    double lunghezza_m, sforzo_kn, potenza_kw, resistenza_c;
    tratta_marcia t;
    bool errore = false;
  };
  const caso casi[] = {
      {"short train, stops", 0, 200, 2000, 0.0033, {0, 29000, {0, 3000, 5040, 17800, 29000}}},
      {"long train, no stop between", 350.4, 300, 4000, 0.0033, {0, 30000, {0, 30000}}},
      {"stops a metre apart", 0, 200, 2000, 0.0033, {0, 29000, {0, 1, 2, 3000, 3001, 28999, 29000}}},
      {"a climb pulls the speed down", 106, 90, 900, 0.0033, {1000, 28000, {1000, 12500, 28000}}},
      {"a start before the line", 80, 200, 2000, 0, {-120, 15000, {-120, 15000}}, true},
      {"a climb too steep", 106, 30, 300, 0.01, {0, 29000, {0, 29000}}, true},
      // Climbs too steep before and after a stop, the second met sooner or
      // later than the first by the stretches worked out side by side: the
      // first along the line is the one told.
      {"climbs too steep on both sides of a stop, the second met sooner", 106, 30, 300, 0.01,
       {0, 29000, {0, 11990, 29000}}, true},
      {"climbs too steep on both sides of a stop, the second met later", 106, 30, 300, 0.01,
       {0, 29000, {0, 7500, 29000}}, true},
      {"a gap in the limits", 50, 200, 2000, 0.0033, {0, 31000, {0, 31000}}, true},
  };
  for (const caso& x : casi) {
    prestazioni p = prestazioni_regionali(4, 100);
    p.lunghezza_m = x.lunghezza_m;
    p.sforzo_max_kn = x.sforzo_kn;
    p.potenza_kw = x.potenza_kw;
    p.resistenza_n_per_t[2] = x.resistenza_c;
    corsa attesa, r;
    const auto perche_atteso = corsa_metro_per_metro(l, p, x.t, attesa);
    const auto perche = calcola_corsa(l, p, x.t, r);
    ASSERT_EQ(perche, perche_atteso) << x.nome;
    ASSERT_EQ(perche.has_value(), x.errore) << x.nome << ": " << perche.value_or("");
    if (perche) continue;
    EXPECT_TRUE(stessi_bit(r.soffitto, attesa.soffitto)) << x.nome;
    EXPECT_TRUE(stessi_bit(r.frenata, attesa.frenata)) << x.nome;
    EXPECT_TRUE(stessi_bit(r.velocita, attesa.velocita)) << x.nome;
    EXPECT_TRUE(stessi_bit(r.tempo, attesa.tempo)) << x.nome;
  }
}

TEST(CalcoloMarcia, ARepeatedStepGivesTheSameSumsAsOneAdditionAfterAnother) {
  const double u1 = std::ldexp(1.0, -52);  // the spacing of the doubles in [1, 2)
  struct caso {
    const char* nome;
    double t, passo;
    size_t volte;
  };
  const caso casi[] = {
      {"a time of a run, a step of a metre at 100 km/h", 1234.5678, 0.036, 2'000'000},
      {"from nothing", 0.0, 0.02, 1000},
      {"across many powers of two", 0.001, 0.0123456789, 500'000},
      {"just below a power of two", 2.0 - 3 * u1, u1 * 1.25, 50},
      {"a step halfway between two spacings: rounding to even", 1.0, 2.5 * u1, 40},
      {"the same from an odd sum: the first step differs from the next", 1.0 + u1, 1.5 * u1, 40},
      {"a step of half a spacing", 1.0, 0.5 * u1, 40},
      {"a step below the spacing", 1e6, 1e-12, 40},
      {"a step of exactly one spacing, into the next power", 2.0 - 8 * u1, u1, 40},
      {"a large step", 3.0, 1.9, 300},
      {"no step at all", 7.0, 0.1, 0},
  };
  for (const caso& x : casi) {
    std::vector<double> attese(x.volte), somme(x.volte, -1.0);
    double t = x.t;
    for (double& a : attese) a = t += x.passo;
    const double ultima = somma_ripetuta(somme.data(), x.volte, x.t, x.passo);
    EXPECT_EQ(std::memcmp(&ultima, &t, sizeof t), 0) << x.nome;
    EXPECT_TRUE(x.volte == 0 || std::memcmp(somme.data(), attese.data(), x.volte * sizeof(double)) == 0) << x.nome;
  }
}

}  // namespace
