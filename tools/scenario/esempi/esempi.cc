/*
 * Holds the starters that `scenario init` writes, each a line text and a train text built once
 * from lists of lines by testo_da_elenco when esempi_scenario is first called. Only comment lines,
 * fields that start with "- ", change with the language: testo_nella_lingua looks each one up in
 * the catalogue under the "esempio" context. testi_da_tradurre_degli_esempi gathers the same keys
 * from the minimal starter's lists, together with every --list description, so the catalogue can
 * hold them. cerca_esempio finds a starter by its --example name.
 */
#include "scenario/esempi/esempi.h"

#include "line/dati_linea.h"
#include "text/codifica.h"
#include "text/scrittura.h"
#include "train/dati_treno.h"

namespace {

// A short line with one record of each kind a first scenario needs. Each
// section opens with one comment line (a field with a hyphen); comments hold
// no comma, which would split them into a second field.
std::vector<std::string> linea_minima() {
  // Records are comma-separated fields padded with blanks; their numbers and keywords are the same
  // in every language, because testo_nella_lingua rewrites only the "- " lines.
  return {
      "- A minimal line of 5 km: one record of each kind",
      "[generale]",
      "- the line: its length and its kilometre progressives",
      "lunghezza percorso,    5000",
      "progressiva chilometrica uno,    0,    20000,    1",
      "progressiva chilometrica due,    0,    0,    0",
      "progressiva chilometrica tre,    0,    0,    0",
      "- the landscape backgrounds",
      "sfondo uno,    0",
      "sfondo due,    0",
      "sfondo tre,    1",
      "- signal repetition with 4 codes over the whole line",
      "ripetizione segnali 4 codici,    0,    5000",
      "[curve]",
      "- one curve of class 4 to side d: start and length in metres",
      "curvad4,  1500,  300",
      "[pendenze]",
      "- level then a climb of 5 per mille from 2000 m to 3000 m",
      "pendenza,   0,    0",
      "pendenza,  2000,   5",
      "pendenza,  3000,   0",
      "[montagne]",
      "- a lit mountain stretch of kind 2 from 2500 m to 3500 m",
      "montagna,  2500,  3500,  12",
      "[cartelli]",
      "- the boards of the 100 km/h limit on both sides",
      "indicatori_vmax,  950,  100,  100,  100,  0,  100,  100,  100,  0",
      "[indicazioni]",
      "- a sign board before the mountain",
      "cartello_indicatore,  2450,   (GALLERIA   )(DEL MONTE  )",
      "[fine]",
      fine_elenco,
  };
}

// The train text that runs over linea_minima: its stations at 0 m and 4000 m and its signals at
// 1500 m and 3600 m all lie inside that line's 5000 m.
std::vector<std::string> treno_minimo() {
  return {
      "- The train M100 over the minimal line",
      "[generale]",
      "- the train: coaches and braked mass and sand and the clock at the start",
      "numero vetture,    3",
      "percentuale massa frenata,    110",
      "sabbia,    200",
      "orologio,    7  58  0",
      "[aderenze]",
      "- the adhesion from 0 m on",
      "aderenza,       0,    60",
      "[vel_limite]",
      "- the speed limits: 60 km/h from 0 m and 100 km/h from 1000 m",
      "velocita,       0,    60",
      "velocita,    1000,   100",
      "[stazioni]",
      "- two stations with their scheduled times: Alba 8.00 and Borgo 8.05",
      "stazione,       0, 12,  600,  0, 0, 0,  1,1,0,  2,1,1,    1,   8, 0, 0, Alba",
      "stazione,    4000, 12,  600,  0, 0, 0,  1,1,0,  2,1,1,   30,   8, 5, 0, Borgo",
      "[rallentamenti]",
      "- a slowdown to 60 km/h over 200 m with its boards",
      "rallentamento,    2000,    60,  200, 0,  1,  0",
      "[segnali]",
      "- the departure signal of Alba and the home signal of Borgo",
      "segnale,    1500,   1, 5, 0,  0, 0,    0,  3,0,0, 0",
      "segnale,    3600,   2, 3, 1,  0, 0,    2,  2,1,0, 0",
      "[codici]",
      "[fine]",
      fine_elenco,
  };
}

}  // namespace

