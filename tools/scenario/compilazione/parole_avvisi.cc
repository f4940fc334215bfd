// The kinds of warning of silent damage and of the timetable, each with the
// words its messages are made of. The analyses give only arguments; the words
// are made here, where a message is shown.

#include <string>
#include <string_view>

#include "formato/schema.h"
#include "scenario/compilazione/avvisi_danni.h"

namespace {

// "a, b and c".
std::string elenco(const std::vector<std::string>& v, const std::string& virgola, const std::string& e) {
  std::string s;
  // The first item takes no joiner, the last takes e and the others take virgola. With ", " and "
  // and ", {"a","b"} gives "a and b" and {"a","b","c"} gives "a, b and c". One item comes back
  // alone, and an empty list gives an empty string.
  for (size_t i = 0; i < v.size(); ++i) s += (i == 0 ? "" : i + 1 == v.size() ? e : virgola) + v[i];
  return s;
}

// --- Values that change when stored -----------------------------------------

// The sentences of the kinds whose words are one sentence, as the catalogue
// keys them by each kind's code.
constexpr const char* frase_velocita =
    ": a speed limit is stored in steps of 5 km/h, so this one is stored as {memorizzato} km/h; write a multiple of 5 "
    "from 0 to 1275";
// Like frase_velocita above, each one-sentence text opens with ": " or a space, so it reads on
// from what the message names. Its braced names are the message arguments it needs, such as
// {memorizzato} for the stored value.
constexpr const char* frase_pendenza =
    ": a gradient is kept in one byte, from -100 to 155, so this one is stored as {memorizzato}; write a gradient in "
    "that range";
constexpr const char* frase_aderenza =
    ": an adhesion is kept in one byte, from 0 to 255, so this one is stored as {memorizzato}; write a value in that "
    "range";
constexpr const char* frase_abbattimento =
    ": an \"abbattimento\" value is kept in 16 bits, and one of 0 or below as no value, so this one is stored as "
    "{memorizzato}; write a value from 0 to 32767";
constexpr const char* frase_tempo_perso =
    ": only a signal of sx 2 keeps a hold time, and this one is of sx {sx}, so its time is stored as 0; write 0, or "
    "make it a signal of sx 2";
// Unlike the gradient and adhesion sentences, the hold-time sentences do not state the range to
// write; it comes in {campo_tenuto}.
constexpr const char* frase_tempo_allungato =
    ": a hold time from 1 to 100 is lengthened to 101, so this one is stored as {memorizzato}; write {campo_tenuto}";
constexpr const char* frase_tempo_fuori_campo =
    ": a signal's hold time is kept in one byte, so this one is stored as {memorizzato}; write {campo_tenuto}";

constexpr const char* frase_sedici_bit =
    ": a slowdown's {nome} is kept in 16 bits, so this one is stored as {memorizzato}; write a value from -32768 to "
    "32767";
constexpr const char* frase_tabelle =
    ": a slowdown within the first 1500 m has no advance warning and so no boards, so this one is stored as none; "
    "write 0, or place the slowdown beyond 1500 m";
constexpr const char* frase_montagna =
    ": a mountain kind above 10 is lit and kept less 10 in one byte, and a stretch that begins within 150 m of the "
    "one before it is of kind 3, so this one is stored as kind {memorizzato}; write a kind {campo_tenuto}";
constexpr const char* frase_progressiva =
    ": the progressives' positions tie at the top, or all are 0 with no figure above 0, so all three are cleared and "
    "this figure is stored as {memorizzato}; give each progressive its own position";
// Opens with a space rather than ": ", so the sentence continues the text it follows, as
// frase_lato_curva, frase_terzo_trattino, frase_commento and frase_ultimo_campo also do.
constexpr const char* frase_lunghezza =
    " after the line length is a field of its own, and the line is {lunghezza} m long; write the length in metres, "
    "as a number alone";
constexpr const char* frase_lato_curva =
    " turns the curve to side s, because it holds an \"s\" elsewhere than right after \"curva\"; write "
    "\"curvas{classe}\" for side s or \"curvad{classe}\" for side d";
constexpr const char* frase_terzo_trattino =
    " holds \"-\", but only {limite} such fields in a row are passed over as comments, so it is read as a keyword "
    "field; put the comment on fewer lines";
constexpr const char* frase_commento =
    " is read as a field, not as a comment: only a field that holds \"-\" is a comment; start the line with \"--\"";
constexpr const char* frase_ultimo_campo =
    " is the last field of the text, and the last field is never read; end the text with \"[fine]\"";
constexpr const char* frase_sosta_senza_orario =
    ": a stop time is given at a station without a scheduled time (0 0 0); give the station its time, or write the "
    "stop time 0";
// The only one-sentence text with three places: the time, the earlier time and where that earlier
// one stands.
constexpr const char* frase_orario_indietro =
    ": the scheduled time {ora} is earlier than {ora_prima} at the station before it along the line ({dove}); write "
    "times that grow along the line";

// The kinds whose words are one of several sentences, each keyed in the
// catalogue by the kind's code, chosen by the values a message has.
constexpr const char* cifra_segnale[] = {
    ": the signal digit {nome} is packed as {coppia}, one decimal digit each, and the compiled signal holds {grezzo}, "
    "which reads back as {nome} {letto}; write a digit from 0 to 9",
    ": the signal digit {nome} is packed as {coppia}, one decimal digit each, and the compiled signal holds {grezzo}, "
    "which reads back as no digits; write a digit from 0 to 9",
};

// The digit is the second character of the name, so the name "s3" gives '3' and the pair "s3 x 10
// + d3"; a name shorter than two characters gives '?'. The first sentence is chosen when the
// message has a letto argument, and the no-digits sentence when it does not.
std::string parole_cifra_segnale(const argomenti& a, lingua l) {
  const std::string& nome = valore_di(a, "nome");
  const char cifra = nome.size() > 1 ? nome[1] : '?';
  // A copy, so coppia is added without touching the caller's arguments.
  argomenti v = a;
  v.push_back({"coppia", std::string("s") + cifra + " x 10 + d" + cifra});
  return frase(l, "signal_digit_out_of_range", cifra_segnale[argomento_di(a, "letto") ? 0 : 1], v);
}

constexpr const char* frasi_lati_segnale[] = {
    ": a signal's kinds are packed as rapp x 10 + sx x 3 + dx into {grezzo}, which reads back as rapp {rapp}, sx {sx}, "
    "dx {dx}; write sx and dx with sx x 3 + dx from 0 to 9, dx from 0 to 2, and rapp from 0 to 3275",
    ": a signal's kinds are packed as rapp x 10 + sx x 3 + dx into {grezzo}, which reads back as no kinds; write sx "
    "and dx with sx x 3 + dx from 0 to 9, dx from 0 to 2, and rapp from 0 to 3275",
};

std::string parole_lati_segnale(const argomenti& a, lingua l) {
  // The sentence that names the read-back kinds is chosen only when a rapp argument is present.
  return frase(l, "signal_kinds_out_of_range", frasi_lati_segnale[argomento_di(a, "rapp") ? 0 : 1], a);
}

// The speed figures or the stripe counts of one side pair, read back or not.
constexpr const char* indicatore[] = {
    ": the speed figures {lato_s} (side s) and {lato_d} (side d) are packed into {grezzo}, which reads back as "
    "{letto_s} and {letto_d}; write multiples of 5 below 500",
    ": the speed figures {lato_s} (side s) and {lato_d} (side d) are packed into {grezzo}, which reads back as no "
    "figures; write multiples of 5 below 500",
    ": the stripe counts {lato_s} (side s) and {lato_d} (side d) are packed into {grezzo}, which reads back as "
    "{letto_s} and {letto_d}; write counts from 0 to 9",
    ": the stripe counts {lato_s} (side s) and {lato_d} (side d) are packed into {grezzo}, which reads back as no "
    "counts; write counts from 0 to 9",
};

std::string parole_indicatore(const argomenti& a, lingua l) {
  // The row is 0 when cosa is "figure" and 2 for anything else (the stripe counts), plus 1 when
  // letto_s is absent. For example, stripe counts that read back as nothing give row 2 + 1 = 3.
  const size_t k = (valore_di(a, "cosa") == "figure" ? 0 : 2) + (argomento_di(a, "letto_s") ? 0 : 1);
  return frase(l, "indicator_not_readable", indicatore[k], a);
}

// What an option byte is and when it is kept come from the record's schema,
// in English: their words are keyed under the kind's code too.
constexpr const char* opzione[] = {": {significato} is kept only {condizione}, so this one is stored as {memorizzato}; "
                                   "write 0 here"};

// significato and condizione arrive as the English words of the record schema. Each is translated
// under the kind's own code before the sentence is filled, which is why testi_opzione puts them in
// the catalogue.
std::string parole_opzione(const argomenti& a, lingua l) {
  argomenti v = a;
  for (argomento& x : v) {
    if (std::string_view(x.nome) == "significato" || std::string_view(x.nome) == "condizione") {
      // Only these two arguments are translated; the others, such as memorizzato, go into the
      // sentence as they came.
      const std::string parole = traduci(l, "station_option_cleared", x.valore.c_str());
      x.valore = parole;
    }
  }
  return frase(l, "station_option_cleared", opzione[0], v);
}

// Lists the sentence and then, for every slot of every schema record whose rule is
// opzione_stazione, its meaning and, when it has one, its condition. These are the same texts
// parole_opzione translates.
std::vector<testo_da_tradurre> testi_opzione() {
  std::vector<testo_da_tradurre> t = frasi_sotto("station_option_cleared", opzione);
  for (const record_schema& k : schema_dei_record()) {
    for (const slot_schema& s : k.valori) {
      if (s.regola != regola_valore::opzione_stazione) continue;
      t.push_back({"station_option_cleared", s.significato});
      if (s.condizione) t.push_back({"station_option_cleared", s.condizione});
    }
  }
  return t;
}

// --- Keywords and fields read otherwise than they look ------------------------

// A list's words: one record of it, and what joins them.
constexpr const char* piu_record[] = {
    " is read as {come}, each reading its own values; write one keyword per record",
    "a \"{genere}\" record",
    ", then as ",
    " and then as ",
};

// Each genere becomes its own translated phrase, and the phrases are joined by the translated ",
// then as " and " and then as ". Three kinds A, B and C read: a "A" record, then as a "B" record
// and then as a "C" record.
std::string parole_piu_record(const argomenti& a, lingua l) {
  constexpr const char* c = "several_record_kinds";
  std::vector<std::string> come;
  for (const std::string& g : argomenti_di(a, "genere")) come.push_back(frase(l, c, piu_record[1], {{"genere", g}}));
  return frase(l, c, piu_record[0], {{"come", elenco(come, traduci(l, c, piu_record[2]), traduci(l, c, piu_record[3]))}});
}

constexpr const char* frasi_classi_curva[] = {
    " holds the class digits {cifre}, and the curve takes class {classe}, the smallest; write one class digit",
    " and ",
};

std::string parole_classi_curva(const argomenti& a, lingua l) {
  constexpr const char* c = "curve_several_classes";
  // All class digits are joined by ", " except the last pair, which takes the translated " and ",
  // as in "2, 3 and 5". The class taken comes in as its own argument and is not worked out here.
  return frase(l, c, frasi_classi_curva[0],
               {{"cifre", elenco(argomenti_di(a, "cifra"), ", ", traduci(l, c, frasi_classi_curva[1]))},
                {"classe", valore_di(a, "classe")}});
}

constexpr const char* fermata_sopra[] = {
    ": the stop cell of this station (cell {cella}) is written over {oggetto} placed by {dove}, which the compiled "
    "files no longer hold; move the station or the other record",
};

std::string parole_fermata_sopra(const argomenti& a, lingua l) {
  // The arguments go through valori_tradotti for the language l before filling, where most
  // sentences here take a as it is.
  return frase(l, "stop_cell_over_object", fermata_sopra[0], valori_tradotti(a, l));
}

// Whose codes meet whose, each with its form for one cell and for more.
constexpr const char* codici_sovrascritti[][2] = {
    {": this signal's warning codes are written over the warning codes of the signal at {dove} (cell {celle}), which "
     "the compiled files no longer hold; move one of the two so that their codes do not meet",
     ": this signal's warning codes are written over the warning codes of the signal at {dove} (cells {celle}), which "
     "the compiled files no longer hold; move one of the two so that their codes do not meet"},
    {": this signal's warning codes are written over the approach marks of the station at {dove} (cell {celle}), "
     "which the compiled files no longer hold; move one of the two so that their codes do not meet",
     ": this signal's warning codes are written over the approach marks of the station at {dove} (cells {celle}), "
     "which the compiled files no longer hold; move one of the two so that their codes do not meet"},
    {": this station's approach marks are written over the warning codes of the signal at {dove} (cell {celle}), "
     "which the compiled files no longer hold; move one of the two so that their codes do not meet",
     ": this station's approach marks are written over the warning codes of the signal at {dove} (cells {celle}), "
     "which the compiled files no longer hold; move one of the two so that their codes do not meet"},
    {": this station's approach marks are written over the approach marks of the station at {dove} (cell {celle}), "
     "which the compiled files no longer hold; move one of the two so that their codes do not meet",
     ": this station's approach marks are written over the approach marks of the station at {dove} (cells {celle}), "
     "which the compiled files no longer hold; move one of the two so that their codes do not meet"},
};

std::string parole_codici_sovrascritti(const argomenti& a, lingua l) {
  const std::vector<std::string> celle = argomenti_di(a, "cella");
  // The row is 0 when chi is "segnale" and 2 otherwise, plus 1 when di is "stazione". For example,
  // a station's marks over a signal's codes give 2 + 0 = 2, in the table's order.
  const size_t k = (valore_di(a, "chi") == "segnale" ? 0 : 2) + (valore_di(a, "di") == "stazione" ? 1 : 0);
  // frase_n chooses the one-cell or the many-cell form from the number of cella arguments. The
  // cells are all joined by ", ", with no "and" before the last.
  return frase_n(l, "warning_codes_overwritten", codici_sovrascritti[k][0], codici_sovrascritti[k][1],
                 static_cast<long long>(celle.size()), {{"dove", valore_di(a, "dove")}, {"celle", elenco(celle, ", ", ", ")}});
}

std::vector<testo_da_tradurre> testi_codici_sovrascritti() {
  std::vector<testo_da_tradurre> t = {{"nota", nota_codici_persi}};
  // Each row becomes one catalogue entry carrying both forms, after the note for the record whose
  // codes are lost.
  for (const auto& x : codici_sovrascritti) t.push_back({"warning_codes_overwritten", x[0], x[1]});
  return t;
}

// --- The timetable and the line's end -------------------------------------------

// The sentence, then its pieces: what is wrong, what is stored, what it reads as.
constexpr const char* ora[] = {
    ": {perche}, and {che} is stored as {secondi} s{tenuto}; write hours from 0 to 23, minutes and seconds from 0 "
    "to 59",
    "minutes {valore} are not a minute of an hour",
    "seconds {valore} are not a second of a minute",
    "hours {valore} are not an hour of a day",
    "the clock",
    "the scheduled time",
    ", which reads as {letta}",
    ", which is outside a day",
};

// The sentence is built from three pieces. perche follows parte: minuti, secondi, or any other
// value, taken as hours. che follows whether che is "orologio". tenuto follows whether a letta
// argument exists. For example, parte minuti with valore 75 gives "minutes 75 are not a minute of
// an hour".
std::string parole_ora(const argomenti& a, lingua l) {
  constexpr const char* c = "time_out_of_range";
  const std::string& parte = valore_di(a, "parte");
  // The pieces receive only valore and letta, the two names they hold; the other arguments fill
  // the outer sentence directly.
  const argomenti v = {{"valore", valore_di(a, "valore")}, {"letta", valore_di(a, "letta")}};
  return frase(l, c, ora[0],
               {{"perche", frase(l, c, ora[parte == "minuti" ? 1 : parte == "secondi" ? 2 : 3], v)},
                {"che", traduci(l, c, ora[valore_di(a, "che") == "orologio" ? 4 : 5])},
                {"secondi", valore_di(a, "secondi")},
                {"tenuto", frase(l, c, ora[argomento_di(a, "letta") ? 6 : 7], v)}});
}

constexpr const char* oltre_la_linea[] = {
    ": this station lies beyond the end of the line ({lunghezza} m), in the 7000 m the cell grid runs on past it; "
    "place it within the line",
    ": this signal lies beyond the end of the line ({lunghezza} m), in the 7000 m the cell grid runs on past it; "
    "place it within the line",
    ": this slowdown lies beyond the end of the line ({lunghezza} m), in the 7000 m the cell grid runs on past it; "
    "place it within the line",
};

// Any genere other than stazione or segnale takes the slowdown sentence.
std::string parole_oltre_la_linea(const argomenti& a, lingua l) {
  const std::string& g = valore_di(a, "genere");
  return frase(l, "beyond_line_end", oltre_la_linea[g == "stazione" ? 0 : g == "segnale" ? 1 : 2], a);
}

}  // namespace

