#ifndef SCENARIO_TOOLS_PAGINA_RIFERIMENTO_H
#define SCENARIO_TOOLS_PAGINA_RIFERIMENTO_H

#include <string>
#include <vector>

#include "scenario/riferimento/riferimento.h"

// The reference pages of doc/ in Markdown, made from the reference tables:
// one page per source text, and the page of the error codes. The English
// pages are in doc/, the Italian ones, of the same names, in doc/it/.
std::string pagina_riferimento(testo_di testo, lingua l = lingua::en);
std::string pagina_errori(lingua l = lingua::en);

// The prose of the pages around the tables, for the catalogue.
std::vector<testo_da_tradurre> testi_da_tradurre_delle_pagine();

// The file names of the pages in doc/.
const char* nome_pagina(testo_di testo);
inline const char* nome_pagina_errori() { return "codici_errore.md"; }

#endif
