#ifndef SCENARIO_TOOLS_ERRORE_DATI_H
#define SCENARIO_TOOLS_ERRORE_DATI_H

#include <algorithm>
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

// The errors in the file's order, by line and column: toml++ keeps a table's
// keys sorted by name, and a file's tables are read one after the other.
inline void in_ordine_del_file(std::vector<errore_dati_treno>& e) {
  std::stable_sort(e.begin(), e.end(), [](const errore_dati_treno& a, const errore_dati_treno& b) {
    return a.riga != b.riga ? a.riga < b.riga : a.colonna < b.colonna;
  });
}

#endif