// Note texts for the other record a message points to. nota_oggetto_perso is listed by the
// stop-cell kind and nota_codici_persi by testi_codici_sovrascritti, both under "nota".
const char* const nota_oggetto_perso = "the record whose object is lost";
const char* const nota_codici_persi = "the record whose codes are lost";

// Each kind gives its code, a one-line description, its word function or nullptr, its grade and,
// when it has no word function, its one sentence. A kind with a word function instead has nullptr
// there and a sixth member that lists its sentences for the catalogue. Every kind defined here has
// grade avviso.
const genere_avviso avviso_pendenza_fuori_campo = {
    "gradient_out_of_range", "a gradient outside -100 to 155 is stored as another gradient", nullptr, grado_diagnostica::avviso, frase_pendenza};
const genere_avviso avviso_aderenza_fuori_campo = {
    "adhesion_out_of_range", "an adhesion outside 0 to 255 is stored as another value", nullptr, grado_diagnostica::avviso, frase_aderenza};
const genere_avviso avviso_tempo_segnale_fuori_campo = {
    "signal_time_out_of_range", "a signal's hold time outside 0 to 255 is stored as another time",
    nullptr, grado_diagnostica::avviso, frase_tempo_fuori_campo};
// The code handed to frasi_sotto is the one parole_cifra_segnale gives frase, so the catalogue and
// the lookup use one key. Each kind with a lister below keeps the same pairing.
const genere_avviso avviso_cifra_segnale_fuori_campo = {
    "signal_digit_out_of_range", "a signal digit outside 0 to 9 does not fit the decimal digit it is packed into",
    parole_cifra_segnale, grado_diagnostica::avviso, nullptr,
    [] { return frasi_sotto("signal_digit_out_of_range", cifra_segnale); }};
