#ifndef SCENARIO_TOOLS_PAROLE_ANTEPRIMA_H
#define SCENARIO_TOOLS_PAROLE_ANTEPRIMA_H

// The words of the preview page, in the language the page is served in:
// the server gives them to the page (index.html carries them as JSON), so
// that the page's Italian comes from the one catalogue, po/it.po, under the
// context "anteprima".

#include <cstddef>
#include <string>
#include <vector>

#include "scenario/compilazione/rapporto.h"
#include "scenario/lingua/lingua.h"

// One word of the page: the key app.js names it by, its English (with its
// named values in braces).
struct parola_pagina {
  const char* chiave;
  const char* inglese;
};
const std::vector<parola_pagina>& parole_pagina();

// The words of the page in language `l`: the English of its key, "" for an
// unknown key.
std::string parola_della_pagina(lingua l, const char* chiave);

// "{n} error" / "{n} errors", in language `l`.
std::string errori_contati(lingua l, size_t n);
std::string avvisi_contati(lingua l, size_t n);

// index.html as served in language `l`: <html lang> and the page's words,
// as a JSON object keyed by chiave, in <script type="application/json"
// id="words"> (data, which the security policy lets be).
std::string pagina_in(lingua l);

// The page's words, for the test that each has its Italian.
std::vector<testo_da_tradurre> testi_da_tradurre_della_pagina();

#endif
