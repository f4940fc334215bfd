#ifndef SCENARIO_FORMAT_SCHEMA_H
#define SCENARIO_FORMAT_SCHEMA_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/diagnostica.h"

// The records of the two source texts: for each kind, how its keyword field
// is recognised and its values in order, each with its name, the width it is
// read into, its unit and meaning, and the range of values that reach the
// simulator as written. The compile reads the records in this order; the
// tool's warnings, references and hovers read this table.

enum class larghezza_valore : uint8_t { long_32, intero_16, byte_8, testo };

// How a value reaches the compiled files (the codecs of format/codifiche.h).
enum class regola_valore : uint8_t {
  come_letto,          // kept as read; the width of the read is its only limit
  posizione,           // a position: the record kind's cell rule places it
  composto,            // combined with the values beside it into one (a time of day)
  piano,               // shapes the plan of the line, not a stored value
  velocita,            // a fifth in a byte
  pendenza,            // plus 100 in a byte
  aderenza,            // low 8 bits
  sedici_bit,          // low 16 bits of an object's value
  abbattimento,        // low 16 bits when above 0, else an object without value
  cifra_segnale,       // one decimal digit of a signal's pair
  lato_segnale,        // sx, dx and rapp, packed as rapp x 10 + sx x 3 + dx
  tempo_segnale,       // the hold time's rule
  figura_indicatore,   // a board's speed figure, packed with the other side's
  strisce_indicatore,  // a board's stripe count, packed with the other side's
  bandiera_tabelle,    // nonzero asks for the slowdown's four boards
  opzione_stazione,    // an option byte that some stations clear
  tipo_montagna,       // a mountain kind: above 10 lit, and kind 3 when close
  progressiva,         // a progressive's figure, raised by 100 when its flag is 1
};

struct slot_schema {
  const char* nome;            // the value's name ("sx", "velocita")
  larghezza_valore larghezza;  // what it is read into
  const char* unita;           // "m", "km/h", "per mille", "s" or ""
  const char* significato;     // what it is, in a few words
  regola_valore regola;
  // The values that reach the simulator as written: minimo to massimo, in
  // steps of passo, and 0 too when zero_ammesso.
  int64_t minimo;
  int64_t massimo;
  int32_t passo = 1;
  bool zero_ammesso = false;
  // Words on what else the range depends on, or nullptr.
  const char* condizione = nullptr;
  // Its name in the words of a message to an author ("the position", "sx").
  const char* nome_autore = "";
};

struct record_schema {
  const char* genere;     // the kind's name, as the compile's trace gives it
  testo_sorgente testo;   // the text it belongs to
  const char* chiave;     // how its keyword field is recognised, in words
  std::vector<slot_schema> valori;
  // The section header its records stand under, as the texts write it:
  // "[generale]" for the general keys, which the body does not read.
  const char* sezione = "";
};

// Every record kind of both texts, the line text's first, each text's in
// the order the compile tries them.
const std::vector<record_schema>& schema_dei_record();

// The kind named `genere`, or nullptr.
const record_schema* schema_del_genere(std::string_view genere);

// The section header of kind `genere` ("[curve]"), or an empty text.
const char* sezione_del_genere(std::string_view genere);

// The place (from 0) of the value `nome` among the values of kind `genere`;
// -1 when there is none.
int32_t indice_del_valore(std::string_view genere, std::string_view nome);

// The slot is a place on the line in metres (a position, a start, an end),
// not a length or a figure.
bool posto_sulla_linea(const slot_schema& s);

// v is within the slot's range kept as written.
bool nel_campo(const slot_schema& s, int64_t v);

// The range kept as written in words: "from -100 to 155", "multiples of 5
// from 0 to 1275", "0, or 101 to 255", followed by the condition, if any.
std::string campo_in_parole(const slot_schema& s);

#endif
