#include "scenario/compilazione/avvisi_danni.h"

#include <string>
#include <string_view>

#include "formato/codifiche.h"
#include "formato/schema.h"
#include "scenario/compilazione/analisi_avvisi.h"
#include "scenario/base/parole_autore.h"
#include "text/codifica.h"

const genere_avviso avviso_pendenza_fuori_campo = {
    "gradient_out_of_range", "a gradient outside -100 to 155 is stored as another gradient"};
const genere_avviso avviso_aderenza_fuori_campo = {
    "adhesion_out_of_range", "an adhesion outside 0 to 255 is stored as another value"};
const genere_avviso avviso_tempo_segnale_fuori_campo = {
    "signal_time_out_of_range", "a signal's hold time outside 0 to 255 is stored as another time"};
const genere_avviso avviso_cifra_segnale_fuori_campo = {
    "signal_digit_out_of_range", "a signal digit outside 0 to 9 does not fit the decimal digit it is packed into"};
const genere_avviso avviso_indicatore_illeggibile = {
    "indicator_not_readable", "an indicator's speed figures or stripe counts are packed into a value that reads "
                              "back as other figures"};
const genere_avviso avviso_abbattimento_fuori_campo = {
    "abbattimento_out_of_range", "an \"abbattimento\" value beyond 16 bits, or below 0, is stored as another value"};
const genere_avviso avviso_lati_segnale_fuori_campo = {
    "signal_kinds_out_of_range", "a signal's sx, dx or rapp does not fit rapp x 10 + sx x 3 + dx and reads back "
                                 "as other kinds"};
const genere_avviso avviso_tempo_segnale_allungato = {
    "signal_time_lengthened", "a signal's hold time from 1 to 100 is stored as 101"};
const genere_avviso avviso_tempo_segnale_perso = {
    "signal_time_dropped", "a hold time on a signal whose sx is not 2 is not stored"};
const genere_avviso avviso_rallentamento_fuori_campo = {
    "slowdown_value_out_of_range", "a slowdown's v, f_tt or d_v beyond 16 bits is stored as another value"};
const genere_avviso avviso_tabelle_perse = {
    "slowdown_boards_dropped", "a slowdown within the first 1500 m gets no boards, although f_ta asks for them"};
const genere_avviso avviso_opzione_azzerata = {
    "station_option_cleared", "a station's option byte that the compile clears is not 0"};
const genere_avviso avviso_montagna_cambiata = {
    "mountain_kind_changed", "a mountain stretch's kind is stored as another kind"};
const genere_avviso avviso_progressiva_azzerata = {
    "progressive_cleared", "a kilometre progressive is cleared because the progressives' positions tie"};
const genere_avviso avviso_velocita_arrotondata = {
    "speed_rounded", "a speed limit that is not a multiple of 5 from 0 to 1275 is stored rounded to one"};
const genere_avviso avviso_lunghezza_con_testo = {
    "line_length_with_text", "text after the line length on its line is not part of it"};
const genere_avviso avviso_lato_curva = {
    "curve_side_by_letter", "a curve's side is decided by an \"s\" elsewhere than right after \"curva\""};
const genere_avviso avviso_classi_curva = {
    "curve_several_classes", "a curve keyword holds more than one class digit; the smallest is taken"};
const genere_avviso avviso_piu_record = {
    "several_record_kinds", "one keyword field is read as more than one record, each with its own values"};
const genere_avviso avviso_fermata_sopra_oggetto = {
    "stop_cell_over_object", "a station's stop cell is written over an object another record placed"};
const genere_avviso avviso_codici_sovrascritti = {
    "warning_codes_overwritten", "a signal's warning codes are written over another signal's codes or a "
                                 "station's approach marks"};
const genere_avviso avviso_orario_indietro = {
    "time_earlier_than_before", "a scheduled time is earlier than the one before it along the line"};
