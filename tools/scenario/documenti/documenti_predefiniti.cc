/*
 * Builds [documenti] data for two starting points. For the built-in scenario, the head and notes
 * are copied from the default card, slowdown order and notes of the documents module, with rows
 * given by hand. The minimal starter holds only what its train number and endpoints supply. Both
 * set presente, so the result reads as a table that exists.
 */
#include "scenario/documenti/documenti_predefiniti.h"

#include "documents/dati_note.h"
#include "documents/dati_rallentamenti.h"
#include "documents/dati_scheda.h"

namespace {

// Builds a row that is not omitted; an empty no_rs or rec leaves that cell blank.
riga_data riga(int64_t posizione, std::optional<std::string> localita, std::optional<std::string> km,
               std::string no_rs, std::string rec = "") {
  riga_data r;
  r.posizione = posizione;
  r.localita = std::move(localita);
  r.km = std::move(km);
  r.no_rs = std::move(no_rs);
  r.rec = std::move(rec);
  return r;
}

}  // namespace

dati_documenti documenti_predefiniti() {
  const scheda_treno s = scheda_predefinita();
  const ordine_rallentamento o = ordine_predefinito();
  const note_scenario n = note_predefinite();
  dati_documenti d;
  d.presente = true;
  d.numero_treno = s.numero;
  d.da = s.da;
  d.a = s.a;
  d.categoria = s.categoria;
  d.massa_frenata = s.massa_frenata;
  d.classificazione = s.classificazione;
  d.massa_bloccata = s.massa_bloccata;
  d.nota = s.nota;
  d.linea = o.linea;
  d.autore = n.autore;
  d.email = n.email;
  d.numero_scenario = n.numero;
  d.data = n.data;
  d.paragrafi = n.paragrafi;
  d.scenari_precedenti = n.scenari_precedenti;
  // Each position here must match a station or a change of the speed limit on the built-in line,
  // or componi_documenti refuses the table.
  const std::string deviatoio = "deviatoio di uscita";
  d.righe = {
      riga(0, std::nullopt, "150.200", "30"),
      riga(700, deviatoio, "149.550", "100"),
      riga(1400, std::nullopt, std::nullopt, "130"),
      riga(16550, deviatoio, std::nullopt, "120"),
      riga(18500, std::nullopt, std::nullopt, "130"),
      riga(25900, "CALE'/KALTIG", std::nullopt, ""),
      riga(31800, deviatoio, std::nullopt, ""),
      riga(39150, deviatoio, std::nullopt, "120"),
      riga(41750, "Km.108.550", std::nullopt, "130"),
      riga(46000, std::nullopt, "105.300", "", "1.0"),
      riga(52950, "segn. prot. TORVIA scalo", std::nullopt, "75"),
      riga(53800, "TORVIA scalo", "95.350", ""),
  };
  return d;
}

dati_documenti documenti_minimi(const std::string& numero_treno, const std::string& da,
                                const std::string& a) {
  dati_documenti d;
  d.presente = true;
  d.numero_treno = numero_treno;
  d.da = da;
  d.a = a;
  d.classificazione = "REGIONALE";
  // The two lists are set empty rather than left none, so chiavi_mancanti does not name them and
  // testo_documenti writes them as []. The head keys left none are named as missing and left out
  // of the written text.
  d.paragrafi = std::vector<std::string>{};
  d.scenari_precedenti = std::vector<std::string>{};
  return d;
}
