// The kinds of warning for texts that compile as written and yet cannot be
// what the author meant, each with the words its messages are made of.

#include <string>
#include <string_view>

#include "scenario/compilazione/avvisi_plausibili.h"

namespace {

// A record kind as an author names one record of it.
std::string un_record(std::string_view genere) {
  struct voce {
    std::string_view genere, nome;
  };
  static const voce nomi[] = {
      {"lunghezza percorso", "a line length"},
      {"progressiva chilometrica", "a kilometre progressive"},
      {"sfondo", "a background"},
      {"ripetizione segnali", "a signal repetition"},
      {"pendenza", "a gradient"},
      {"curva", "a curve"},
      {"montagna", "a mountain stretch"},
      {"indicatori_vmax", "a pair of speed indicators"},
      {"cartello_indicatore", "a sign"},
      {"massa frenata", "a braked mass"},
      {"vetture", "a number of cars"},
      {"velocita", "a speed limit"},
      {"aderenza", "an adhesion"},
      {"orologio", "a clock"},
      {"sabbia", "a sand supply"},
      {"segnale", "a signal"},
      {"rallentamento", "a slowdown"},
      {"abbattimento", "an abbattimento item"},
      {"stazione", "a station"},
  };
  for (const voce& v : nomi) {
    if (v.genere == genere) return std::string(v.nome);
  }
  return "a \"" + std::string(genere) + "\" record";
}

// "this slowdown", "this speed limit".
std::string questo(const argomenti& a) {
  const std::string u = un_record(valore_di(a, "genere"));
  return "this" + u.substr(u.find(' '));
}

std::string ordinale(const std::string& numero) {
  const long long v = std::stoll(numero);
  const long long d = v % 10, c = v % 100;
  const char* s = c >= 11 && c <= 13 ? "th" : d == 1 ? "st" : d == 2 ? "nd" : d == 3 ? "rd" : "th";
  return numero + s;
}

std::string parole_non_sotto(const argomenti& a, lingua) {
  const std::string& limite = valore_di(a, "limite");
  const std::string* dove = argomento_di(a, "dove");
  return ": this slowdown's speed of " + valore_di(a, "velocita") + " km/h is not below the speed limit of " + limite +
         " km/h in force where it starts (" + valore_di(a, "posizione") + " m" + (dove ? ", set by " + *dove : "") +
         "), so it slows nothing; write a speed below " + limite + " km/h, or leave the slowdown out";
}

std::string parole_limite_zero(const argomenti& a, lingua) {
  const std::string& come = valore_di(a, "come");
  const std::string tratto = "from " + valore_di(a, "da") + " m to " + valore_di(a, "a") + " m";
  const std::string stazioni =
      "the first station (" + valore_di(a, "prima_stazione") + " m) and the last (" + valore_di(a, "ultima_stazione") + " m)";
  if (come == "nessuno") {
    return ": the train text gives no speed limit, so the limit is 0 km/h " + tratto + ", between " + stazioni +
           ", and the train can never run there; write a speed limit from " + valore_di(a, "da") + " m on";
  }
  if (come == "prima") {
    return ": no speed limit is in force before the first one, so the limit is 0 km/h " + tratto + ", which the "
           "train must run between " + stazioni + ", and it can never run there; write a speed limit at " +
           valore_di(a, "da") + " m before this one";
  }
  return ": this speed limit of 0 km/h holds " + tratto + ", which the train must run between " + stazioni +
         ", so it can never run there; write the speed the train may run at";
}

std::string parole_oltre_400(const argomenti& a, lingua) {
  return ": " + questo(a) + " lets the train run at " + valore_di(a, "velocita") +
         " km/h, more than the 400 km/h any train runs, as if a position stood in the speed's place; write the "
         "position first, then the speed in km/h";
}

std::string parole_scambiati(const argomenti& a, lingua) {
  const std::string& p = valore_di(a, "posizione");
  const std::string& v = valore_di(a, "velocita");
  return ": " + questo(a) + " stands at " + p + " m with a speed of " + v +
         " km/h, which reads as its speed and its position the wrong way round; write the position first, then "
         "the speed: \"" + v + ", " + p + "\"";
}

std::string parole_lato_ignoto(const argomenti& a, lingua) {
  const std::string& c = valore_di(a, "classe");
  const std::string* l = argomento_di(a, "lettera");
  return (l ? ": \"" + *l + "\" is not a side, and" : " names no side, and") +
         std::string(" a curve without an \"s\" turns to side d, so this one does; write \"curvas") + c +
         "\" for side s or \"curvad" + c + "\" for side d";
}

// "1 value", "11 values".
std::string valori(const std::string& quanti) { return quanti + (quanti == "1" ? " value" : " values"); }

std::string parole_numero_valori(const argomenti& a, lingua) {
  const std::string& attesi = valore_di(a, "attesi");
  const std::string& scritti = valore_di(a, "scritti");
  const std::string prende = ": " + un_record(valore_di(a, "genere")) + " takes " + valori(attesi) +
                             ", and this line has " + scritti;
  const long long in_piu = std::stoll(scritti) - std::stoll(attesi);
  if (in_piu < 0) {
    return prende + ", so the " + ordinale(std::to_string(std::stoll(scritti) + 1)) +
           " is read from the line after; write " + valori(attesi) + " on this line";
  }
  const std::string dopo = " after the " + ordinale(attesi);
  if (in_piu == 1) {
    return prende + "; the field" + dopo + " is read as a keyword field, matches no record and is passed over; "
           "write " + valori(attesi);
  }
  return prende + "; the " + std::to_string(in_piu) + " fields" + dopo + " are read as keyword fields, match no "
         "record and are passed over; write " + valori(attesi);
}

}  // namespace

const genere_avviso avviso_rallentamento_non_sotto = {
    "slowdown_not_below_limit", "a slowdown's speed is not below the speed limit in force where it starts",
    parole_non_sotto};
const genere_avviso avviso_limite_zero = {
    "speed_limit_zero", "a speed limit of 0 km/h holds between the first station and the last", parole_limite_zero};
const genere_avviso avviso_velocita_oltre_400 = {
    "speed_above_400", "a speed limit or a slowdown's speed above 400 km/h", parole_oltre_400};
const genere_avviso avviso_valori_scambiati = {
    "position_and_speed_swapped",
    "a speed limit or a slowdown at a position below 100 m with a speed in the thousands: the two look swapped",
    parole_scambiati};
const genere_avviso avviso_lato_curva_ignoto = {
    "curve_side_not_s_or_d", "a curve keyword whose side letter is neither s nor d turns to side d",
    parole_lato_ignoto};
const genere_avviso avviso_numero_valori = {
    "value_count_differs", "a record's line has more or fewer values than the record takes", parole_numero_valori};
