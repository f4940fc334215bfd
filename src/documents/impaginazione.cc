#include "documents/impaginazione.h"

#include <iterator>

#include "documents/tabella.h"
#include "model/errore_esecuzione.h"
#include "text/scrittura.h"

namespace {

// Columns of the timetable: Vel. Lim., Vel. Marc., Progr Km, No Rs,
// Localita' di Servizio, Orario, Rec.
const tabella orario({5, 5, 10, 5, 28, 16, 5});

// A speed fills the first four places from the right; the fifth stays blank.
std::string cella_velocita(const std::string& v) { return a_destra(v, 4) + " "; }

std::string cella_progressiva(const std::string& km) { return a_destra(km, 8) + "  "; }

std::string cella_localita(const std::string& nome) { return a_sinistra("  " + nome, 28); }

// Places inside the time cell count from 1: arrival from 2 (its "+" at 7),
// passing from 6 (its "+" at 11), departure from 11.
std::string cella_orario(const riga_scheda& r) {
  std::string c = orario.bianca(5);
  scrivi_in(c, 2, r.arrivo);
  scrivi_in(c, 6, r.passaggio);
  scrivi_in(c, 11, r.partenza);
  return c;
}

std::string cella_recupero(const std::string& r) {
  std::string c = orario.bianca(6);
  scrivi_in(c, 2, r);
  return c;
}

std::string riga_orario(const riga_scheda& r) {
  return orario.riga({cella_velocita(r.velocita_limite), orario.bianca(1),
                      cella_progressiva(r.progressiva), cella_velocita(r.velocita_rs),
                      cella_localita(r.localita), cella_orario(r), cella_recupero(r.recupero)});
}

// The head's boxes: 19 characters on the left, 45 between, 14 on the right.
std::string riga_testata(const std::string& sinistra, const std::string& centro,
                         const std::string& destra) {
  return " |" + a_sinistra(sinistra, 19) + "|" + a_sinistra(centro, 45) + "|" +
         al_centro(destra, 14) + "|";
}

// Columns of the order: N., FRA LE STAZIONI, Inizio dopo il cippo
// chilometrico, Velocita', Lunghezza metri, Prescrizioni specifiche.
const tabella ordine({3, 28, 12, 10, 9, 12});

// The two stations between which a slowdown lies, in one language form.
std::string cella_stazioni(const std::string& da, const std::string& a) {
  return a_sinistra(da, 9) + "-  " + a_sinistra(a, 16);
}

// The order's rows for slowdowns and the blank rows after them.
constexpr size_t righe_ordine = 26;

// A paragraph broken at blanks into lines of at most `larghezza` characters;
// a longer word takes a line of its own.
std::vector<std::string> righe_paragrafo(const std::string& testo, size_t larghezza) {
  std::vector<std::string> r;
  std::string riga;
  size_t i = 0;
  while (i < testo.size()) {
    size_t fine = testo.find(' ', i);
    if (fine == std::string::npos) fine = testo.size();
    std::string parola = testo.substr(i, fine - i);
    i = fine + 1;
    if (parola.empty()) continue;
    if (!riga.empty() && riga.size() + 1 + parola.size() > larghezza) {
      r.push_back(riga);
      riga.clear();
    }
    riga += (riga.empty() ? "" : " ") + parola;
  }
  if (!riga.empty()) r.push_back(riga);
  return r;
}

}  // namespace

std::string al_centro(const std::string& testo, size_t larghezza) {
  if (testo.size() > larghezza) return a_sinistra(testo, larghezza);  // throws
  size_t resto = larghezza - testo.size();
  return std::string(resto / 2, ' ') + testo + std::string(resto - resto / 2, ' ');
}

std::vector<std::string> impagina_scheda(const scheda_treno& s) {
  if (s.righe.size() > righe_scheda_massime) {
    throw errore_esecuzione("the timetable card has room for " +
                            std::to_string(righe_scheda_massime) + " rows, not " +
                            std::to_string(s.righe.size()));
  }
  std::vector<std::string> e = {
      "",
      " ",
      "  ___________________                                               ______________",
      riga_testata("", "                    SCHEDA", ""),
      riga_testata("   TRENO n." + s.numero, "                   da: " + s.da, s.categoria),
      " |___________________|" + a_sinistra("                    a: " + s.a, 45) + "|" +
          al_centro(s.massa_frenata, 14) + "|",
      "                                                                   |______________|",
      "  ___________________                ___________________",
      " |  CLASSIFICAZIONE  |              |  MASSA BLOCCATA   |       ",
      " |" + a_sinistra("   " + s.classificazione, 19) + "|              |" +
          a_sinistra("      " + s.massa_bloccata, 19) + "|",
      " |___________________|              |___________________|",
      "",
      "  " + std::string(80, '_'),
      " | Vel.| Vel.| Progr Km |  No |   Localita' di  Servizio   |     Orario     | Rec |",
      " | Lim.|Marc.|          |  Rs |                            |                |     |",
      orario.righello(),
      orario.vuota(),
  };
  for (const riga_scheda& r : s.righe) e.push_back(riga_orario(r));
  for (size_t i = s.righe.size(); i < righe_scheda_massime; ++i) e.push_back(orario.vuota());
  // Cells 2 to 6 merge into one cell for the note.
  e.push_back(tabella({5, 68, 5}).riga(
      {orario.bianca(0), a_sinistra("   " + s.nota, 68), orario.bianca(6)}));
  for (int i = 0; i < 6; ++i) e.push_back(orario.vuota());
  e.push_back(orario.righello());
  e.push_back("");
  e.push_back(fine_elenco);
  return e;
}

