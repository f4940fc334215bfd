#ifndef SCENARIO_TOOLS_MARCIA_LINEA_MARCIA_H
#define SCENARIO_TOOLS_MARCIA_LINEA_MARCIA_H

// The line as the running of the train sees it, taken from a compile: the
// speed limit and the gradient of every cell, the slowdowns, the stations
// with their stops and times, and the records they came from.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/diagnostica.h"
#include "model/modello.h"

struct rallentamento_marcia {
  int32_t record = nessuno;  // of the compile's trace
  int64_t inizio = 0, fine = 0;  // metres; the slowdown holds from inizio up to fine
  int64_t velocita = 0;          // km/h
};

struct stazione_marcia {
  int32_t record = nessuno;
  int64_t posizione = 0;
  int64_t sosta = 0;              // s; 0 = passed
  std::optional<int64_t> orario;  // the time written, s after midnight; none for 0 0 0
  std::string nome;               // Windows-1252
};

// A gradient record of the line text, for a note at a climb.
struct pendenza_marcia {
  int32_t record = nessuno;
  int64_t posizione = 0;
};

struct linea_marcia {
  int64_t lunghezza = 0;
  std::vector<int32_t> limite_kmh;  // per cell of 50 m: cell k holds from 50k to 50k + 49
  std::vector<int32_t> pendenza;    // per mille, per cell
  std::vector<rallentamento_marcia> rallentamenti;
  std::vector<stazione_marcia> stazioni;  // along the line
  std::vector<pendenza_marcia> pendenze;
  int64_t orologio = 0;  // the clock at the start, s
  int64_t vetture = 0, massa_frenata = 0;
};

// What the compiled files give of the line, without its records: the length,
// each cell's speed limit and gradient, the clock, the coaches and braked
// mass. The stations and slowdowns are the caller's to add.
linea_marcia linea_delle_celle(const std::array<punto, numero_punti>& punti, const std::vector<cella>& celle);

// The line of a compile that ended without an error; nothing when the compile
// recorded one (the model then holds only part of the texts).
std::optional<linea_marcia> linea_della_compilazione(const modello& m, const diagnostica& d);

#endif
