/*
 * Fills the map's word templates in the chosen language and lists every template for the
 * translation test. parole_mappa looks up the template's translation under the map context, then
 * has componi put in each named value from the call's list.
 */
#include "scenario/mappa/parole_mappa.h"

#include <string_view>

namespace {

constexpr const char* contesto_mappa = "mappa";

}  // namespace

std::string parole_mappa(lingua l, const char* modello, std::initializer_list<valore_mappa> valori) {
  // A name missing from the list gives nothing, which leaves the placeholder to componi; with
  // duplicate names the first one wins.
  return componi(traduci(l, contesto_mappa, modello), [&](std::string_view nome) -> std::optional<std::string> {
    for (const valore_mappa& v : valori) {
      if (nome == v.nome) return v.valore;
    }
    return std::nullopt;
  });
}

std::vector<testo_da_tradurre> testi_da_tradurre_della_mappa() {
  using namespace parola_mappa;
  std::vector<testo_da_tradurre> t;
  // A template missing from this list is not checked by the translation test.
  for (const char* p :
       {gruppo_avvisi, gruppo_cartelli, gruppo_indicatori, gruppo_segnali, curva, fine_linea_a, fine_linea,
        piano_girato, legenda_stazione, legenda_segnale, legenda_rallentamento, legenda_cartello, legenda_indicatori,
        profilo_illeggibile, senza_profilo, nome_e_treno, riepilogo, disegnata_da_a, errore_registrato,
        etichetta_omessa, etichette_omesse, con_errore, senza_griglia, stazione, cella_di_fermata, limite_velocita,
        rallentamento, pendenza, aderenza, km_lungo_la_linea, velocita_marcia, frenata, punto_marcia, velocita,
        soffitto, frenate, grafico_orario, fermata_prevista, transito_previsto, margine, marcia_piu_rapida, orario,
        marcia_non_disegnata, treno_assente, nessuna_compilazione, testi_non_compilati, errore_numero,
        km_progressive, coda, legenda_rallentamento_grafico, legenda_gruppo, legenda_curva, legenda_cambio,
        legenda_coda}) {
    t.push_back({contesto_mappa, p});
  }
  return t;
}
