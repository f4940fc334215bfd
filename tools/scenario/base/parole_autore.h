#ifndef SCENARIO_TOOLS_PAROLE_AUTORE_H
#define SCENARIO_TOOLS_PAROLE_AUTORE_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "formato/codifiche.h"
#include "model/diagnostica.h"

// The words an author knows: the keywords of the texts, the values of each
// record kind, the objects of the cells. Messages use these, never the names
// inside the compile.

// The object of a cell kind, with its article ("a sign", "the start of a
// slowdown"); a marker that the finishing pass placed is "a speed marker".
std::string oggetto_della_cella(uint8_t tipo, bool dalla_passata);

// The name of the n-th value (from 0) of a record read as `genere`
// ("the speed", "the position"); empty when it has no name.
std::string nome_del_valore(const char* genere, int32_t n);

// A place along the line in words, the one way every command names it
// (formato/codifiche.h says which positions a cell takes):
//   at 7000 m (cell 141, which takes 6976 to 7024 m)
//   cell 321, which takes 15976 to 16024 m
//   cell 321, reported as 16050 m, takes 15976 to 16024 m of the text
std::string nome_del_luogo(const luogo& l);

// The same in words of another language: `parole` gives each sentence of
// frasi_luogo, with the values it names put in.
using valori_luogo = std::vector<std::pair<const char*, std::string>>;
using parole_luogo = std::function<std::string(const char* modello, const valori_luogo& valori)>;
std::string nome_del_luogo(const luogo& l, const parole_luogo& parole);
constexpr size_t luogo_frasi = 9;
extern const char* const frasi_luogo[luogo_frasi];

// The keywords an author writes in the line text or the train text.
const std::vector<std::string>& parole_chiave(testo_sorgente testo);

// The keyword of that text within two edits of `campo` (letter case
// ignored), the nearest first; empty when none is.
std::string parola_suggerita(testo_sorgente testo, const std::string& campo);

// The number of single-character edits between two texts.
size_t distanza_modifiche(const std::string& a, const std::string& b);

#endif
