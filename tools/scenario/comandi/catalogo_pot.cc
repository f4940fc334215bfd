#include "scenario/comandi/catalogo_pot.h"

#include <algorithm>
#include <string_view>

#include "scenario/anteprima/parole_anteprima.h"
#include "scenario/comandi/aiuto.h"
#include "scenario/comandi/comandi.h"
#include "scenario/esempi/esempi.h"
#include "scenario/compilazione/compilazione_autore.h"
#include "scenario/compilazione/opzioni_testi.h"
#include "scenario/compilazione/parole_uscite.h"
#include "scenario/compilazione/registro_avvisi.h"
#include "scenario/lsp/lsp_diagnostiche.h"
#include "scenario/lsp/lsp_informazioni.h"
#include "scenario/lsp/lsp_suggerimenti.h"
#include "scenario/mappa/parole_mappa.h"
#include "scenario/riferimento/pagina_riferimento.h"
#include "scenario/riferimento/riferimento.h"
#include "scenario/riferimento/spiega.h"
#include "scenario/riferimento/spiega_avvisi.h"
#include "scenario/osserva/osserva.h"

std::vector<testo_da_tradurre> testi_del_catalogo() {
  std::vector<testo_da_tradurre> tutti = testi_da_tradurre();
  for (const testo_da_tradurre& t : testi_dei_generi()) tutti.push_back(t);
  for (const testo_da_tradurre& t : testi_da_tradurre_del_giro()) tutti.push_back(t);
  for (const testo_da_tradurre& t : testi_da_tradurre_dei_rifiuti()) tutti.push_back(t);
  for (const testo_da_tradurre& t : testi_da_tradurre_dei_suggerimenti()) tutti.push_back(t);
  for (const testo_da_tradurre& t : testi_da_tradurre_delle_informazioni()) tutti.push_back(t);
  for (const testo_da_tradurre& t : testi_da_tradurre_delle_correzioni()) tutti.push_back(t);
  for (const testo_da_tradurre& t : testi_da_tradurre_della_pagina()) tutti.push_back(t);
  for (const testo_da_tradurre& t : testi_da_tradurre_della_mappa()) tutti.push_back(t);
  for (const testo_da_tradurre& t : testi_da_tradurre_di_explain()) tutti.push_back(t);
  for (const testo_da_tradurre& t : testi_da_tradurre_degli_avvisi()) tutti.push_back(t);
  for (const testo_da_tradurre& t : testi_da_tradurre_delle_tabelle()) tutti.push_back(t);
  for (const testo_da_tradurre& t : testi_da_tradurre_delle_pagine()) tutti.push_back(t);
  // The help's texts are made from the command table: kept for the pointers.
  static const std::vector<std::string> aiuto = testi_da_tradurre_dell_aiuto(comandi_scenario());
  for (const std::string& t : aiuto) tutti.push_back({"aiuto", t.c_str()});
  for (const testo_da_tradurre& t : testi_da_tradurre_dell_uso()) tutti.push_back(t);
  for (const testo_da_tradurre& t : testi_da_tradurre_dell_uso_dei_testi()) tutti.push_back(t);
  for (const testo_da_tradurre& t : testi_da_tradurre_degli_esempi()) tutti.push_back(t);
  for (const testo_da_tradurre& t : testi_da_tradurre_delle_uscite()) tutti.push_back(t);
  std::vector<testo_da_tradurre> r;
  for (const testo_da_tradurre& t : tutti) {
    // A text two kinds share is one message of the catalogue.
    const bool gia = std::any_of(r.begin(), r.end(), [&](const testo_da_tradurre& x) {
      return std::string_view(x.contesto) == t.contesto && std::string_view(x.inglese) == t.inglese &&
             !x.plurale == !t.plurale;
    });
    if (!gia) r.push_back(t);
  }
  return r;
}

namespace {

// A PO string: quoted, with C escapes.
std::string stringa_po(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::string modello_pot() {
  std::string s =
      "# The texts of the authors' tool to translate. Made from the program's own lists\n"
      "# by the build's target catalogo_pot; do not edit. Update a translation with\n"
      "#   msgmerge --update po/it.po po/scenario.pot\n"
      "# Words in braces ({codice}) are the named values the tool puts in.\n"
      "msgid \"\"\n"
      "msgstr \"\"\n"
      "\"Project-Id-Version: scenario\\n\"\n"
      "\"MIME-Version: 1.0\\n\"\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\"Content-Transfer-Encoding: 8bit\\n\"\n"
      "\"Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\\n\"\n";
  for (const testo_da_tradurre& t : testi_del_catalogo()) {
    s += "\nmsgctxt " + stringa_po(t.contesto) + "\nmsgid " + stringa_po(t.inglese) + "\n";
    if (t.plurale) {
      s += "msgid_plural " + stringa_po(t.plurale) + "\nmsgstr[0] \"\"\nmsgstr[1] \"\"\n";
    } else {
      s += "msgstr \"\"\n";
    }
  }
  return s;
}
