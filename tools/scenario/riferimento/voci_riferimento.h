#ifndef SCENARIO_TOOLS_VOCI_RIFERIMENTO_H
#define SCENARIO_TOOLS_VOCI_RIFERIMENTO_H

// The entries of the reference: a record kind with its values, a rule of
// reading, what to change for an error code, a section header.

#include <cstdint>
#include <vector>

enum class testo_di { linea, treno };

// One value of a record, in the order the text gives them.
struct valore_record {
  const char* nome;         // "posizione"
  const char* unita;        // "m", "km/h", "s", or "" for a plain number
  const char* larghezza;    // what it is read into: "long", "integer", "byte" or "text"
  const char* intervallo;   // the values that reach the compiled files unchanged
  const char* memorizzato;  // where it ends up: a cell field, a point-table slot, or "not stored"
  const char* significato;  // what it does
};

struct record_testo {
  const char* nome;  // the keyword as the built-in texts write it: "segnale"
  testo_di testo;
  const char* dove;  // where in the text it is recognised
  // The words the keyword field must hold, anywhere and in any order.
  std::vector<const char*> parole;
  bool maiuscole_contano;  // true: the words must match letter for letter
  const char* regola;      // more on the keyword rule; may be ""
  std::vector<valore_record> valori;
  const char* diventa;  // what the record becomes in the compiled files
  std::vector<int32_t> errori;
  const char* esempio;  // one line as an author would write it
  const char* note;     // anything else an author must know; may be ""
};

// One rule of how a text is read.
struct regola_lettura {
  const char* argomento;  // the topic of `scenario explain`: "comments"
  const char* titolo;
  const char* testo;  // paragraphs separated by "\n\n"
};

// What an error code asks the author to change.
struct rimedio_errore {
  int32_t codice;
  const char* dove;     // which text or step raises it
  const char* rimedio;  // what to change in the text
};

// A section header of the built-in texts, without its brackets.
struct intestazione_sezione {
  const char* nome;  // "segnali" for "[segnali]"
  testo_di testo;
};

#endif
