#ifndef SCENARIO_TOOLS_ERRORE_DATI_H
#define SCENARIO_TOOLS_ERRORE_DATI_H

#include <cstdint>
#include <string>

// Where a file's error stands: line and column from 1.
struct errore_dati_treno {
  int32_t riga = 0;
  int32_t colonna = 0;
  std::string messaggio;
};

#endif