// A comment line is a field that begins with a hyphen: "- words".
constexpr std::string_view segno_commento = "- ";

std::string testo_nella_lingua(const std::string& byte, lingua l) {
  // The comment lines are written in English, so the bytes come back untouched for English.
  if (l == lingua::en) return byte;
  std::string r;
  size_t i = 0;
  while (i < byte.size()) {
    // fine points just past the CR LF, so riga keeps its own line ending; a last line without one
    // runs to the end of the text.
    size_t fine = byte.find("\r\n", i);
    fine = fine == std::string::npos ? byte.size() : fine + 2;
    std::string riga = byte.substr(i, fine - i);
    i = fine;
    if (riga.rfind(segno_commento, 0) == 0) {
      // a_capo is where the words end: before a trailing CR LF, or at the line's end. For "- the
      // train\r\n" (13 bytes) it is 11, so parole is "the train".
      const size_t a_capo = riga.size() >= 2 && riga.compare(riga.size() - 2, 2, "\r\n") == 0 ? riga.size() - 2 : riga.size();
      const std::string parole = riga.substr(segno_commento.size(), a_capo - segno_commento.size());
      // traduci hands back the English pointer when the catalogue has no Italian; when the
      // conversion back to Windows-1252 gives no value, the line stays as written.
      const std::optional<std::string> tradotte = utf8_a_cp1252(traduci(l, "esempio", parole.c_str()));
      // The line ending is put back after the translated words.
      if (tradotte) riga = std::string(segno_commento) + *tradotte + riga.substr(a_capo);
    }
    r += riga;
  }
  return r;
}

std::vector<testo_da_tradurre> testi_da_tradurre_degli_esempi() {
  // The minimal starter's comment lines, taken from its texts, and each
  // starter's line of --list.
  static const std::vector<std::string> righe = [] {
    std::vector<std::string> tutte;
    // Only the minimal starter's lists are walked, so the builtin starter's comment lines are
    // never catalogue keys.
    for (const auto& elenco : {linea_minima(), treno_minimo()}) {
      for (const std::string& r : elenco) {
        // Dropping the "- " gives the same key that testo_nella_lingua looks up.
        if (r.rfind(segno_commento, 0) == 0) tutte.push_back(r.substr(segno_commento.size()));
      }
    }
    return tutte;
  }();
  std::vector<testo_da_tradurre> t;
  // righe is static, so the c_str() pointers stored here stay valid after the return; a local
  // vector would leave them dangling.
  for (const std::string& r : righe) t.push_back({"esempio", r.c_str()});
  // The descriptions are string literals held in the static vector, so their pointers outlive the
  // call.
  for (const esempio_scenario& e : esempi_scenario()) t.push_back({"esempio", e.descrizione});
  return t;
}

// Built on the first call and kept until exit, so the pointers cerca_esempio returns stay valid.
// Order matters: init takes the first entry as the default and writes its texts untranslated.
const std::vector<esempio_scenario>& esempi_scenario() {
  static const std::vector<esempio_scenario> tutti = {
      {"builtin", "the built-in scenario: a 62 km line and the train R20417 (the default)", "Morsalo_Torvia",
       "R20417", testo_da_elenco(elenco_linea()), testo_da_elenco(elenco_treno())},
      {"minimal", "a 5 km line and the train M100, with one record of each kind a scenario needs",
       "Minimo", "M100", testo_da_elenco(linea_minima()), testo_da_elenco(treno_minimo())},
  };
  return tutti;
}

const esempio_scenario* cerca_esempio(const std::string& nome) {
  // Exact, case-sensitive comparison with the name given to --example; the result points into the
  // static vector.
  for (const esempio_scenario& e : esempi_scenario()) {
    if (nome == e.nome) return &e;
  }
  return nullptr;
}