const genere_avviso avviso_indicatore_illeggibile = {
    "indicator_not_readable",
    "an indicator's speed figures or stripe counts are packed into a value that reads back as other figures",
    parole_indicatore, grado_diagnostica::avviso, nullptr,
    [] { return frasi_sotto("indicator_not_readable", indicatore); }};
// The description covers values below 0 as well as values beyond 16 bits, matching
// frase_abbattimento, which stores 0 or below as no value.
const genere_avviso avviso_abbattimento_fuori_campo = {
    "abbattimento_out_of_range", "an \"abbattimento\" value beyond 16 bits, or below 0, is stored as another value",
    nullptr, grado_diagnostica::avviso, frase_abbattimento};
const genere_avviso avviso_lati_segnale_fuori_campo = {
    "signal_kinds_out_of_range",
    "a signal's sx, dx or rapp does not fit rapp x 10 + sx x 3 + dx and reads back as other kinds",
    parole_lati_segnale, grado_diagnostica::avviso, nullptr,
    [] { return frasi_sotto("signal_kinds_out_of_range", frasi_lati_segnale); }};
// Paired with frase_tempo_allungato, whose {campo_tenuto} gives the range to write.
const genere_avviso avviso_tempo_segnale_allungato = {
    "signal_time_lengthened", "a signal's hold time from 1 to 100 is stored as 101", nullptr, grado_diagnostica::avviso, frase_tempo_allungato};
