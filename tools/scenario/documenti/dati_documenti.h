#ifndef SCENARIO_TOOLS_DOCUMENTI_DATI_DOCUMENTI_H
#define SCENARIO_TOOLS_DOCUMENTI_DATI_DOCUMENTI_H

// What the crew documents take from the author rather than from the texts:
// the table [documenti] of the train data file. The texts are Windows-1252
// here, converted from the file's UTF-8.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scenario/marcia/prestazioni.h"

// A row of the card the texts cannot say all about, at a line position: a
// speed change's text or second speed, a station the card lists without a
// time or a stop, one it leaves out, a name or a kilometre printed otherwise.
struct riga_data {
  int64_t posizione = 0;  // metres along the line, as the texts place it
  std::optional<std::string> localita;
  std::optional<std::string> km;  // "149.550", printed as given
  std::string no_rs;
  std::string rec;
  bool omessa = false;
  int32_t riga_file = 0, colonna_file = 0;  // of the row's table, for messages
};

struct dati_documenti {
  // Each head field is none when the table does not give it.
  std::optional<std::string> numero_treno, da, a, categoria, massa_frenata, classificazione,
      massa_bloccata, nota, linea, autore, email, numero_scenario, data;
  std::optional<std::vector<std::string>> paragrafi, scenari_precedenti;
  std::vector<riga_data> righe;
  bool presente = false;  // the file has a table [documenti]
};

// Reads the table [documenti] of the TOML text `testo`; other tables are left
// alone. An unknown key, a value of the wrong type, or a text with a
// character Windows-1252 lacks, is an error at its place. The first error is
// returned; `altri`, when given, gets those after it, in the file's order.
std::optional<errore_dati_treno> leggi_documenti(const std::string& testo, dati_documenti& d,
                                                 std::vector<errore_dati_treno>* altri = nullptr);

// The sentences of the table's errors, for the catalogue.
std::vector<const char*> testi_degli_errori_dei_documenti();

// The keys of [documenti] the table leaves out, in the table's order.
std::vector<std::string> chiavi_mancanti(const dati_documenti& d);

// The table [documenti] of a data file, as `scenario init` writes it.
std::string testo_documenti(const dati_documenti& d);

#endif
