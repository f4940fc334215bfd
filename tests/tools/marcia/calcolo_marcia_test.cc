// The running of the train on small lines made by hand: the closed form of a
// run between two stops, the tail rule of a rising limit, a climb the
// traction cannot hold, and a stop on the way.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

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
  dati_treno d;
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

}  // namespace
