// The crew documents of the built-in texts and the built-in data file against
// the builder's: the order and the notes byte for byte, the card line for line
// but for the passing times the run computes, which are listed cell by cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "documents/dati_note.h"
#include "documents/dati_rallentamenti.h"
#include "documents/dati_scheda.h"
#include "scenario/compilazione/comando_documenti.h"
#include "scenario/documenti/documenti_predefiniti.h"
#include "tools/aiuti_prova.h"

namespace {

documenti_scenario documenti_incorporati(const std::string& dati) {
  prova::cartella_temporanea dir;
  richiesta_compilazione r;
  r.percorso_linea = dir.scrivi("Morsalo_Torvia_linea.txt", prova::testo_linea_incorporato());
  r.percorso_treno = dir.scrivi("Morsalo_Torvia_R20417-.txt", prova::testo_treno_incorporato());
  dir.scrivi("Morsalo_Torvia_R20417.toml", dati);
  compilazione_autore c;
  EXPECT_FALSE(prepara_compilazione(r, c));
  EXPECT_FALSE(esegui_compilazione(c, 0));
  documenti_scenario d;
  const std::optional<std::string> no = documenti_della_compilazione(c, d);
  EXPECT_FALSE(no) << *no;
  return d;
}

TEST(DocumentiIncorporati, TheOrderAndTheNotesAreTheBuildersByteForByte) {
  const documenti_scenario d = documenti_incorporati(testo_documenti(documenti_predefiniti()));
  EXPECT_EQ(impagina_rallentamenti(d.ordine), elenco_rallentamenti());
  EXPECT_EQ(impagina_note(d.note), elenco_note());
  EXPECT_TRUE(d.avvisi.empty()) << d.avvisi.front();
}

std::string senza_bianchi(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

TEST(DocumentiIncorporati, TheCardIsTheBuildersButForTheComputedPassingTimes) {
  // Every passing time of the card is computed: no station the train passes
  // has a scheduled time. The builder's were written by hand for the real
  // train; the run's are on the default performance, to the half minute.
  struct cella {
    std::string localita, costruttore, calcolata;
  };
  const std::vector<cella> attese = {
      {"deviatoio di uscita", "12.44", "12.44+"},
      {"Km 148.900", "12.44+", "12.45"},
      {"deviatoio di uscita", "12.57+", "12.57+"},
      {"Km 131.800", "12.59", "12.59+"},
      {"deviatoio di uscita", "13.10+", "13.10+"},
      {"deviatoio di uscita", "13.16+", "13.16+"},
      {"Km.108.550", "13.18", "13.18"},
      {"CRESPA", "13.22", "13.20"},
      {"segn. prot. TORVIA scalo", "13.24", "13.23"},
      {"TORVIA scalo", "13.26", "13.23+"},
  };
  const documenti_scenario d = documenti_incorporati(testo_documenti(documenti_predefiniti()));
  const std::vector<std::string> nostra = impagina_scheda(d.scheda);
  const std::vector<std::string> sua = elenco_scheda();
  ASSERT_EQ(nostra.size(), sua.size());
  std::vector<cella> calcolate;
  for (size_t i = 0; i < sua.size(); ++i) {
    // A passing time stands from the 6th place of the time cell (columns 61
    // to 76 of the line); the rest of the line must be the builder's.
    const bool passaggio = sua[i].size() >= 77 && sua[i][59] == '|' &&
                           sua[i].substr(65, 5).find_first_not_of("0123456789.") == std::string::npos;
    if (!passaggio) {
      EXPECT_EQ(nostra[i], sua[i]) << "line " << i + 1;
      continue;
    }
    EXPECT_EQ(nostra[i].substr(0, 60), sua[i].substr(0, 60)) << "line " << i + 1;
    EXPECT_EQ(nostra[i].substr(76), sua[i].substr(76)) << "line " << i + 1;
    calcolate.push_back({senza_bianchi(sua[i].substr(32, 26)), senza_bianchi(sua[i].substr(60, 16)),
                         senza_bianchi(nostra[i].substr(60, 16))});
  }
  EXPECT_EQ(calcolate.size(), attese.size());
  for (size_t i = 0; i < std::min(calcolate.size(), attese.size()); ++i) {
    EXPECT_EQ(calcolate[i].localita, attese[i].localita) << i;
    EXPECT_EQ(calcolate[i].costruttore, attese[i].costruttore) << attese[i].localita;
    EXPECT_EQ(calcolate[i].calcolata, attese[i].calcolata) << attese[i].localita;
  }
}

}  // namespace
