/*
 * Times a line's stations: the stops are picked from the stations, calcola_corsa integrates the
 * run between the first and the last, and the stations are walked in order, each arrival being the
 * departure from the last stop plus the running time since. ore_dei_metri repeats that walk metre
 * by metre and reads the stations and run that a successful calcola_orario left in the
 * orario_marcia.
 */
#include "scenario/marcia/orario_marcia.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

tratta_marcia tratta_delle_stazioni(const linea_marcia& l) {
  tratta_marcia t;
  // No stations give a run from 0 to 0 with no stops.
  if (l.stazioni.empty()) return t;
  t.inizio = l.stazioni.front().posizione;
  t.fine = l.stazioni.back().posizione;
  for (const stazione_marcia& s : l.stazioni) {
    if (s.posizione == t.inizio || s.posizione == t.fine || s.sosta > 0) {
      // Stations at one place add a single stop; the list is ascending because the stations come
      // along the line.
      if (t.fermate.empty() || t.fermate.back() != s.posizione) t.fermate.push_back(s.posizione);
    }
  }
  return t;
}

std::string ora_del_giorno(double secondi) {
  // Rounded first, sign apart: -65.4 gives "-00:01:05"; hours do not wrap, so 90000 gives
  // "25:00:00".
  auto s = static_cast<long long>(std::llround(secondi));
  const char* segno = s < 0 ? "-" : "";
  s = s < 0 ? -s : s;
  char b[40];
  std::snprintf(b, sizeof b, "%s%02lld:%02lld:%02lld", segno, s / 3600, s / 60 % 60, s % 60);
  return b;
}

std::optional<std::string> calcola_orario(const linea_marcia& l, const prestazioni_lette& d, orario_marcia& o) {
  o = orario_marcia{};
  o.dati = d;
  if (l.stazioni.size() < 2) return "the train text has fewer than two stations: there is no run to time";
  const tratta_marcia t = tratta_delle_stazioni(l);
  if (t.fine <= t.inizio) return "the first and the last station stand at the same place: there is no run to time";
  if (auto perche = calcola_corsa(l, d.p, t, o.c)) return perche;

  const stazione_marcia& prima = l.stazioni.front();
  // The first station's written time, or the line's clock where it has none.
  o.partenza = static_cast<double>(prima.orario.value_or(l.orologio));
  // The time of day at metre i is the departure from the last stop before
  // it plus the running time since that stop.
  double partenza_fermata = o.partenza;
  int64_t fermata = t.inizio;
  const corsa& c = o.c;
  double prima_partenza = o.partenza;
  for (size_t k = 0; k < l.stazioni.size(); ++k) {
    const stazione_marcia& s = l.stazioni[k];
    tempi_stazione r;
    r.stazione = &s;
    // A binary search is valid because the stops are ascending.
    r.ferma = std::binary_search(t.fermate.begin(), t.fermate.end(), s.posizione);
    if (s.orario) {
      r.partenza_prevista = static_cast<double>(*s.orario);
      r.arrivo_previsto = static_cast<double>(*s.orario - s.sosta);
    }
    if (k == 0) {
      r.partenza_minima = o.partenza;
      // The first station is arrived at its stop before the departure.
      r.arrivo_minimo = o.partenza - static_cast<double>(s.sosta);
      if (!r.arrivo_previsto) r.arrivo_previsto = r.arrivo_minimo;
      r.partenza_prevista = o.partenza;
    } else {
      // Left from a stop at 3600 with 300 s of running since, the arrival is 3900.
      r.arrivo_minimo = partenza_fermata + c.tra(fermata, s.posizione);
      // Measured from the previous station's earliest departure, which at a passed station is its
      // passing time.
      r.percorrenza = r.arrivo_minimo - prima_partenza;
      if (r.ferma) {
        // Not left before the written time: arrival 3900 with a 60 s stop and time 4000 leaves at
        // 4000; the last stop takes only the stop itself.
        r.partenza_minima = std::max(r.partenza_prevista.value_or(0.0), r.arrivo_minimo + static_cast<double>(s.sosta));
        if (s.posizione == t.fine) r.partenza_minima = r.arrivo_minimo + static_cast<double>(s.sosta);
        partenza_fermata = r.partenza_minima;
        fermata = s.posizione;
      } else {
        r.partenza_minima = r.arrivo_minimo;
      }
      // Negative where the earliest arrival falls after the scheduled one.
      if (r.arrivo_previsto) r.margine = *r.arrivo_previsto - r.arrivo_minimo;
    }
    prima_partenza = r.partenza_minima;
    o.stazioni.push_back(r);
  }
  o.totale = o.stazioni.back().arrivo_minimo - o.partenza;

  return std::nullopt;
}

std::vector<double> ore_dei_metri(const orario_marcia& o) {
  const corsa& c = o.c;
  std::vector<double> ore(c.velocita.size());
  double partenza_fermata = o.partenza;
  int64_t fermata = c.inizio;
  // From 1: station 0 is the start, whose departure is o.partenza.
  size_t prossima = 1;
  for (size_t i = 0; i < ore.size(); ++i) {
    const int64_t x = c.inizio + static_cast<int64_t>(i);
    // Set before the stop below moves the clock on, so the metre of a stop holds its arrival.
    ore[i] = partenza_fermata + c.tra(fermata, x);
    // Past a stop, the clock runs from its earliest departure.
    while (prossima < o.stazioni.size() && o.stazioni[prossima].stazione->posizione <= x) {
      // Stations passed or behind x are skipped; only a stop exactly at x restarts the clock.
      if (o.stazioni[prossima].ferma && o.stazioni[prossima].stazione->posizione == x) {
        partenza_fermata = o.stazioni[prossima].partenza_minima;
        fermata = x;
      }
      ++prossima;
    }
  }
  return ore;
}
