#ifndef SCENARIO_TOOLS_CATALOGO_H
#define SCENARIO_TOOLS_CATALOGO_H

#include <cstddef>

// One message of the Italian catalogue: its context (the message's kind, or
// "" for a plain text), the English as the sources write it, its Italian.
// A message that counts has a second form of each, for a count other than 1
// (the rule of both languages); nullptr in the others.
struct voce_catalogo {
  const char* contesto;
  const char* inglese;
  const char* italiano;
  const char* inglese_plurale;
  const char* italiano_plurale;
};

// Made at build time from po/it.po (cmake/catalogo_po.cmake): the same
// catalogue in the Linux and the Windows program, with no file to load.
extern const voce_catalogo catalogo_it[];
extern const size_t voci_catalogo_it;

#endif
