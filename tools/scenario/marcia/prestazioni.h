#ifndef SCENARIO_TOOLS_MARCIA_PRESTAZIONI_H
#define SCENARIO_TOOLS_MARCIA_PRESTAZIONI_H

// The train's performance: what the running of the train needs beyond the
// train text (which gives only the coaches and the braked-mass percentage).
// It comes from the table [prestazioni] of a small TOML file beside the
// texts; every key is optional and falls back on a regional train's figure.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scenario/marcia/errore_dati.h"

struct prestazioni {
  double massa_t = 0;                   // the whole train, tonnes
  double lunghezza_m = 0;               // the whole train, metres
  double velocita_max_kmh = 0;          // the train's own top speed
  double accelerazione_max_ms2 = 0;     // the largest acceleration
  double sforzo_max_kn = 0;             // the largest tractive effort
  double potenza_kw = 0;                // power at the rail
  std::array<double, 3> resistenza_n_per_t{};  // a + b·v + c·v², N/t, v in km/h
  double decelerazione_ms2 = 0;         // service braking for planning
};

// The figures of a regional train of `vetture` coaches with `massa_frenata`
// per cent braked mass, each from the formula the reference states. Counts
// of 0 or less take one coach; a percentage of 0 or less takes 100.
prestazioni prestazioni_regionali(int64_t vetture, int64_t massa_frenata);

// Reads the TOML text `testo` over `base`: the keys of [prestazioni] replace
// the figures they name. Any other table is left alone (other tools add
// theirs); an unknown key of [prestazioni], or a value of the wrong type or
// sign, is an error at its place. `dichiarate`, when given, gets the number
// of keys the table states. The first error is returned; `altri`, when
// given, gets those after it, each at its place, in the file's order.
std::optional<errore_dati_treno> leggi_prestazioni(const std::string& testo, prestazioni& base,
                                                   int* dichiarate = nullptr,
                                                   std::vector<errore_dati_treno>* altri = nullptr);

// The sentences of the data file's errors (its TOML and [prestazioni]), and
// the units they name, for the catalogue.
std::vector<const char*> testi_degli_errori_dei_dati();
std::vector<const char*> unita_degli_errori_dei_dati();

// What the running of the train works from, and where it came from.
struct prestazioni_lette {
  prestazioni p;
  bool da_file = false;   // a data file stated a figure (else the defaults alone)
  std::string percorso;   // that file, as named
  int64_t vetture = 0;    // of the defaults' wording
};

// The text of a starter's data file: the table with every key at the figure
// `p` holds, each with its unit and meaning, and each commented out, so that
// the file states nothing until the author writes a figure.
std::string testo_prestazioni(const prestazioni& p, int64_t vetture, int64_t massa_frenata);

#endif
