#ifndef SCENARIO_TOOLS_CATALOGO_H
#define SCENARIO_TOOLS_CATALOGO_H

#include <cstddef>

// One message of the Italian catalogue: its context (the message's kind, or
// "" for a plain text), the English as the sources write it, its Italian.
struct voce_catalogo {
  const char* contesto;
  const char* inglese;
  const char* italiano;
};

// Made at build time from po/it.po (cmake/catalogo_po.cmake): the same
// catalogue in the Linux and the Windows program, with no file to load.
extern const voce_catalogo catalogo_it[];
extern const size_t voci_catalogo_it;

#endif
