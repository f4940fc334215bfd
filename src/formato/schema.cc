/*
 * Builds one static description of every record kind in the line and train texts, and answers
 * lookups on it. costruisci lays out each kind's slots: name, width, unit, meaning, rule and
 * range. schema_dei_record then joins each kind, by its genere text, with sezioni_e_nomi to fill
 * in its section header and the author-facing name of each value. It caches the result on first
 * call. Every other function here reads that one cached vector, so the pointers and references
 * they return stay valid for the whole run.
 */
#include "formato/schema.h"

#include <climits>

namespace {

using L = larghezza_valore;
using R = regola_valore;

// Widened to int64_t to match slot_schema's minimo and massimo. The progressive figure's upper
// bound, l_max - 100, leaves room for its raise by 100, so l_max - 100 + 100 is exactly INT32_MAX.
constexpr int64_t l_min = INT32_MIN, l_max = INT32_MAX;
constexpr int64_t i_min = INT16_MIN, i_max = INT16_MAX;

// A line position in metres: a 32-bit read, rule posizione, open over the whole int32 range.
slot_schema posizione(const char* nome, const char* significato) {
  return {nome, L::long_32, "m", significato, R::posizione, l_min, l_max};
}
// A plain number kept as read, whose only limit is the width it is read into.
slot_schema numero(const char* nome, L l, const char* unita, const char* significato) {
  // The width picks the range: byte_8 gives 0 to 255, intero_16 gives -32768 to 32767, and any
  // other width gives the full int32 range.
  const int64_t lo = l == L::byte_8 ? 0 : l == L::intero_16 ? i_min : l_min;
  const int64_t hi = l == L::byte_8 ? 255 : l == L::intero_16 ? i_max : l_max;
  return {nome, l, unita, significato, R::come_letto, lo, hi};
}
// Text slots carry no unit and an empty range of 0 to 0, since nel_campo's numeric test has
// nothing to check on them.
slot_schema testo(const char* nome, const char* significato) {
  return {nome, L::testo, "", significato, R::come_letto, 0, 0};
}

// By kind: the section its records stand in, and each value's name in an
// author's words, in the order of its values.
struct valori_del_genere {
  // Joined to a record_schema by equal text, not by pointer; a kind missing here keeps sezione ""
  // and empty author names.
  const char* genere;
  const char* sezione;
  // Matched to the kind's slots by place: the first name goes to the first slot, and so on.
  std::vector<const char*> nomi;
};

// Built once, on the first call, as a function-local static.
const std::vector<valori_del_genere>& sezioni_e_nomi() {
  static const std::vector<valori_del_genere> tabella = {
      {"lunghezza percorso", "[generale]", {"the line length"}},
      {"progressiva chilometrica", "[generale]", {"the position", "the kilometre figure", "the kind"}},
      {"sfondo", "[generale]", {"the background"}},
      {"ripetizione segnali", "[generale]", {"the start", "the end"}},
      {"pendenza", "[pendenze]", {"the position", "the gradient"}},
      {"curva", "[curve]", {"the start", "the length"}},
      {"montagna", "[montagne]", {"the start", "the end", "the kind"}},
      {"indicatori_vmax", "[cartelli]",
       {"the position", "figure a of side s", "figure b of side s", "figure c of side s", "the stripes of side s",
        "figure a of side d", "figure b of side d", "figure c of side d", "the stripes of side d"}},
      {"cartello_indicatore", "[indicazioni]", {"the position", "the sign text"}},
      {"massa frenata", "[generale]", {"the braked mass"}},
      {"vetture", "[generale]", {"the number of cars"}},
      {"velocita", "[vel_limite]", {"the position", "the speed"}},
      {"aderenza", "[aderenze]", {"the position", "the adhesion"}},
      {"orologio", "[generale]", {"the hours", "the minutes", "the seconds"}},
      {"sabbia", "[generale]", {"the sand"}},
      {"segnale", "[segnali]",
       {"the position", "sx", "s1", "s2", "s3", "rapp", "dx", "d1", "d2", "d3", "the hold time"}},
      {"rallentamento", "[rallentamenti]", {"the position", "the speed", "the length", "f_tt", "f_ta", "d_v"}},
      {"abbattimento", "[abbattimenti]", {"the position", "the value"}},
      {"stazione", "[stazioni]",
       {"the position", "the kind", "the length", "option 1", "option 4", "option 3", "integer 1", "integer 2",
        "option 2", "integer 3", "integer 4", "integer 5", "the stop time", "the hours", "the minutes",
        "the seconds", "the name"}},
  };
  return tabella;
}


// Returns the kinds of the line text first, then those of the train text. Their sezione and
// nome_autore are still at their defaults; only schema_dei_record fills them.
std::vector<record_schema> costruisci() {
  // The condition shared by the sx and dx slots of a signal.
  const char* lati = "with sx x 3 + dx from 0 to 9";
  // The six digit slots of a signal's three pairs. The signal record uses s1 to s3 after sx, and
  // d1 to d3 after dx.
  const slot_schema cifra[6] = {
      {"s1", L::long_32, "", "left value of the first pair", R::cifra_segnale, 0, 9},
      {"s2", L::long_32, "", "left value of the second pair", R::cifra_segnale, 0, 9},
      {"s3", L::long_32, "", "left value of the third pair", R::cifra_segnale, 0, 9},
      {"d1", L::long_32, "", "right value of the first pair", R::cifra_segnale, 0, 9},
      {"d2", L::long_32, "", "right value of the second pair", R::cifra_segnale, 0, 9},
      {"d3", L::long_32, "", "right value of the third pair", R::cifra_segnale, 0, 9},
  };
  // Conditions on which the two station option bytes reach the simulator only in part.
  const char* stazione_4 = "on a station of 600 m or longer that is not the first";
  const char* stazione_3 = "on a station of a kind other than 5 to 8 that is not the first";
  // Each slot's braces fill nome, larghezza, unita, significato, regola, minimo and massimo in
  // that order, then optionally passo, zero_ammesso and condizione. Slots that stop early keep
  // passo 1, no zero and no condition.
  return {
      // The line text: the general keys, then the body.
      {"lunghezza percorso", testo_linea, "contains \"lunghezza\" and \"percorso\", case ignored",
       {{"lunghezza", L::long_32, "m", "the line's length", R::come_letto, 0, 1000000}}},
      {"progressiva chilometrica", testo_linea,
       "contains \"progressiva\" and \"uno\", \"due\" or \"tre\", exact case",
       {posizione("posizione", "the line position from which the progressive applies"),
        {"chilometro", L::long_32, "m", "the kilometre figure at that position", R::progressiva, l_min, l_max - 100},
        numero("verso", L::long_32, "", "the direction flag (1 raises the figure by 100)")}},
      {"sfondo", testo_linea, "contains \"sfondo\" and \"uno\", \"due\" or \"tre\", exact case",
       {numero("sfondo", L::long_32, "", "a background number")}},
      {"ripetizione segnali", testo_linea,
       "contains \"ripetizione\" and \"segnali\", exact case; \"4\" or \"9\" in it gives the codes",
       {{"inizio", L::long_32, "m", "start of the signal repetition", R::come_letto, l_min, l_max, 50},
        {"fine", L::long_32, "m", "end of the signal repetition", R::come_letto, l_min, l_max, 50}}},
      {"pendenza", testo_linea, "contains \"pendenza\", case ignored",
       {posizione("posizione", "where the gradient begins"),
        {"pendenza", L::long_32, "per mille", "the gradient in force", R::pendenza, -100, 155}}},
      {"curva", testo_linea,
       "contains \"curva\", case ignored, while the plan is built; the smallest digit 1 to 6 is its class, "
       "an \"s\" anywhere turns it to side s",
       {{"inizio", L::long_32, "m", "where the curve begins", R::piano, l_min, l_max},
        {"lunghezza", L::long_32, "m", "the curve's length", R::piano, l_min, l_max}}},
      {"montagna", testo_linea, "contains \"montagna\", case ignored",
       {posizione("inizio", "start of the mountain stretch"),
        posizione("fine", "end of the mountain stretch"),
        {"tipo", L::long_32, "", "the mountain kind, above 10 lit", R::tipo_montagna, 0, 265, 1, false,
         "unless the stretch begins within 150 m of the one before it"}}},
      {"indicatori_vmax", testo_linea, "contains \"indicatori_v\", case ignored",
       {posizione("posizione", "where the pair of boards stands"),
        {"vas", L::long_32, "km/h", "first speed figure, side s", R::figura_indicatore, 0, 1635, 5},
        {"vbs", L::long_32, "km/h", "second speed figure, side s", R::figura_indicatore, 0, 1635, 5},
        {"vcs", L::long_32, "km/h", "third speed figure, side s", R::figura_indicatore, 0, 1635, 5},
        {"strisces", L::long_32, "", "stripe count, side s", R::strisce_indicatore, 0, 3275},
        {"vad", L::long_32, "km/h", "first speed figure, side d", R::figura_indicatore, 0, 495, 5},
        {"vbd", L::long_32, "km/h", "second speed figure, side d", R::figura_indicatore, 0, 495, 5},
        {"vcd", L::long_32, "km/h", "third speed figure, side d", R::figura_indicatore, 0, 495, 5},
        {"strisced", L::long_32, "", "stripe count, side d", R::strisce_indicatore, 0, 9}}},
      {"cartello_indicatore", testo_linea, "contains \"indicat\" and \"cartello\", case ignored",
       {posizione("posizione", "where the sign stands"), testo("testo", "the sign's text, to the line's end")}},

      // The train text.
      {"massa frenata", testo_treno, "contains \"frenata\" and \"massa\", case ignored",
       {numero("massa_frenata", L::long_32, "%", "the braked-mass percentage")}},
      {"vetture", testo_treno, "contains \"vetture\", case ignored",
       {numero("numero_vetture", L::long_32, "", "the number of cars")}},
      {"velocita", testo_treno, "contains \"velocit\", case ignored",
       {posizione("posizione", "where the speed limit begins"),
        {"velocita", L::long_32, "km/h", "the speed limit in force", R::velocita, 0, 1275, 5}}},
      {"aderenza", testo_treno, "contains \"aderenza\", case ignored",
       {posizione("posizione", "where the adhesion begins"),
        {"aderenza", L::long_32, "", "the adhesion in force", R::aderenza, 0, 255}}},
      {"orologio", testo_treno, "contains \"orologio\", case ignored",
       {numero("ore", L::intero_16, "h", "the clock's hours at the start"),
        numero("minuti", L::intero_16, "min", "the clock's minutes"),
        numero("secondi", L::intero_16, "s", "the clock's seconds")}},
      {"sabbia", testo_treno, "contains \"sabbia\", case ignored",
       {numero("sabbia", L::intero_16, "", "the sand supply")}},
      {"segnale", testo_treno, "contains \"segnale\", case ignored",
       {posizione("posizione", "where the signal stands"),
        {"sx", L::long_32, "", "the signal's left kind", R::lato_segnale, 0, 3, 1, false, lati},
        cifra[0], cifra[1], cifra[2],
        {"rapp", L::long_32, "", "a further code", R::lato_segnale, 0, 3275},
        {"dx", L::long_32, "", "the signal's right kind", R::lato_segnale, 0, 2, 1, false, lati},
        cifra[3], cifra[4], cifra[5],
        {"tempo", L::long_32, "s", "the hold time", R::tempo_segnale, 101, 255, 1, true,
         "on a signal of sx 2; any other keeps only 0"}}},
      {"rallentamento", testo_treno, "contains \"rallentamento\", case ignored",
       {posizione("x", "where the slowdown begins"),
        {"v", L::long_32, "km/h", "the slowdown's speed", R::sedici_bit, i_min, i_max},
        {"l", L::long_32, "m", "the slowdown's length", R::posizione, l_min, l_max},
        {"f_tt", L::long_32, "", "nonzero: respected with the whole train", R::sedici_bit, i_min, i_max},
        {"f_ta", L::long_32, "", "nonzero: four boards before the advance warning", R::bandiera_tabelle, l_min,
         l_max, 1, false, "on a slowdown beyond 1500 m"},
        {"d_v", L::long_32, "", "a further value copied onto its cells", R::sedici_bit, i_min, i_max}}},
      {"abbattimento", testo_treno, "contains \"abbattimento\", case ignored",
       {posizione("posizione", "where the item stands"),
        {"valore", L::long_32, "", "its value (0 and below: an item without value)", R::abbattimento, 0, i_max}}},
      {"stazione", testo_treno, "contains \"stazione\", case ignored",
       {{"posizione", L::long_32, "m", "the station's position", R::come_letto, l_min, l_max, 50},
        numero("tipo", L::byte_8, "", "the station kind"),
        {"lunghezza", L::long_32, "m", "the station's length", R::come_letto, l_min, l_max, 100},
        numero("opzione_1", L::byte_8, "", "the first option byte"),
        {"opzione_4", L::byte_8, "", "the fourth option byte", R::opzione_stazione, 0, 255, 1, false, stazione_4},
        {"opzione_3", L::byte_8, "", "the third option byte (lengthens the station by 50 m)", R::opzione_stazione,
         0, 255, 1, false, stazione_3},
        numero("intero_1", L::intero_16, "", "the first integer"),
        numero("intero_2", L::intero_16, "", "the second integer"),
        numero("opzione_2", L::byte_8, "", "the second option byte"),
        numero("intero_3", L::intero_16, "", "the third integer"),
        numero("intero_4", L::intero_16, "", "the fourth integer"),
        numero("intero_5", L::intero_16, "", "the fifth integer"),
        numero("sosta", L::byte_8, "s", "the stop time, 0 for none"),
        {"ore", L::long_32, "h", "the scheduled hours", R::composto, 0, 23},
        {"minuti", L::long_32, "min", "the scheduled minutes", R::composto, 0, 59},
        {"secondi", L::long_32, "s", "the scheduled seconds", R::composto, 0, 59},
        testo("nome", "the station's name, to the next comma")}},
  };
}

}  // namespace