const genere_avviso avviso_tempo_segnale_perso = {
    "signal_time_dropped", "a hold time on a signal whose sx is not 2 is not stored", nullptr, grado_diagnostica::avviso, frase_tempo_perso};
const genere_avviso avviso_rallentamento_fuori_campo = {
    "slowdown_value_out_of_range", "a slowdown's v, f_tt or d_v beyond 16 bits is stored as another value",
    nullptr, grado_diagnostica::avviso, frase_sedici_bit};
// The 1500 m named here is the same limit that frase_tabelle tells the author to move the slowdown
// beyond.
const genere_avviso avviso_tabelle_perse = {
    "slowdown_boards_dropped", "a slowdown within the first 1500 m gets no boards, although f_ta asks for them",
    nullptr, grado_diagnostica::avviso, frase_tabelle};
// Listed by testi_opzione, so the schema's meanings and conditions sit in the catalogue beside the
// sentence.
const genere_avviso avviso_opzione_azzerata = {
    "station_option_cleared", "a station's option byte that the compile clears is not 0", parole_opzione, grado_diagnostica::avviso, nullptr, testi_opzione};
// frase_montagna covers both causes of a changed kind: a kind above 10, and a stretch starting
// within 150 m of the one before.
const genere_avviso avviso_montagna_cambiata = {
    "mountain_kind_changed", "a mountain stretch's kind is stored as another kind", nullptr, grado_diagnostica::avviso, frase_montagna};
