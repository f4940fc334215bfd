#ifndef SCENARIO_TOOLS_DOCUMENTI_DOCUMENTI_SCENARIO_H
#define SCENARIO_TOOLS_DOCUMENTI_DOCUMENTI_SCENARIO_H

// The crew documents of a compiled scenario: the card's rows from the
// stations and the speed limits, with the passing times of the earliest run;
// the slowdown order's rows from the slowdowns; the rest from [documenti].

#include <optional>
#include <string>
#include <vector>

#include "documents/impaginazione.h"
#include "model/modello.h"
#include "scenario/documenti/dati_documenti.h"
#include "scenario/marcia/orario_marcia.h"

struct documenti_scenario {
  scheda_treno scheda;
  ordine_rallentamento ordine;
  note_scenario note;
  std::vector<std::string> avvisi;  // what was left blank, each said once; in English
  // Each warning's sentence in the same order, as the catalogue keys it
  // under "documenti", with the keys it names ({chiavi}) when it names some.
  struct frase_avviso {
    const char* modello;
    std::string chiavi;
  };
  std::vector<frase_avviso> frasi_avvisi;
};

// The sentences of the documents' warnings, for the catalogue.
extern const char* const frasi_avvisi_documenti[4];

// Composes the documents. `l` is the line of the compile of `m`, `o` its
// earliest run. Returns why it cannot: a row of the table at a position
// where the card has nothing to fill, or more rows or slowdowns than the
// documents hold.
std::optional<std::string> componi_documenti(const modello& m, const diagnostica& traccia,
                                             const linea_marcia& l, const orario_marcia& o,
                                             const dati_documenti& d, documenti_scenario& out);

// A station's name as the card prints it: in capitals, without the blanks
// around "/".
std::string nome_in_scheda(const std::string& nome);

// "12.48+" of a time of day in seconds, rounded to the half minute.
std::string ora_scheda(double secondi);

// The whole kilometre post passed before `metri` on a progressive that
// counts down along the line.
int64_t cippo_prima(int64_t metri);

#endif