// The lambda runs once, under the language's guarantee for static initialisation. Later calls
// return the same vector.
const std::vector<record_schema>& schema_dei_record() {
  static const std::vector<record_schema> s = [] {
    std::vector<record_schema> r = costruisci();
    // For each kind in the names table, every record of that genere gets its section and its
    // author names.
    for (const valori_del_genere& v : sezioni_e_nomi()) {
      for (record_schema& k : r) {
        // The comparison is by content, so the two tables need not share string literals.
        if (std::string_view(k.genere) != v.genere) continue;
        k.sezione = v.sezione;
        // Stops at the shorter of the two lists: extra slots keep nome_autore "", and extra names
        // are dropped.
        for (size_t i = 0; i < k.valori.size() && i < v.nomi.size(); ++i) k.valori[i].nome_autore = v.nomi[i];
      }
    }
    return r;
  }();
  return s;
}

// Needs both the unit "m" and one of four names. So a station's "posizione" counts, but its
// "lunghezza" does not, even though both are in metres.
bool posto_sulla_linea(const slot_schema& s) {
  if (std::string_view(s.unita) != "m") return false;
  // By name: a slowdown's length is placed by the same rule as a position,
  // and is no place.
  const std::string_view n = s.nome;
  return n == "posizione" || n == "x" || n == "inizio" || n == "fine";
}

