#ifndef SCENARIO_DOCUMENTS_IMPAGINAZIONE_H
#define SCENARIO_DOCUMENTS_IMPAGINAZIONE_H

#include <cstddef>
#include <string>
#include <vector>

// The layout of the three crew documents as a function of their data. Every
// text is a Windows-1252 string as printed; an empty text leaves its place
// blank. What does not fit its cell, or a table longer than the document has
// rows for, throws errore_esecuzione naming it: nothing is cut.

// One row of the timetable card.
struct riga_scheda {
  std::string velocita_limite;  // "Vel. Lim.", e.g. "100"
  std::string progressiva;      // "Progr Km", e.g. "149.550"
  std::string velocita_rs;      // "No Rs"
  std::string localita;         // as printed
  std::string arrivo;           // "12.48+": a "+" is a half minute
  std::string passaggio;
  std::string partenza;
  std::string recupero;  // "Rec", e.g. "1.0"
};

struct scheda_treno {
  std::string numero;           // the train number as printed, "20417"
  std::string da;               // "MORSALO/MORSK"
  std::string a;                // "SELVIA C.R."
  std::string categoria;        // "V160 B"
  std::string massa_frenata;    // "105%"
  std::string classificazione;  // "REGIONALE"
  std::string massa_bloccata;   // "300T"
  std::string nota;             // the row under the timetable
  std::vector<riga_scheda> righe;
};

// The card has room for this many timetable rows; the rest stay blank.
inline constexpr size_t righe_scheda_massime = 21;

// The card's lines, followed by the end marker.
std::vector<std::string> impagina_scheda(const scheda_treno& s);

// One slowdown: the stations before and after it in both language forms.
struct voce_rallentamento {
  std::string da;
  std::string a;
  std::string da_altra_lingua;
  std::string a_altra_lingua;
  int cippo = 0;  // the whole kilometre post passed before its start
  int velocita = 0;
  int lunghezza = 0;  // metres
  bool prescrizione_a = false;  // the whole train must respect it
};

struct ordine_rallentamento {
  std::string numero;  // the train number as printed
  std::string linea;   // "VALICORO/VALIKOR - SELVIA CAMPO ROSSO"
  std::vector<voce_rallentamento> rallentamenti;
};

// Each slowdown takes three rows of the order's 26.
inline constexpr size_t rallentamenti_massimi = 8;

std::vector<std::string> impagina_rallentamenti(const ordine_rallentamento& o);

struct note_scenario {
  std::string autore;
  std::string email;
  std::string numero;  // the author's progressive number of the scenario
  std::string data;    // "29.03.2001"
  // Each paragraph is one text, broken into lines of at most
  // larghezza_note characters at blanks.
  std::vector<std::string> paragrafi;
  std::vector<std::string> scenari_precedenti;
};

inline constexpr size_t larghezza_note = 94;

std::vector<std::string> impagina_note(const note_scenario& n);

// The text between a box's bars, centred (one blank more on the right when
// the rest is odd).
std::string al_centro(const std::string& testo, size_t larghezza);

#endif
