#ifndef SCENARIO_TOOLS_AVVISI_PLAUSIBILI_H
#define SCENARIO_TOOLS_AVVISI_PLAUSIBILI_H

// Warnings for texts that compile as written and yet cannot be what the
// author meant: a slowdown that slows nothing, a speed limit of 0 where the
// train must run, a speed and a position the wrong way round, a curve whose
// side letter is no side, a line with more or fewer values than its record
// takes.

#include "scenario/compilazione/analisi_avvisi.h"
#include "scenario/compilazione/rapporto.h"

extern const genere_avviso avviso_rallentamento_non_sotto;
extern const genere_avviso avviso_limite_zero;
extern const genere_avviso avviso_velocita_oltre_400;
extern const genere_avviso avviso_valori_scambiati;
extern const genere_avviso avviso_lato_curva_ignoto;
extern const genere_avviso avviso_numero_valori;
// The note of a value taken from the line after: "the 3rd value was read here...".
extern const char* const nota_valore_dalla_riga_dopo;

// The warning is one of these kinds: about what the author meant, not about
// a value that changes when stored.
bool avviso_plausibilita(const messaggio_avviso& a);

// Adds these warnings to `a`, and marks as explained the fields of a line
// past the values its record takes.
void avvisi_plausibili(analisi_avvisi& a);

#endif
