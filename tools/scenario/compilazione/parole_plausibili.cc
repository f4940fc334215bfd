// The kinds of warning for texts that compile as written and yet cannot be
// what the author meant, each with the words its messages are made of.

#include <optional>
#include <string>
#include <string_view>

#include "scenario/compilazione/avvisi_plausibili.h"

namespace {

// A record kind as an author names one record of it.
struct nome_record {
  // The record kind as the analyses name it in the genere argument.
  const char* genere;
  // The English noun phrase with its article; it is translated under value_count_differs when
  // shown.
  const char* nome;
};
// Searched in order by un_record, and each nome is put in the catalogue by testi_numero_valori.
constexpr nome_record nomi_dei_record[] = {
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

}  // namespace

// {ordinale} names which value came from the next line, as in "the 2nd value".
const char* const nota_valore_dalla_riga_dopo = "the {ordinale} value was read here, from the line after";

namespace {

// A kind not in the table gets a phrase built around it, so "foo" gives: a "foo" record.
std::string un_record(std::string_view genere) {
  for (const nome_record& v : nomi_dei_record) {
    if (v.genere == genere) return v.nome;
  }
  return "a \"" + std::string(genere) + "\" record";
}

// "1st", "12th", "23rd".
std::string ordinale(const std::string& numero) {
  // Looks at the last digit and the last two digits. The numbers 11, 12 and 13 end in th although
  // their last digits are 1 to 3, so 12 gives "12th", 23 gives "23rd" and 101 gives "101st".
  // std::stoll throws on text that is not a number.
  const long long v = std::stoll(numero);
  const long long d = v % 10, c = v % 100;
  const char* s = c >= 11 && c <= 13 ? "th" : d == 1 ? "st" : d == 2 ? "nd" : d == 3 ? "rd" : "th";
  return numero + s;
}

// The sentences of these kinds, one for each case, as the catalogue keys
// them by each kind's code.
constexpr const char* non_sotto[] = {
    ": this slowdown's speed of {velocita} km/h is not below the speed limit of {limite} km/h in force where it "
    "starts ({posizione} m), so it slows nothing; write a speed below {limite} km/h, or leave the slowdown out",
    ": this slowdown's speed of {velocita} km/h is not below the speed limit of {limite} km/h in force where it "
    "starts ({posizione} m, set by {dove}), so it slows nothing; write a speed below {limite} km/h, or leave the "
    "slowdown out",
};
constexpr const char* limite_zero[] = {
    ": the train text gives no speed limit, so the limit is 0 km/h from {da} m to {a} m, between the first station "
    "({prima_stazione} m) and the last ({ultima_stazione} m), and the train can never run there; write a speed limit "
    "from {da} m on",
    ": no speed limit is in force before the first one, so the limit is 0 km/h from {da} m to {a} m, which the train "
    "must run between the first station ({prima_stazione} m) and the last ({ultima_stazione} m), and it can never run "
    "there; write a speed limit at {da} m before this one",
    ": this speed limit of 0 km/h holds from {da} m to {a} m, which the train must run between the first station "
    "({prima_stazione} m) and the last ({ultima_stazione} m), so it can never run there; write the speed the train "
    "may run at",
};
constexpr const char* oltre_400[] = {
    ": this speed limit lets the train run at {velocita} km/h, more than the 400 km/h any train runs, as if a "
    "position stood in the speed's place; write the position first, then the speed in km/h",
    ": this slowdown lets the train run at {velocita} km/h, more than the 400 km/h any train runs, as if a position "
    "stood in the speed's place; write the position first, then the speed in km/h",
};
constexpr const char* scambiati[] = {
    ": this speed limit stands at {posizione} m with a speed of {velocita} km/h, which reads as its speed and its "
    "position the wrong way round; write the position first, then the speed: \"{velocita}, {posizione}\"",
    ": this slowdown stands at {posizione} m with a speed of {velocita} km/h, which reads as its speed and its "
    "position the wrong way round; write the position first, then the speed: \"{velocita}, {posizione}\"",
};
constexpr const char* lato_ignoto[] = {
    ": \"{lettera}\" is not a side, and a curve without an \"s\" turns to side d, so this one does; write "
    "\"curvas{classe}\" for side s or \"curvad{classe}\" for side d",
    " names no side, and a curve without an \"s\" turns to side d, so this one does; write \"curvas{classe}\" for "
    "side s or \"curvad{classe}\" for side d",
};

std::string parole_non_sotto(const argomenti& a, lingua l) {
  // The sentence that names the record setting the limit is used only when a dove argument is
  // present.
  return frase(l, "slowdown_not_below_limit", non_sotto[argomento_di(a, "dove") ? 1 : 0], a);
}

std::string parole_limite_zero(const argomenti& a, lingua l) {
  const std::string& come = valore_di(a, "come");
  // The value "nessuno" selects the no-limit-in-the-text sentence and "prima" the
  // gap-before-the-first-limit sentence. Any other value selects the sentence for a limit written
  // as 0.
  return frase(l, "speed_limit_zero", limite_zero[come == "nessuno" ? 0 : come == "prima" ? 1 : 2], a);
}

// The case of a speed limit, or of a slowdown: the only kinds these warn of.
size_t velocita_o_rallentamento(const argomenti& a) { return valore_di(a, "genere") == "rallentamento" ? 1 : 0; }

std::string parole_oltre_400(const argomenti& a, lingua l) {
  return frase(l, "speed_above_400", oltre_400[velocita_o_rallentamento(a)], a);
}

std::string parole_scambiati(const argomenti& a, lingua l) {
  return frase(l, "position_and_speed_swapped", scambiati[velocita_o_rallentamento(a)], a);
}

std::string parole_lato_ignoto(const argomenti& a, lingua l) {
  // With a lettera argument the sentence quotes the letter; without one, it says the keyword names
  // no side.
  return frase(l, "curve_side_not_s_or_d", lato_ignoto[argomento_di(a, "lettera") ? 0 : 1], a);
}

// Too few values, one field too many, more fields too many: each with its
// form for a record of one value and of more.
constexpr const char* numero_valori[][2] = {
    {": {record} takes {attesi} value, and this line has {scritti}, so the {ordinale} is read from the line after; "
     "write {attesi} value on this line",
     ": {record} takes {attesi} values, and this line has {scritti}, so the {ordinale} is read from the line after; "
     "write {attesi} values on this line"},
    {": {record} takes {attesi} value, and this line has {scritti}; the field after the {ordinale} is read as a "
     "keyword field, matches no record and is passed over; write {attesi} value",
     ": {record} takes {attesi} values, and this line has {scritti}; the field after the {ordinale} is read as a "
     "keyword field, matches no record and is passed over; write {attesi} values"},
    {": {record} takes {attesi} value, and this line has {scritti}; the {in_piu} fields after the {ordinale} are "
     "read as keyword fields, match no record and are passed over; write {attesi} value",
     ": {record} takes {attesi} values, and this line has {scritti}; the {in_piu} fields after the {ordinale} are "
     "read as keyword fields, match no record and are passed over; write {attesi} values"},
};
constexpr const char* record_ignoto = "a \"{genere}\" record";

std::string parole_numero_valori(const argomenti& a, lingua l) {
  constexpr const char* c = "value_count_differs";
  const std::string& genere = valore_di(a, "genere");
  const std::string& attesi = valore_di(a, "attesi");
  const std::string& scritti = valore_di(a, "scritti");
  const std::string nome = un_record(genere);
  // in_piu is scritti minus attesi. It chooses the row: below 0 gives row 0 (too few), exactly 1
  // gives row 1, and anything else gives row 2. For example, attesi 3 with scritti 1 gives in_piu
  // -2, row 0 and the ordinal of scritti + 1, "2nd". Attesi 2 with scritti 5 gives in_piu 3, row 2
  // and the ordinal of attesi, "2nd".
  const long long in_piu = std::stoll(scritti) - std::stoll(attesi);
  // Comparing with un_record's fallback picks out a kind outside the table. That kind is given the
  // catalogued record_ignoto sentence filled with the kind itself, while a known noun is
  // translated directly.
  argomenti v = {{"record", nome == "a \"" + genere + "\" record" ? frase(l, c, record_ignoto, {{"genere", genere}})
                                                                  : std::string(traduci(l, c, nome.c_str()))},
                 {"attesi", attesi},
                 {"scritti", scritti},
                 {"in_piu", std::to_string(in_piu)},
                 {"ordinale", ordinale(in_piu < 0 ? std::to_string(std::stoll(scritti) + 1) : attesi)}};
  const size_t k = in_piu < 0 ? 0 : in_piu == 1 ? 1 : 2;
  // frase_n chooses the one-value or the many-value form from attesi, so a record that takes 1
  // value reads "1 value".
  return frase_n(l, c, numero_valori[k][0], numero_valori[k][1], std::stoll(attesi), valori_tradotti(v, l));
}

// Lists every row with both forms, the fallback phrase, every record noun and the note, which is
// each text parole_numero_valori can translate.
std::vector<testo_da_tradurre> testi_numero_valori() {
  std::vector<testo_da_tradurre> t;
  for (const auto& x : numero_valori) t.push_back({"value_count_differs", x[0], x[1]});
  t.push_back({"value_count_differs", record_ignoto});
  for (const nome_record& v : nomi_dei_record) t.push_back({"value_count_differs", v.nome});
  t.push_back({"nota", nota_valore_dalla_riga_dopo});
  return t;
}

}  // namespace

// As in the other kinds here, the lister hands frasi_sotto the same code that the word function
// gives frase.
const genere_avviso avviso_rallentamento_non_sotto = {
    "slowdown_not_below_limit", "a slowdown's speed is not below the speed limit in force where it starts",
    parole_non_sotto, grado_diagnostica::avviso, nullptr,
    [] { return frasi_sotto("slowdown_not_below_limit", non_sotto); }};
const genere_avviso avviso_limite_zero = {
    "speed_limit_zero", "a speed limit of 0 km/h holds between the first station and the last", parole_limite_zero, grado_diagnostica::avviso, nullptr,
    [] { return frasi_sotto("speed_limit_zero", limite_zero); }};
const genere_avviso avviso_velocita_oltre_400 = {
    "speed_above_400", "a speed limit or a slowdown's speed above 400 km/h", parole_oltre_400, grado_diagnostica::avviso, nullptr,
    [] { return frasi_sotto("speed_above_400", oltre_400); }};
// The description gives the test, a position below 100 m with a speed in the thousands; the
// sentence then suggests writing the two the other way round.
const genere_avviso avviso_valori_scambiati = {
    "position_and_speed_swapped",
    "a speed limit or a slowdown at a position below 100 m with a speed in the thousands: the two look swapped",
    parole_scambiati, grado_diagnostica::avviso, nullptr,
    [] { return frasi_sotto("position_and_speed_swapped", scambiati); }};
const genere_avviso avviso_lato_curva_ignoto = {
    "curve_side_not_s_or_d", "a curve keyword whose side letter is neither s nor d turns to side d",
    parole_lato_ignoto, grado_diagnostica::avviso, nullptr,
    [] { return frasi_sotto("curve_side_not_s_or_d", lato_ignoto); }};
// Its lister is testi_numero_valori, which covers the record nouns as well as the sentences.
const genere_avviso avviso_numero_valori = {
    "value_count_differs", "a record's line has more or fewer values than the record takes", parole_numero_valori, grado_diagnostica::avviso, nullptr, testi_numero_valori};

