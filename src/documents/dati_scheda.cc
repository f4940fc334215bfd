/*
 * Fills the built-in timetable card by hand, lays it out with impagina_scheda and writes it under
 * the name nome_scheda derives from the model, which decides nothing else in the card.
 */
#include "documents/dati_scheda.h"

#include "model/nomi_file.h"
#include "text/scrittura.h"

scheda_treno scheda_predefinita() {
  scheda_treno s;
  s.numero = "20417";
  s.da = "MORSALO/MORSK";
  s.a = "SELVIA C.R.";
  s.categoria = "V160 B";
  // Centred in its 14-character box: 10 blanks remain, 5 on each side.
  s.massa_frenata = "105%";
  s.classificazione = "REGIONALE";
  s.massa_bloccata = "300T";
  // Printed after three blanks in the 68-character cell that merges columns 2 to 6: its 55
  // characters fit, while more than 65 would make the layout throw.
  s.nota = "SEGUONO INFORMAZIONI TRATTO TORVIA - SELVIA CAMPO ROSSO";
  // Velocita' limite, progressiva, No Rs, localita', arrivo, passaggio,
  // partenza, Rec.
  s.righe = {
      {"30", "150.200", "30", "MORSALO/MORSK", "", "", "12.43", ""},
      {"100", "149.550", "100", "deviatoio di uscita", "", "12.44", "", ""},
      {"150", "148.900", "130", "Km 148.900", "", "12.44+", "", ""},
      {"", "142.500", "", "PRADELLA/PRADL", "12.48+", "", "12.49", ""},
      {"", "139.300", "", "SORVINO/SORWEIN", "12.51+", "", "12.52", ""},
      {"", "134.150", "", "ULSA/ULSACH", "12.56+", "", "12.57", ""},
      {"120", "133.750", "120", "deviatoio di uscita", "", "12.57+", "", ""},
      {"150", "131.800", "130", "Km 131.800", "", "12.59", "", ""},
      {"", "128.400", "", "TESSO/TESSACH", "13.00+", "", "13.01", ""},
      {"", "124.400", "", "CALE'/KALTIG", "13.05+", "", "13.06", ""},
      {"", "119.000", "", "PIANOLDO/PLANOLD", "13.09+", "", "13.10", ""},
      {"135", "118.500", "", "deviatoio di uscita", "", "13.10+", "", ""},
      {"", "111.600", "", "ROCCAFONDA", "13.15+", "", "13.16", ""},
      {"120", "111.150", "120", "deviatoio di uscita", "", "13.16+", "", ""},
      {"135", "108.550", "130", "Km.108.550", "", "13.18", "", ""},
      {"", "105.300", "", "CRESPA", "", "13.22", "", "1.0"},
      {"75", "97.350", "75", "segn. prot. TORVIA scalo", "", "13.24", "", ""},
      {"", "95.350", "", "TORVIA scalo", "", "13.26", "", ""},
      {"", "94.800", "", "TORVIA", "13.29", "", "", ""},
  };
  // 19 rows of the card's 21: the last 2 stay blank, and a 22nd would make impagina_scheda throw.
  return s;
}

std::vector<std::string> elenco_scheda() { return impagina_scheda(scheda_predefinita()); }

void dati_scheda(const modello& m, archivio& a) { scrivi_elenco(a, nome_scheda(m), elenco_scheda()); }
