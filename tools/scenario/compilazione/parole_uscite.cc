/*
 * Puts the output sentences into language `l` through frase under contesto_sostituzione, and
 * gathers them with the replacement's and timing's sentences for the catalogue.
 */
#include "scenario/compilazione/parole_uscite.h"

std::string parole_uscita(lingua l, const char* modello, const argomenti& a) {
  return frase(l, contesto_sostituzione, modello, a);
}

std::vector<testo_da_tradurre> testi_da_tradurre_delle_uscite() {
  std::vector<testo_da_tradurre> t;
  for (const char* x : frasi_sostituzione) t.push_back({contesto_sostituzione, x});
  // A sentence added to the header needs an entry in this list as well, or this list gives the
  // catalogue no entry for it.
  for (const char* x : {uscita_scritto, uscita_non_cartella, uscita_e_cartella, uscita_e_il_testo, uscita_non_creata,
                        uscita_non_scritto, uscita_fallita, uscita_senza_documenti, uscita_errore_documenti,
                        uscita_errore_marcia, uscita_senza_linea}) {
    t.push_back({contesto_sostituzione, x});
  }
  // Timing's sentences are keyed under "timing", not contesto_sostituzione.
  for (const char* x : parole_timing) t.push_back({"timing", x});
  return t;
}