const genere_avviso avviso_ora_fuori_campo = {
    "time_out_of_range", "minutes or seconds of 60 or more, hours of 24 or more, or a clock outside a day"};
const genere_avviso avviso_sosta_senza_orario = {
    "stop_without_time", "a station has a stop time but no scheduled time"};
const genere_avviso avviso_oltre_la_linea = {
    "beyond_line_end", "a station, signal or slowdown lies beyond the line's end, in the grid's tail"};
const genere_avviso avviso_orario_troppo_stretto = {
    "timetable_too_fast", "a timetable gives less time between two stations than the speed limits need"};
const genere_avviso avviso_ultimo_campo = {
    "last_field_not_read", "the last field of a text is never read; the text should end with \"[fine]\""};
const genere_avviso avviso_commento_non_letto = {
    "comment_not_a_comment", "a field that starts with \"#\" or \"//\" is read as a field, not as a comment"};
const genere_avviso avviso_terzo_trattino = {
    "third_hyphen_field", "a third field with \"-\" in a row is read as a keyword field"};
namespace {

std::string minuscolo(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

// --- Values that change when stored -------------------------------------

// The warning kind of a slot whose value does not reach the simulator as
// written; nullptr for a slot that is kept as read or judged elsewhere (the
// scheduled times, by the timetable's warnings).
const genere_avviso* genere_del_danno(const slot_schema& s, const campo_letto& f, bool segnale_sx_2) {
  switch (s.regola) {
    case regola_valore::velocita: return &avviso_velocita_arrotondata;
    case regola_valore::pendenza: return &avviso_pendenza_fuori_campo;
    case regola_valore::aderenza: return &avviso_aderenza_fuori_campo;
    case regola_valore::abbattimento: return &avviso_abbattimento_fuori_campo;
    case regola_valore::cifra_segnale: return &avviso_cifra_segnale_fuori_campo;
    case regola_valore::lato_segnale: return &avviso_lati_segnale_fuori_campo;
    case regola_valore::tempo_segnale:
      if (!segnale_sx_2) return &avviso_tempo_segnale_perso;
      return f.numero >= 1 && f.numero <= 100 ? &avviso_tempo_segnale_allungato : &avviso_tempo_segnale_fuori_campo;
    case regola_valore::figura_indicatore:
    case regola_valore::strisce_indicatore: return &avviso_indicatore_illeggibile;
    case regola_valore::sedici_bit: return &avviso_rallentamento_fuori_campo;
    case regola_valore::bandiera_tabelle: return &avviso_tabelle_perse;
    case regola_valore::opzione_stazione: return &avviso_opzione_azzerata;
    case regola_valore::tipo_montagna: return &avviso_montagna_cambiata;
    case regola_valore::progressiva: return &avviso_progressiva_azzerata;
    default: return nullptr;
  }
}

// The value of field f does not reach the simulator as written.
bool danneggiato(const slot_schema& s, const campo_letto& f) {
  if (!f.numerico || !f.memorizzato.presente) return false;
  if (s.regola == regola_valore::bandiera_tabelle) return (f.numero != 0) != (f.memorizzato.valore != 0);
  return !f.memorizzato.leggibile || f.memorizzato.valore != f.numero;
}

std::string n(int64_t v) { return std::to_string(v); }

// What the message says after the field: how the value is stored, what this
// one is stored as, and what to write, the range kept as written among it.
std::string seguito_del_danno(const analisi_avvisi& a, int32_t r, size_t inizio, const record_schema& k,
                              const slot_schema& s, const campo_letto& f) {
  const record_letto& x = a.record(r);
  const valore_memorizzato& v = f.memorizzato;
  auto altro = [&](const char* nome) -> int64_t {
    const int32_t i = indice_del_valore(k.genere, nome);
    const size_t j = inizio + static_cast<size_t>(i);
    return i >= 0 && j < x.valori.size() ? x.valori[j].numero : 0;
  };
  const std::string campo = campo_in_parole(s);
  switch (s.regola) {
    case regola_valore::velocita:
      return ": a speed limit is stored in steps of 5 km/h, so this one is stored as " + n(v.valore) +
             " km/h; write a multiple of 5 from 0 to 1275";
    case regola_valore::pendenza:
      return ": a gradient is kept in one byte, from -100 to 155, so this one is stored as " + n(v.valore) +
             "; write a gradient in that range";
    case regola_valore::aderenza:
      return ": an adhesion is kept in one byte, from 0 to 255, so this one is stored as " + n(v.valore) +
             "; write a value in that range";
    case regola_valore::abbattimento:
      return ": an \"abbattimento\" value is kept in 16 bits, and one of 0 or below as no value, so this one is "
             "stored as " + n(v.valore) + "; write a value from 0 to 32767";
    case regola_valore::cifra_segnale: {
      const std::string nome = s.nome;
      const std::string coppia = std::string("s") + nome[1] + " x 10 + d" + nome[1];
      return ": the signal digit " + nome + " is packed as " + coppia + ", one decimal digit each, and the "
             "compiled signal holds " + n(v.grezzo) +
             (v.leggibile ? ", which reads back as " + nome + " " + n(v.valore) : ", which reads back as no digits") +
             "; write a digit from 0 to 9";
    }
    case regola_valore::lato_segnale: {
      const lati_segnale l = decodifica_lati(static_cast<int16_t>(v.grezzo));
      return ": a signal's kinds are packed as rapp x 10 + sx x 3 + dx into " + n(v.grezzo) +
             (l.leggibile ? ", which reads back as rapp " + n(l.rapp) + ", sx " + n(l.sx) + ", dx " + n(l.dx)
                          : ", which reads back as no kinds") +
             "; write sx and dx with sx x 3 + dx from 0 to 9, dx from 0 to 2, and rapp from 0 to 3275";
    }
    case regola_valore::tempo_segnale:
      if (altro("sx") != 2) {
        return ": only a signal of sx 2 keeps a hold time, and this one is of sx " + n(altro("sx")) +
               ", so its time is stored as 0; write 0, or make it a signal of sx 2";
      }
      if (f.numero >= 1 && f.numero <= 100) {
        return ": a hold time from 1 to 100 is lengthened to 101, so this one is stored as " + n(v.valore) +
               "; write " + campo;
      }
      return ": a signal's hold time is kept in one byte, so this one is stored as " + n(v.valore) + "; write " +
             campo;
    case regola_valore::figura_indicatore:
    case regola_valore::strisce_indicatore: {
      const bool figure = s.regola == regola_valore::figura_indicatore;
      const int32_t i = indice_del_valore(k.genere, s.nome);
      // The side-s value of its pair, and the side-d one four places on.
      const int32_t is = i <= 4 ? i : i - 4, id = is + 4;
      const int64_t vs = x.valori[inizio + static_cast<size_t>(is)].numero;
      const int64_t vd = x.valori[inizio + static_cast<size_t>(id)].numero;
      const int16_t g = static_cast<int16_t>(v.grezzo);
      std::string letti;
      if (figure) {
        const figura_indicatore d = decodifica_figura(g);
        letti = d.leggibile ? ", which reads back as " + n(d.lato_s) + " and " + n(d.lato_d) : ", which reads back as no figures";
      } else {
        const strisce_indicatore d = decodifica_strisce(g);
        letti = d.leggibile ? ", which reads back as " + n(d.strisce_s) + " and " + n(d.strisce_d) : ", which reads back as no counts";
      }
      return std::string(figure ? ": the speed figures " : ": the stripe counts ") + n(vs) + " (side s) and " +
             n(vd) + " (side d) are packed into " + n(v.grezzo) + letti +
             (figure ? "; write multiples of 5 below 500" : "; write counts from 0 to 9");
    }
    case regola_valore::sedici_bit:
      return std::string(": a slowdown's ") + s.nome + " is kept in 16 bits, so this one is stored as " +
             n(v.valore) + "; write a value from -32768 to 32767";
    case regola_valore::bandiera_tabelle:
      return ": a slowdown within the first 1500 m has no advance warning and so no boards, so this one is "
             "stored as none; write 0, or place the slowdown beyond 1500 m";
    case regola_valore::opzione_stazione:
      return std::string(": ") + s.significato + " is kept only " + s.condizione + ", so this one is stored as " +
             n(v.valore) + "; write 0 here";
    case regola_valore::tipo_montagna:
      return ": a mountain kind above 10 is lit and kept less 10 in one byte, and a stretch that begins within "
             "150 m of the one before it is of kind 3, so this one is stored as kind " + n(v.valore) +
             "; write a kind " + campo;
    case regola_valore::progressiva:
      return ": the progressives' positions tie at the top, or all are 0 with no figure above 0, so all three "
             "are cleared and this figure is stored as " + n(v.valore) + "; give each progressive its own position";
    default:
      return ": stored as " + n(v.valore) + "; write " + campo;
  }
}

void valori_memorizzati(analisi_avvisi& a, int32_t r) {
  const record_letto& x = a.record(r);
  // A value that made the compile fail was not stored: the error says so.
  if (a.m.numero_errore != 0 && a.d.errore.campo.record == r) return;
  for (size_t g = 0; g < x.generi.size() && g < x.inizi.size(); ++g) {
    const record_schema* k = schema_del_genere(x.generi[g]);
    if (!k) continue;
    const size_t inizio = static_cast<size_t>(x.inizi[g]);
    for (size_t i = 0; i < k->valori.size() && inizio + i < x.valori.size(); ++i) {
      const slot_schema& s = k->valori[i];
      const campo_letto& f = x.valori[inizio + i];
      const int32_t sx = indice_del_valore(k->genere, "sx");
      const bool sx_2 = sx >= 0 && inizio + static_cast<size_t>(sx) < x.valori.size() &&
                        x.valori[inizio + static_cast<size_t>(sx)].numero == 2;
      const genere_avviso* genere = genere_del_danno(s, f, sx_2);
      if (!genere || !danneggiato(s, f)) continue;
      messaggio_avviso& m = a.avvisa_valore(*genere, r, static_cast<int>(inizio + i),
                                            seguito_del_danno(a, r, inizio, *k, s, f));
      // A rounded speed has one plain edit: the value it is stored as.
      if (s.regola == regola_valore::velocita && f.numero >= 0 && f.numero <= 1275) {
        m.sostituzioni.push_back(n(f.memorizzato.valore));
      }
    }
  }
}

// "lunghezza percorso, 62 km": the number ends at the blank, and "km" is a
// field of its own.
void lunghezza_con_testo(analisi_avvisi& a, int32_t r) {
  const record_letto& x = a.record(r);
  if (!letto_come(x, "lunghezza percorso") || x.valori.empty()) return;
  if (static_cast<size_t>(r) + 1 >= a.d.record.size()) return;
  const record_letto& dopo = a.record(r + 1);
  const luogo_sorgente& v = x.valori[0].luogo;
  if (dopo.chiave.luogo.testo != v.testo || dopo.chiave.luogo.riga != v.riga || dopo.chiave.testo.empty()) return;
  a.spiegati[static_cast<size_t>(r) + 1] = true;
  a.avvisa(avviso_lunghezza_con_testo, dopo.chiave.luogo, dopo.chiave.testo,
           " after the line length is a field of its own, and the line is " + x.valori[0].testo +
               " m long; write the length in metres, as a number alone");
}

// --- Keywords decided by letters ---------------------------------------

void parole_chiave_lettere(analisi_avvisi& a, int32_t r) {
  const record_letto& x = a.record(r);
  if (x.generi.size() > 1) {
    std::string come;
    for (size_t i = 0; i < x.generi.size(); ++i) {
      come += (i == 0 ? "" : i + 1 == x.generi.size() ? " and then as " : ", then as ");
      come += std::string("a \"") + x.generi[i] + "\" record";
    }
    a.avvisa(avviso_piu_record, x.chiave.luogo, x.chiave.testo,
             " is read as " + come + ", each reading its own values; write one keyword per record");
  }
  if (!letto_come(x, "curva")) return;
  const std::string chiave = minuscolo(x.chiave.testo);
  const size_t dopo = chiave.find("curva") + 5;
  // Every class digit it holds, for the message; the compile takes the first.
  std::string classi;
  for (int c = 1; c <= classi_curva; ++c) {
    if (chiave.find(static_cast<char>('0' + c)) != std::string::npos) classi += static_cast<char>('0' + c);
  }
  const int classe_presa = classe_della_curva(chiave);
  const char classe = classe_presa == 0 ? '?' : static_cast<char>('0' + classe_presa);
  if (curva_lato_s(chiave) && (dopo >= chiave.size() || chiave[dopo] != 's')) {
    a.avvisa(avviso_lato_curva, x.chiave.luogo, x.chiave.testo,
             " turns the curve to side s, because it holds an \"s\" elsewhere than right after \"curva\"; "
             "write \"curvas" + std::string(1, classe) + "\" for side s or \"curvad" + classe + "\" for side d")
        .sostituzioni = classe == '?' ? std::vector<std::string>{}
                                      : std::vector<std::string>{"curvas" + std::string(1, classe),
                                                                 "curvad" + std::string(1, classe)};
  }
  if (classi.size() > 1) {
    std::string cifre;
    for (size_t i = 0; i < classi.size(); ++i) {
      cifre += (i == 0 ? "" : i + 1 == classi.size() ? " and " : ", ");
      cifre += classi[i];
    }
    a.avvisa(avviso_classi_curva, x.chiave.luogo, x.chiave.testo,
             " holds the class digits " + cifre + ", and the curve takes class " + std::string(1, classe) +
                 ", the smallest; write one class digit");
  }
}

// --- Objects silently replaced -------------------------------------------

void scritture_sopra(analisi_avvisi& a) {
  // One warning per pair of records: a signal's codes may meet several cells.
  std::map<std::pair<int32_t, int32_t>, std::vector<const scrittura_sopra*>> coppie;
  for (const scrittura_sopra& s : a.d.scritture_sopra) {
    if (s.record < 0 || s.record_precedente < 0) continue;
    if (static_cast<size_t>(s.record) >= a.d.record.size()) continue;
    if (static_cast<size_t>(s.record_precedente) >= a.d.record.size()) continue;
    if (!s.preavviso) {
      if (s.tipo_precedente == vuota || s.tipo_precedente == riempimento_montagna) continue;
      const std::string cosa = oggetto_della_cella(s.tipo_precedente, s.dalla_passata);
      a.avvisa(avviso_fermata_sopra_oggetto, a.record(s.record).chiave.luogo, a.record(s.record).chiave.testo,
               ": the stop cell of this station (cell " + std::to_string(s.cella) + ") is written over " + cosa +
                   " placed by " + a.dove(s.record_precedente) +
                   ", which the compiled files no longer hold; move the station or the other record",
               {{a.luogo(a.record(s.record_precedente).chiave.luogo), "the record whose object is lost"}});
      continue;
    }
    coppie[{s.record, s.record_precedente}].push_back(&s);
  }
  for (const auto& [chi, scritte] : coppie) {
    const auto [r, prima] = chi;
    if (!letto_come(a.record(r), "segnale") && !letto_come(a.record(prima), "segnale")) continue;
    const bool di_stazione = letto_come(a.record(prima), "stazione");
    std::string celle;
    for (size_t i = 0; i < scritte.size(); ++i) celle += (i ? ", " : "") + std::to_string(scritte[i]->cella);
    const std::string di = di_stazione ? "the approach marks of the station at " : "the warning codes of the signal at ";
    const std::string chi_scrive = letto_come(a.record(r), "segnale") ? "this signal's warning codes" :
                                                                         "this station's approach marks";
    a.avvisa(avviso_codici_sovrascritti, a.record(r).chiave.luogo, a.record(r).chiave.testo,
             ": " + chi_scrive + " are written over " + di + a.dove(prima) + " (cell" + (scritte.size() > 1 ? "s " : " ") +
                 celle + "), which the compiled files no longer hold; move one of the two so that their codes "
                 "do not meet",
             {{a.luogo(a.record(prima).chiave.luogo), "the record whose codes are lost"}});
  }
}

// --- Format traps ---------------------------------------------------------

void trappole(analisi_avvisi& a) {
  const int32_t n = static_cast<int32_t>(a.d.record.size());
  for (testo_sorgente t : {testo_linea, testo_treno}) {
    int32_t ultimo = -1;
    bool dentro = false, generale = false;
    int trattini = 0;
    for (int32_t r = 0; r < n; ++r) {
      const record_letto& x = a.record(r);
      if (x.chiave.luogo.testo != t) continue;
      ultimo = r;
      const std::string& c = x.chiave.testo;
      if (!dentro) {
        // Fields before "[generale]" are passed over, whatever they hold.
        dentro = minuscolo(c).find("[generale]") != std::string::npos;
        generale = dentro && t == testo_linea;
        continue;
      }
      const bool trattino = c.find('-') != std::string::npos;
      if (trattino) {
        const int limite = generale ? 10 : 2;
        if (trattini == limite) {
          a.spiegati[static_cast<size_t>(r)] = true;
          a.avvisa(avviso_terzo_trattino, x.chiave.luogo, c,
                   " holds \"-\", but only " + std::to_string(limite) +
                       " such fields in a row are passed over as comments, so it is read as a keyword field; "
                       "put the comment on fewer lines");
          trattini = 0;
        } else {
          ++trattini;
        }
      } else {
        trattini = 0;
        if ((c.rfind("#", 0) == 0 || c.rfind("//", 0) == 0)) {
          a.spiegati[static_cast<size_t>(r)] = true;
          a.avvisa(avviso_commento_non_letto, x.chiave.luogo, c,
                   " is read as a field, not as a comment: only a field that holds \"-\" is a "
                   "comment; start the line with \"--\"");
        }
      }
      if (generale && campo_di_sezione(c) && c[0] != '-') generale = false;
    }
    // The last field is never read; a compile that stopped early did not reach it.
    if (ultimo >= 0 && a.m.numero_errore == 0) {
      const record_letto& x = a.record(ultimo);
      if (x.valori.empty() && !x.chiave.testo.empty() && !campo_di_sezione(x.chiave.testo) &&
          x.chiave.testo.find('-') == std::string::npos) {
        a.spiegati[static_cast<size_t>(ultimo)] = true;
        a.avvisa(avviso_ultimo_campo, x.chiave.luogo, x.chiave.testo,
                 " is the last field of the text, and the last field is never read; "
                 "end the text with \"[fine]\"");
      }
    }
  }
}

}  // namespace

std::vector<messaggio_avviso> avvisi_dei_danni(const modello& m, const diagnostica& d, const testo_autore& linea,
                                               const testo_autore& treno, std::vector<bool>& spiegati) {
  analisi_avvisi a{m, d, linea, treno, {}};
  for (int32_t r = 0; r < static_cast<int32_t>(d.record.size()); ++r) {
    valori_memorizzati(a, r);
    lunghezza_con_testo(a, r);
    parole_chiave_lettere(a, r);
  }
  scritture_sopra(a);
  avvisi_degli_orari(a);
  trappole(a);
  spiegati = std::move(a.spiegati);
  return std::move(a.avvisi);
}
