/*
 * Gathers the warnings for text that compiles without an error yet does not mean what the author
 * wrote, working only from the records the compile kept and the model it built. avvisi_dei_danni
 * builds one analisi_avvisi and passes it by reference to every check. For each record it runs, in
 * order, the stored-value check, the length followed by text, and the keyword letters; then come
 * the passes over the whole compile: overwritten cells, the timetable, the format traps and the
 * plausibility checks. Each check appends to the shared warning list, so call order is output
 * order, and some also mark records in spiegati.
 */
#include "scenario/compilazione/avvisi_danni.h"

#include <string>
#include <string_view>

#include "formato/codifiche.h"
#include "formato/schema.h"
#include "scenario/compilazione/analisi_avvisi.h"
#include "scenario/compilazione/avvisi_plausibili.h"
#include "scenario/base/parole_autore.h"
#include "text/codifica.h"

namespace {

// --- Values that change when stored -------------------------------------

// The warning kind of a slot whose value does not reach the simulator as
// written; nullptr for a slot that is kept as read or judged elsewhere (the
// scheduled times, by the timetable's warnings).
const genere_avviso* genere_del_danno(const slot_schema& s, const campo_letto& f, bool segnale_sx_2) {
  // The slot's rule alone picks the kind, except for a signal time: with sx other than 2 the time
  // is lost; with sx 2, a written 1 to 100 is lengthened and anything else is out of range. So
  // tempo 50 with sx 2 gives avviso_tempo_segnale_allungato, and tempo 150 gives
  // avviso_tempo_segnale_fuori_campo.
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
  // Only a number that has a stored value can be damaged, so text fields and slots with nothing
  // stored never warn.
  if (!f.numerico || !f.memorizzato.presente) return false;
  // The tables flag counts only as on or off: a written 5 stored as 1 is on both times and gives
  // no warning, while a written 3 stored as 0 warns.
  if (s.regola == regola_valore::bandiera_tabelle) return (f.numero != 0) != (f.memorizzato.valore != 0);
  // For every other rule, a stored value that cannot be read back, or one that differs from the
  // written number, is damage.
  return !f.memorizzato.leggibile || f.memorizzato.valore != f.numero;
}

std::string n(int64_t v) { return std::to_string(v); }

// What the message of a damaged value names: what it is stored as, and what
// it reads back as where that is not one value.
argomenti argomenti_del_danno(const analisi_avvisi& a, int32_t r, size_t inizio, const record_schema& k,
                              const slot_schema& s, const campo_letto& f) {
  const record_letto& x = a.record(r);
  const valore_memorizzato& v = f.memorizzato;
  // altro reads a sibling value of the same kind by its schema name, offset by inizio. A name the
  // kind lacks, or a record cut short, yields 0.
  auto altro = [&](const char* nome) -> int64_t {
    const int32_t i = indice_del_valore(k.genere, nome);
    const size_t j = inizio + static_cast<size_t>(i);
    return i >= 0 && j < x.valori.size() ? x.valori[j].numero : 0;
  };
  // Every message names the stored value and the field's words; each rule below adds only what its
  // own sentence needs.
  argomenti g = {{"memorizzato", n(v.valore)}, {"campo_tenuto", campo_in_parole(s)}};
  switch (s.regola) {
    case regola_valore::cifra_segnale:
      g.push_back({"nome", s.nome});
      g.push_back({"grezzo", n(v.grezzo)});
      if (v.leggibile) g.push_back({"letto", n(v.valore)});
      break;
    case regola_valore::lato_segnale: {
      g.push_back({"grezzo", n(v.grezzo)});
      // The raw 16-bit side code is decoded again, and rapp, sx and dx are named only when it
      // reads back as a valid combination.
      const lati_segnale l = decodifica_lati(static_cast<int16_t>(v.grezzo));
      if (l.leggibile) g.insert(g.end(), {{"rapp", n(l.rapp)}, {"sx", n(l.sx)}, {"dx", n(l.dx)}});
      break;
    }
    case regola_valore::tempo_segnale:
      g.push_back({"sx", n(altro("sx"))});
      break;
    case regola_valore::figura_indicatore:
    case regola_valore::strisce_indicatore: {
      const bool figure = s.regola == regola_valore::figura_indicatore;
      const int32_t i = indice_del_valore(k.genere, s.nome);
      // The side-s value of its pair, and the side-d one four places on.
      const int32_t is = i <= 4 ? i : i - 4, id = is + 4;
      g.push_back({"cosa", figure ? "figure" : "strisce"});
      g.push_back({"lato_s", n(x.valori[inizio + static_cast<size_t>(is)].numero)});
      g.push_back({"lato_d", n(x.valori[inizio + static_cast<size_t>(id)].numero)});
      g.push_back({"grezzo", n(v.grezzo)});
      const int16_t c = static_cast<int16_t>(v.grezzo);
      if (figure) {
        const figura_indicatore d = decodifica_figura(c);
        if (d.leggibile) g.insert(g.end(), {{"letto_s", n(d.lato_s)}, {"letto_d", n(d.lato_d)}});
      } else {
        const strisce_indicatore d = decodifica_strisce(c);
        if (d.leggibile) g.insert(g.end(), {{"letto_s", n(d.strisce_s)}, {"letto_d", n(d.strisce_d)}});
      }
      break;
    }
    case regola_valore::sedici_bit:
      g.push_back({"nome", s.nome});
      break;
    case regola_valore::opzione_stazione:
      g.push_back({"significato", s.significato});
      g.push_back({"condizione", s.condizione});
      break;
    default:
      break;
  }
  return g;
}

void valori_memorizzati(analisi_avvisi& a, int32_t r) {
  const record_letto& x = a.record(r);
  // A value that made the compile fail was not stored: the error says so.
  if (a.m.numero_errore != 0 && a.d.errore.campo.record == r) return;
  // A record read as several kinds is checked once per kind, with each kind's values starting at
  // its own offset in inizi; the loop stops at the shorter of the two lists.
  for (size_t g = 0; g < x.generi.size() && g < x.inizi.size(); ++g) {
    const record_schema* k = schema_del_genere(x.generi[g]);
    if (!k) continue;
    const size_t inizio = static_cast<size_t>(x.inizi[g]);
    for (size_t i = 0; i < k->valori.size() && inizio + i < x.valori.size(); ++i) {
      const slot_schema& s = k->valori[i];
      const campo_letto& f = x.valori[inizio + i];
      // sx is looked up per kind because the time rule depends on it, and a kind without sx counts
      // as not 2.
      const int32_t sx = indice_del_valore(k->genere, "sx");
      const bool sx_2 = sx >= 0 && inizio + static_cast<size_t>(sx) < x.valori.size() &&
                        x.valori[inizio + static_cast<size_t>(sx)].numero == 2;
      const genere_avviso* genere = genere_del_danno(s, f, sx_2);
      if (!genere || !danneggiato(s, f)) continue;
      messaggio_avviso& m = a.avvisa_valore(*genere, r, static_cast<int>(inizio + i),
                                            argomenti_del_danno(a, r, inizio, *k, s, f));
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
  // The check applies only to a length record that has a value and is followed by another record.
  if (!letto_come(x, "lunghezza percorso") || x.valori.empty()) return;
  if (static_cast<size_t>(r) + 1 >= a.d.record.size()) return;
  const record_letto& dopo = a.record(r + 1);
  const luogo_sorgente& v = x.valori[0].luogo;
  // The following record counts only when its keyword sits in the same text and on the same line
  // as the length's value, as "km" does in "62 km". It is then marked as explained, so the warning
  // for a field that matches no record leaves it out.
  if (dopo.chiave.luogo.testo != v.testo || dopo.chiave.luogo.riga != v.riga || dopo.chiave.testo.empty()) return;
  a.spiegati[static_cast<size_t>(r) + 1] = true;
  a.avvisa(avviso_lunghezza_con_testo, dopo.chiave.luogo, dopo.chiave.testo, {{"lunghezza", x.valori[0].testo}});
}

// --- Keywords decided by letters ---------------------------------------

void parole_chiave_lettere(analisi_avvisi& a, int32_t r) {
  const record_letto& x = a.record(r);
  // A keyword that several record kinds accept warns once and names each of those kinds.
  if (x.generi.size() > 1) {
    argomenti generi;
    for (const char* g : x.generi) generi.push_back({"genere", g});
    a.avvisa(avviso_piu_record, x.chiave.luogo, x.chiave.testo, std::move(generi));
  }
  if (!letto_come(x, "curva")) return;
  const std::string chiave = minuscolo_cp1252(x.chiave.testo);
  // dopo indexes the letter right after the first "curva" in the lowercased keyword.
  const size_t dopo = chiave.find("curva") + 5;
  // Every class digit it holds, for the message; the compile takes the first.
  std::string classi;
  // Every digit from 1 to classi_curva found anywhere in the keyword is collected in rising order.
  // For example, "curvad32" gives "23".
  for (int c = 1; c <= classi_curva; ++c) {
    if (chiave.find(static_cast<char>('0' + c)) != std::string::npos) classi += static_cast<char>('0' + c);
  }
  const int classe_presa = classe_della_curva(chiave);
  // '?' marks a keyword in which classe_della_curva found no class; the side warning then offers
  // no replacement.
  const char classe = classe_presa == 0 ? '?' : static_cast<char>('0' + classe_presa);
  // A keyword read as side s whose letter after "curva" is not 's' warns and offers both explicit
  // spellings with the class the compile took. For example, class 2 offers "curvas2" and
  // "curvad2".
  if (curva_lato_s(chiave) && (dopo >= chiave.size() || chiave[dopo] != 's')) {
    a.avvisa(avviso_lato_curva, x.chiave.luogo, x.chiave.testo, {{"classe", std::string(1, classe)}})
        .sostituzioni = classe == '?' ? std::vector<std::string>{}
                                      : std::vector<std::string>{"curvas" + std::string(1, classe),
                                                                 "curvad" + std::string(1, classe)};
  }
  // More than one digit means the class was picked from several candidates: the message lists each
  // digit and the class that was taken.
  if (classi.size() > 1) {
    argomenti v;
    for (const char c : classi) v.push_back({"cifra", std::string(1, c)});
    v.push_back({"classe", std::string(1, classe)});
    a.avvisa(avviso_classi_curva, x.chiave.luogo, x.chiave.testo, std::move(v));
  }
}

// --- Objects silently replaced -------------------------------------------

void scritture_sopra(analisi_avvisi& a) {
  // One warning per pair of records: a signal's codes may meet several cells.
  std::map<std::pair<int32_t, int32_t>, std::vector<const scrittura_sopra*>> coppie;
  // Entries whose record indices fall outside the record list are dropped before any lookup.
  for (const scrittura_sopra& s : a.d.scritture_sopra) {
    if (s.record < 0 || s.record_precedente < 0) continue;
    if (static_cast<size_t>(s.record) >= a.d.record.size()) continue;
    if (static_cast<size_t>(s.record_precedente) >= a.d.record.size()) continue;
    // An overwrite that is not of warning codes is warned at once, unless the cell it replaced was
    // empty or a mountain fill, which hold no object to lose.
    if (!s.preavviso) {
      if (s.tipo_precedente == vuota || s.tipo_precedente == riempimento_montagna) continue;
      const std::string cosa = oggetto_della_cella(s.tipo_precedente, s.dalla_passata);
      a.avvisa(avviso_fermata_sopra_oggetto, a.record(s.record).chiave.luogo, a.record(s.record).chiave.testo,
               {{"cella", std::to_string(s.cella)}, {"oggetto", cosa}, {"dove", a.dove(s.record_precedente)}},
               {nota_con_modello(a.luogo(a.record(s.record_precedente).chiave.luogo), nota_oggetto_perso, {})});
      continue;
    }
    // Overwrites of warning codes are grouped by the pair (writing record, earlier record), so
    // that each pair gives one message listing every cell it touched.
    coppie[{s.record, s.record_precedente}].push_back(&s);
  }
  for (const auto& [chi, scritte] : coppie) {
    const auto [r, prima] = chi;
    // Only pairs with a signal on at least one side warn. "chi" names the writer as signal or
    // station, and "di" does the same for the earlier record.
    if (!letto_come(a.record(r), "segnale") && !letto_come(a.record(prima), "segnale")) continue;
    argomenti v = {{"chi", letto_come(a.record(r), "segnale") ? "segnale" : "stazione"},
                   {"di", letto_come(a.record(prima), "stazione") ? "stazione" : "segnale"},
                   {"dove", a.dove(prima)}};
    for (const scrittura_sopra* x : scritte) v.push_back({"cella", std::to_string(x->cella)});
    a.avvisa(avviso_codici_sovrascritti, a.record(r).chiave.luogo, a.record(r).chiave.testo, std::move(v),
             {nota_con_modello(a.luogo(a.record(prima).chiave.luogo), nota_codici_persi, {})});
  }
}

// --- Format traps ---------------------------------------------------------

void trappole(analisi_avvisi& a) {
  const int32_t n = static_cast<int32_t>(a.d.record.size());
  // Each text is scanned on its own, with its own hyphen count and its own point where
  // "[generale]" starts.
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
        dentro = minuscolo_cp1252(c).find("[generale]") != std::string::npos;
        generale = dentro && t == testo_linea;
        continue;
      }
      const bool trattino = c.find('-') != std::string::npos;
      if (trattino) {
        // Only the general section of the line text allows 10 hyphen fields in a row; everywhere
        // else the limit is 2.
        const int limite = generale ? 10 : 2;
        // When the count already stands at the limit, this field is one too many: it warns and the
        // count starts again. With a limit of 2, the 3rd and the 6th hyphen fields in a row warn.
        if (trattini == limite) {
          a.spiegati[static_cast<size_t>(r)] = true;
          a.avvisa(avviso_terzo_trattino, x.chiave.luogo, c, {{"limite", std::to_string(limite)}});
          trattini = 0;
        } else {
          ++trattini;
        }
      } else {
        trattini = 0;
        // A field that does not hold a hyphen but starts with "#" or "//" looks like a comment but
        // is not one: it warns and is marked as explained.
        if ((c.rfind("#", 0) == 0 || c.rfind("//", 0) == 0)) {
          a.spiegati[static_cast<size_t>(r)] = true;
          a.avvisa(avviso_commento_non_letto, x.chiave.luogo, c, {});
        }
      }
      // The wider limit of the general section ends at the first field that campo_di_sezione
      // accepts and that does not start with '-'.
      if (generale && campo_di_sezione(c) && c[0] != '-') generale = false;
    }
    // The last field is never read; a compile that stopped early did not reach it.
    if (ultimo >= 0 && a.m.numero_errore == 0) {
      const record_letto& x = a.record(ultimo);
      // Only a bare keyword field is flagged: it has no values, is not empty, is not a section
      // field and holds no hyphen.
      if (x.valori.empty() && !x.chiave.testo.empty() && !campo_di_sezione(x.chiave.testo) &&
          x.chiave.testo.find('-') == std::string::npos) {
        a.spiegati[static_cast<size_t>(ultimo)] = true;
        a.avvisa(avviso_ultimo_campo, x.chiave.luogo, x.chiave.testo, {});
      }
    }
  }
}

}  // namespace

std::vector<messaggio_avviso> avvisi_dei_danni(const modello& m, const diagnostica& d, const testo_autore& linea,
                                               const testo_autore& treno, std::vector<bool>& spiegati) {
  // The empty braces start the warning list, and spiegati takes its size from d.record through its
  // default member initializer.
  analisi_avvisi a{m, d, linea, treno, {}};
  for (int32_t r = 0; r < static_cast<int32_t>(d.record.size()); ++r) {
    valori_memorizzati(a, r);
    lunghezza_con_testo(a, r);
    parole_chiave_lettere(a, r);
  }
  scritture_sopra(a);
  // These passes run after the per-record loop, so their warnings follow every per-record warning
  // in the returned list.
  avvisi_degli_orari(a);
  trappole(a);
  avvisi_plausibili(a);
  // The explanations are moved out only after every pass has had the chance to mark a record.
  spiegati = std::move(a.spiegati);
  return std::move(a.avvisi);
}
