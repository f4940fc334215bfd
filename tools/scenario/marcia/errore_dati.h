#ifndef SCENARIO_TOOLS_ERRORE_DATI_H
#define SCENARIO_TOOLS_ERRORE_DATI_H

#include <cstdint>
#include <string>
#include <vector>

// A value an error's sentence names ({chiave}), as the sentence shows it.
struct valore_dati {
  const char* nome;
  std::string valore;
};

// Where a file's error stands: line and column from 1.
struct errore_dati_treno {
  int32_t riga = 0;
  int32_t colonna = 0;
  std::string messaggio;  // in English
  // The sentence as the catalogue keys it (under "rifiuto") and the values
  // it names, so that another language takes its own words from them. A
  // value named "unita" is a unit, with words of its own (under "unita").
  const char* modello = nullptr;
  std::vector<valore_dati> valori{};
};

#endif