const genere_avviso avviso_progressiva_azzerata = {
    "progressive_cleared", "a kilometre progressive is cleared because the progressives' positions tie",
    nullptr, grado_diagnostica::avviso, frase_progressiva};
const genere_avviso avviso_velocita_arrotondata = {
    "speed_rounded", "a speed limit that is not a multiple of 5 from 0 to 1275 is stored rounded to one",
    nullptr, grado_diagnostica::avviso, frase_velocita};
const genere_avviso avviso_lunghezza_con_testo = {
    "line_length_with_text", "text after the line length on its line is not part of it", nullptr, grado_diagnostica::avviso, frase_lunghezza};
const genere_avviso avviso_lato_curva = {
    "curve_side_by_letter", "a curve's side is decided by an \"s\" elsewhere than right after \"curva\"",
    nullptr, grado_diagnostica::avviso, frase_lato_curva};
const genere_avviso avviso_classi_curva = {
    "curve_several_classes", "a curve keyword holds more than one class digit; the smallest is taken",
    parole_classi_curva, grado_diagnostica::avviso, nullptr,
    [] { return frasi_sotto("curve_several_classes", frasi_classi_curva); }};
const genere_avviso avviso_piu_record = {
    "several_record_kinds", "one keyword field is read as more than one record, each with its own values",
    parole_piu_record, grado_diagnostica::avviso, nullptr,
    [] { return frasi_sotto("several_record_kinds", piu_record); }};
