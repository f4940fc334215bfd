/*
 * Keeps the one list of every warning kind the compiler can raise, grouped by what the texts lose,
 * what compiles but is damaged, the running of the train, and what compiles but cannot be meant.
 * It also derives from that list the sentences the translation catalogue needs. The list is a
 * function-local static built on the first call and returned by reference, so every caller sees
 * the same pointers in the same order.
 */
#include "scenario/compilazione/registro_avvisi.h"

#include "scenario/compilazione/avvisi_danni.h"
#include "scenario/compilazione/avvisi_marcia.h"
#include "scenario/compilazione/avvisi_plausibili.h"
#include "scenario/compilazione/rapporto.h"

const std::vector<const genere_avviso*>& generi_avviso() {
  // A kind absent from this list yields no sentence in testi_dei_generi, whatever header declares
  // it.
  static const std::vector<const genere_avviso*> tutti = {
      &avviso_record_sconosciuto,
      // What the texts lose: errors of the tool (rapporto.h).
      &avviso_fuori_sezione, &avviso_testo_tagliato, &avviso_senza_generale, &avviso_parola_storpiata,
      // What compiles without an error but not as written (avvisi_danni.h).
      &avviso_pendenza_fuori_campo,      &avviso_aderenza_fuori_campo,   &avviso_tempo_segnale_fuori_campo,
      &avviso_cifra_segnale_fuori_campo, &avviso_indicatore_illeggibile, &avviso_abbattimento_fuori_campo,
      &avviso_velocita_arrotondata,      &avviso_lunghezza_con_testo,    &avviso_lato_curva,
      &avviso_classi_curva,              &avviso_piu_record,             &avviso_fermata_sopra_oggetto,
      &avviso_codici_sovrascritti,       &avviso_orario_indietro,        &avviso_ora_fuori_campo,
      &avviso_sosta_senza_orario,        &avviso_oltre_la_linea,         &avviso_orario_troppo_stretto,
      &avviso_ultimo_campo,              &avviso_commento_non_letto,     &avviso_terzo_trattino,
      &avviso_lati_segnale_fuori_campo,  &avviso_tempo_segnale_allungato, &avviso_tempo_segnale_perso,
      &avviso_rallentamento_fuori_campo, &avviso_tabelle_perse,          &avviso_opzione_azzerata,
      &avviso_montagna_cambiata,         &avviso_progressiva_azzerata,
      // The running of the train (avvisi_marcia.h).
      &avviso_frenata_rallentamento,
      // What compiles as written but cannot be meant (avvisi_plausibili.h).
      &avviso_rallentamento_non_sotto,   &avviso_limite_zero,            &avviso_velocita_oltre_400,
      &avviso_valori_scambiati,          &avviso_lato_curva_ignoto,      &avviso_numero_valori,
  };
  return tutti;
}

std::vector<testo_da_tradurre> testi_dei_generi() {
  std::vector<testo_da_tradurre> t;
  for (const genere_avviso* g : generi_avviso()) {
    // A kind can give one sentence keyed by its own code, a function returning sentences under
    // their own contexts, both, or neither. Nothing is deduplicated, so a sentence shared by two
    // kinds is pushed twice.
    if (g->frase) t.push_back({g->codice, g->frase});
    if (g->testi) {
      for (const testo_da_tradurre& x : g->testi()) t.push_back(x);
    }
  }
  return t;
}
