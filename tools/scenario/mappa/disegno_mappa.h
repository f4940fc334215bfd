#ifndef SCENARIO_TOOLS_DISEGNO_MAPPA_H
#define SCENARIO_TOOLS_DISEGNO_MAPPA_H

// The drawing of a scenario as one self-contained SVG file: the plan of the
// line with its stations, signals, slowdowns and boards, and below it the
// speed limit, the gradient and the adhesion along the line.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "model/modello.h"
#include "scenario/compilati/decodifica.h"
#include "scenario/mappa/vista_scenario.h"

struct opzioni_disegno {
  // The part of the line drawn, in metres; the whole line when not given.
  std::optional<int64_t> da, a;
  // Nonempty for the map of a compile that recorded an error: the title says
  // so, in these words.
  std::string errore_compilazione;
  // The language of its words (`map --lang`, the page's).
  lingua parole = lingua::en;
};

struct esito_disegno {
  std::string svg;
  size_t etichette_omesse = 0;  // labels left out for lack of room
};

// The metre of a kilometre a part of the line is drawn from or to: 0 to
// 1000000 km, rounded to the metre; none for any other value.
std::optional<int64_t> metri_del_chilometro(double km);

esito_disegno disegna_mappa(const vista_scenario& s, const opzioni_disegno& o = {});

// The map of a compile that left no cell grid (error 26, 101, ...): nothing
// to draw but its name (UTF-8) and the error, so that an older map never
// stands for it.
esito_disegno disegna_mappa_senza_griglia(const std::string& nome, const std::string& errore_compilazione,
                                          lingua l = lingua::en);

#endif