// This lister also adds the note for the record whose object is lost, the note shown with this
// kind's message.
const genere_avviso avviso_fermata_sopra_oggetto = {
    "stop_cell_over_object", "a station's stop cell is written over an object another record placed",
    parole_fermata_sopra, grado_diagnostica::avviso, nullptr,
    [] {
      std::vector<testo_da_tradurre> t = frasi_sotto("stop_cell_over_object", fermata_sopra);
      t.push_back({"nota", nota_oggetto_perso});
      return t;
    }};
// Its lister, testi_codici_sovrascritti, lists all four rows, each with its one-cell and many-cell
// forms.
const genere_avviso avviso_codici_sovrascritti = {
    "warning_codes_overwritten",
    "a signal's warning codes are written over another signal's codes or a station's approach marks",
    parole_codici_sovrascritti, grado_diagnostica::avviso, nullptr, testi_codici_sovrascritti};
const genere_avviso avviso_orario_indietro = {
    "time_earlier_than_before", "a scheduled time is earlier than the one before it along the line",
    nullptr, grado_diagnostica::avviso, frase_orario_indietro};
// The four text pieces of the ora table are listed along with its sentence, because parole_ora
// translates each piece on its own.
const genere_avviso avviso_ora_fuori_campo = {
    "time_out_of_range", "minutes or seconds of 60 or more, hours of 24 or more, or a clock outside a day",
    parole_ora, grado_diagnostica::avviso, nullptr, [] { return frasi_sotto("time_out_of_range", ora); }};
const genere_avviso avviso_sosta_senza_orario = {
    "stop_without_time", "a station has a stop time but no scheduled time", nullptr, grado_diagnostica::avviso, frase_sosta_senza_orario};
const genere_avviso avviso_oltre_la_linea = {
    "beyond_line_end", "a station, signal or slowdown lies beyond the line's end, in the grid's tail",
    parole_oltre_la_linea, grado_diagnostica::avviso, nullptr,
    [] { return frasi_sotto("beyond_line_end", oltre_la_linea); }};
// frase_ultimo_campo tells the author to end the text with "[fine]", as this description does.
const genere_avviso avviso_ultimo_campo = {
    "last_field_not_read", "the last field of a text is never read; the text should end with \"[fine]\"",
    nullptr, grado_diagnostica::avviso, frase_ultimo_campo};
const genere_avviso avviso_commento_non_letto = {
    "comment_not_a_comment", "a field that starts with \"#\" or \"//\" is read as a field, not as a comment",
    nullptr, grado_diagnostica::avviso, frase_commento};
// frase_terzo_trattino states the limit as {limite}, so the count of comment fields passed over is
// not written into the words.
const genere_avviso avviso_terzo_trattino = {
    "third_hyphen_field", "a third field with \"-\" in a row is read as a keyword field", nullptr, grado_diagnostica::avviso, frase_terzo_trattino};