std::vector<std::string> impagina_rallentamenti(const ordine_rallentamento& o) {
  if (o.rallentamenti.size() > rallentamenti_massimi) {
    throw errore_esecuzione("the slowdown order has room for " +
                            std::to_string(rallentamenti_massimi) + " slowdowns, not " +
                            std::to_string(o.rallentamenti.size()));
  }
  std::vector<std::string> e = {
      "",
      "                               Modulo M. 3",
      "                           ORDINE DI RALLENTAMENTO",
      " " + std::string(80, '_'),
      "  Linea  " + o.linea,
      "",
      "  Si ordina al macchinista del treno " + o.numero +
          " di effettuare i seguenti rallentamenti",
      "  " + std::string(79, '_'),
      " |   |                            |Inizio dopo |          |         |            |",
      " | N.|      FRA LE STAZIONI       | il cippo   | Velocita'|Lunghezza|Prescrizioni|",
      " |   |   (o nelle Stazioni di)    |chilometrico|          |   metri | specifiche |",
      ordine.righello(),
  };
  // A slowdown takes three rows: a blank one, the figures with the first
  // form of the station names, then the second form alone.
  size_t numero = 0;
  for (const voce_rallentamento& r : o.rallentamenti) {
    ++numero;
    e.push_back(ordine.vuota());
    e.push_back(ordine.riga({al_centro(std::to_string(numero), 3), cella_stazioni(r.da, r.a),
                             al_centro(std::to_string(r.cippo), 12),
                             al_centro(std::to_string(r.velocita), 10),
                             al_centro(std::to_string(r.lunghezza), 9),
                             al_centro(r.prescrizione_a ? "A" : "---", 12)}));
    e.push_back(ordine.riga({ordine.bianca(0), cella_stazioni(r.da_altra_lingua, r.a_altra_lingua),
                             ordine.bianca(2), ordine.bianca(3), ordine.bianca(4),
                             ordine.bianca(5)}));
  }
  for (size_t i = 3 * o.rallentamenti.size(); i < righe_ordine; ++i) e.push_back(ordine.vuota());
  e.push_back(ordine.righello());
  // The key of the prescriptions, D before C as on the printed form, whose
  // misspelt "Rallentamneto" the copy keeps.
  const char* chiave[] = {
      "",
      "              Prescrizioni specifiche",
      " A - Da rispettare con tutto il treno (per i treni viaggiatori)",
      " B - Interessa anche la stazione di.......",
      " D - Rallentamneto N. ... e N. ...  sono contigui",
      " C - Da rispettare dalle ore ....  alle ore ..... di tutti",
      "     i giorni esclusi i seguenti:.........",
      fine_elenco,
  };
  e.insert(e.end(), std::begin(chiave), std::end(chiave));
  return e;
}

std::vector<std::string> impagina_note(const note_scenario& n) {
  std::vector<std::string> e = {
      "AUTORE: " + n.autore,
      "INDIRIZZO EMAIL: " + n.email,
      "NUMERO PROGRESSIVO SCENARIO: " + n.numero,
      "DATA REALIZZAZIONE SCENARIO: " + n.data,
      "",
      "",
  };
  for (const std::string& p : n.paragrafi) {
    std::vector<std::string> righe = righe_paragrafo(p, larghezza_note);
    if (righe.empty()) righe.emplace_back();  // an empty paragraph is a blank line
    e.insert(e.end(), righe.begin(), righe.end());
  }
  e.insert(e.end(), {"", "", "", "SCENARI PRECEDENTEMENTE REALIZZATI:", ""});
  e.insert(e.end(), n.scenari_precedenti.begin(), n.scenari_precedenti.end());
  e.push_back(fine_elenco);
  return e;
}
