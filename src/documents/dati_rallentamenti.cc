/*
 * Fills the built-in slowdown order by hand and writes its layout under the name
 * nome_rallentamenti derives from the model, the only part the model decides.
 */
#include "documents/dati_rallentamenti.h"

#include "model/nomi_file.h"
#include "text/scrittura.h"

ordine_rallentamento ordine_predefinito() {
  ordine_rallentamento o;
  o.numero = "20417";
  o.linea = "VALICORO/VALIKOR - SELVIA CAMPO ROSSO";
  // The same two slowdowns as the train text holds.
  o.rallentamenti = {
      {"MORSALO", "PRADELLA", "MORSK", "PRADL", 146, 40, 100, false},
      {"ULSA", "TESSO", "ULSACH", "TESSACH", 133, 30, 150, true},
  };
  return o;
}

// Two slowdowns fill 6 of the order's 26 rows, so 20 blank rows follow them.
std::vector<std::string> elenco_rallentamenti() {
  return impagina_rallentamenti(ordine_predefinito());
}

void dati_rallentamenti(const modello& m, archivio& a) {
  scrivi_elenco(a, nome_rallentamenti(m), elenco_rallentamenti());
}
