#ifndef SCENARIO_TOOLS_MARCIA_ORARIO_MARCIA_H
#define SCENARIO_TOOLS_MARCIA_ORARIO_MARCIA_H

// The earliest times at every station: the run starts standing at the first
// station, at its scheduled departure (the clock when it has none), and each
// stop is left at the later of its scheduled departure and its earliest
// arrival plus the stop.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scenario/marcia/calcolo_marcia.h"

struct tempi_stazione {
  const stazione_marcia* stazione = nullptr;
  bool ferma = false;                      // the train stands there
  std::optional<double> arrivo_previsto;   // the time written minus the stop
  std::optional<double> partenza_prevista; // the time written
  double arrivo_minimo = 0;                // earliest arrival (passing time where it does not stop)
  double partenza_minima = 0;
  std::optional<double> margine;           // scheduled arrival minus earliest arrival
  double percorrenza = 0;                  // running time from the station before, s
};

struct orario_marcia {
  prestazioni_lette dati;
  corsa c;
  std::vector<tempi_stazione> stazioni;
  double partenza = 0;  // time of day at the start of the run
  double totale = 0;    // from the first departure to the last arrival, s
};

// The time of day at each metre of the earliest run (at a stop, its arrival).
std::vector<double> ore_dei_metri(const orario_marcia& o);

// Computes the run and the timetable of a line with at least two stations.
// Returns why it cannot.
std::optional<std::string> calcola_orario(const linea_marcia& l, const prestazioni_lette& d, orario_marcia& o);

// The stations of a line the run passes: the first and the last along the
// line stand, and so does each between with a stop above 0.
tratta_marcia tratta_delle_stazioni(const linea_marcia& l);

// "12:48:10" of a time of day in seconds (rounded to the second).
std::string ora_del_giorno(double secondi);

#endif