// An unknown kind and a kind without a section both give "".
const char* sezione_del_genere(std::string_view genere) {
  const record_schema* k = schema_del_genere(genere);
  return k ? k->sezione : "";
}

// A linear search by content over the cached table. The pointer returned stays valid for the run,
// since the table is never changed after it is built.
const record_schema* schema_del_genere(std::string_view genere) {
  for (const record_schema& r : schema_dei_record()) {
    if (genere == r.genere) return &r;
  }
  return nullptr;
}

// Zero is tested first, so it passes even when it lies outside minimo to massimo. For example, a
// signal's hold time of 0 passes, but 50 fails.
bool nel_campo(const slot_schema& s, int64_t v) {
  if (v == 0 && s.zero_ammesso) return true;
  if (v < s.minimo || v > s.massimo) return false;
  // With passo 5, as for a speed from 0 to 1275: 40 passes, and 37 fails because 37 % 5 is 2. A
  // negative multiple also passes, since its remainder in C++ is 0.
  return s.passo <= 1 || v % s.passo == 0;
}

// Gives the place of the first slot with that name. It returns -1 both for an unknown kind and for
// a name the kind lacks.
int32_t indice_del_valore(std::string_view genere, std::string_view nome) {
  const record_schema* r = schema_del_genere(genere);
  if (!r) return -1;
  for (size_t i = 0; i < r->valori.size(); ++i) {
    if (nome == r->valori[i].nome) return static_cast<int32_t>(i);
  }
  return -1;
}

// The hold time traces to "0, or 101 to 255" followed by its condition. A speed traces to
// "multiples of 5 from 0 to 1275".
std::string campo_in_parole(const slot_schema& s) {
  std::string t = s.zero_ammesso ? "0, or " : "";
  if (s.passo > 1) t += "multiples of " + std::to_string(s.passo) + " ";
  // The word "from" is left out after the "0, or " opening.
  t += (s.zero_ammesso ? "" : "from ") + std::to_string(s.minimo) + " to " + std::to_string(s.massimo);
  // The condition is joined with a single space, with no other punctuation.
  if (s.condizione) t += std::string(" ") + s.condizione;
  return t;
}
