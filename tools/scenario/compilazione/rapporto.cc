#include "scenario/compilazione/rapporto.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "formato/codifiche.h"
#include "formato/schema.h"
#include "model/errori.h"
#include "scenario/base/parole_autore.h"
#include "text/codifica.h"

namespace {

// The words of the kinds below, one whole sentence for each case, as the
// catalogue keys them by the kind's code.
constexpr const char* sconosciuto[] = {
    " matches no record and is passed over",
    " matches no record and is passed over, with the field after it on this line",
    " matches no record and is passed over, with the {campi_dopo} fields after it on this line",
    " matches no record and is passed over; did you mean \"{simile}\"?",
    " matches no record and is passed over, with the field after it on this line; did you mean \"{simile}\"?",
    " matches no record and is passed over, with the {campi_dopo} fields after it on this line; did you mean "
    "\"{simile}\"?",
};
constexpr const char* storpiata[] = {
    " is no keyword, so this line is not read; did you mean \"{simile}\"?",
    " is no keyword, so this line is not read: it and the field after it are lost; did you mean \"{simile}\"?",
    " is no keyword, so this line is not read: it and the {campi_dopo} fields after it are lost; did you mean "
    "\"{simile}\"?",
    " is no keyword, so this line is not read: it and the field after it are lost; write the keyword of the record "
    "whose values follow it",
    " is no keyword, so this line is not read: it and the {campi_dopo} fields after it are lost; write the keyword "
    "of the record whose values follow it",
};
constexpr const char* fuori_sezione =
    " is a record of the text's body, but it stands in the general section, where it is not read: a section header "
    "is missing before it (such as \"{intestazione}\")";
// The same with the records after it that are lost with it: a form for one and for more.
constexpr const char* fuori_sezione_altri[] = {
    " is a record of the text's body, but it stands in the general section, where it is not read: a section header "
    "is missing before it (such as \"{intestazione}\"); {altri} more record after it is lost with it",
    " is a record of the text's body, but it stands in the general section, where it is not read: a section header "
    "is missing before it (such as \"{intestazione}\"); {altri} more records after it are lost with it",
};
constexpr const char* tagliato[] = {
    " is left out of the station's name, which ends at the comma before it; write the station's name without a comma",
    " is left out of the sign's text, which ends at the comma before it; write the sign's text without a comma",
};
constexpr const char* senza_generale_parole[] = {
    ": the train text has no \"[generale]\" header, and the compile reads nothing before one, so none of the train "
    "is read; did you mean \"[generale]\"?",
    ": the train text has no \"[generale]\" header, and the compile reads nothing before one, so none of the train "
    "is read; start the text with \"[generale]\"",
};

// 0 for none, 1 for one, 2 for more, of the values a count names.
size_t quanti(const argomenti& a, const char* nome) {
  const std::string* n = argomento_di(a, nome);
  return !n || *n == "0" ? 0 : *n == "1" ? 1 : 2;
}

std::string parole_record_sconosciuto(const argomenti& a, lingua l) {
  const size_t k = (argomento_di(a, "simile") ? 3 : 0) + quanti(a, "campi_dopo");
  return frase(l, "record_sconosciuto", sconosciuto[k], a);
}

}  // namespace

const genere_avviso avviso_record_sconosciuto = {
    "record_sconosciuto",
    "a field in keyword position matches no record and is passed over, with the value fields after it on its line",
    parole_record_sconosciuto, grado_diagnostica::avviso, nullptr,
    [] { return frasi_sotto("record_sconosciuto", sconosciuto); }};

namespace {

std::string parole_fuori_sezione(const argomenti& a, lingua l) {
  constexpr const char* c = "record_outside_its_section";
  if (quanti(a, "altri") == 0) return frase(l, c, fuori_sezione, a);
  return frase_n(l, c, fuori_sezione_altri[0], fuori_sezione_altri[1], std::stoll(valore_di(a, "altri")), a);
}

std::vector<testo_da_tradurre> testi_fuori_sezione() {
  return {{"record_outside_its_section", fuori_sezione},
          {"record_outside_its_section", fuori_sezione_altri[0], fuori_sezione_altri[1]}};
}

std::string parole_testo_tagliato(const argomenti& a, lingua l) {
  return frase(l, "text_cut_at_comma", tagliato[valore_di(a, "di") == "stazione" ? 0 : 1], a);
}

std::string parole_parola_storpiata(const argomenti& a, lingua l) {
  const size_t dopo = quanti(a, "campi_dopo");
  const size_t k = argomento_di(a, "simile") ? dopo : 2 + std::max<size_t>(dopo, 1);
  return frase(l, "misspelt_keyword", storpiata[k], a);
}

std::string parole_senza_generale(const argomenti& a, lingua l) {
  return frase(l, "train_text_without_general", senza_generale_parole[argomento_di(a, "simile") ? 0 : 1], a);
}

}  // namespace

const genere_avviso avviso_fuori_sezione = {
    "record_outside_its_section",
    "a record of the body stands in the general section, where it is not read, because no section header ended it",
    parole_fuori_sezione, grado_diagnostica::errore, nullptr, testi_fuori_sezione};
const genere_avviso avviso_testo_tagliato = {
    "text_cut_at_comma", "a station's name or a sign's text holds a comma, and the part after it is lost",
    parole_testo_tagliato, grado_diagnostica::errore, nullptr, [] { return frasi_sotto("text_cut_at_comma", tagliato); }};
const genere_avviso avviso_parola_storpiata = {
    "misspelt_keyword",
    "a field in keyword position within two edits of a keyword, or followed on its line by values, matches no "
    "record: its line is lost",
    parole_parola_storpiata, grado_diagnostica::errore, nullptr, [] { return frasi_sotto("misspelt_keyword", storpiata); }};
const genere_avviso avviso_senza_generale = {
    "train_text_without_general", "a train text without a \"[generale]\" header compiles to a train with nothing in it",
    parole_senza_generale, grado_diagnostica::errore, nullptr, [] { return frasi_sotto("train_text_without_general", senza_generale_parole); }};

const std::string* argomento_di(const argomenti& a, const char* nome) {
  for (const argomento& x : a) {
    if (std::string_view(x.nome) == nome) return &x.valore;
  }
  return nullptr;
}

const std::string& valore_di(const argomenti& a, const char* nome) {
  static const std::string nessuno;
  const std::string* v = argomento_di(a, nome);
  return v ? *v : nessuno;
}

std::vector<std::string> argomenti_di(const argomenti& a, const char* nome) {
  std::vector<std::string> r;
  for (const argomento& x : a) {
    if (std::string_view(x.nome) == nome) r.push_back(x.valore);
  }
  return r;
}

bool errore_dell_autore(const messaggio_avviso& a) { return a.genere && a.genere->grado == grado_diagnostica::errore; }

std::string seguito_avviso(const messaggio_avviso& a, lingua l) {
  if (!a.genere) return {};
  if (a.genere->frase) return frase(l, a.genere->codice, a.genere->frase, a.valori);
  return a.genere->parole ? a.genere->parole(a.valori, l) : std::string();
}

std::string frase(lingua l, const char* contesto, const char* modello, const argomenti& a) {
  return con_valori(traduci(l, contesto, modello), a);
}

std::string frase_n(lingua l, const char* contesto, const char* singolare, const char* plurale, long long n,
                    const argomenti& a) {
  return con_valori(traduci_n(l, contesto, singolare, plurale, n), a);
}

std::string con_valori(const char* modello, const argomenti& valori) {
  return componi(modello, [&](std::string_view nome) -> std::optional<std::string> {
    for (const argomento& a : valori) {
      if (nome == a.nome) return a.valore;
    }
    return std::nullopt;
  });
}

namespace {

// Windows-1252 text shown on one line, in UTF-8: control characters as \xNN
// and, when `virgolette`, the quote and the backslash escaped.
std::string testo_mostrato(std::string_view testo, bool virgolette) {
  std::string out;
  for (char c : testo) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) {
      const char* cifre = "0123456789abcdef";
      out += "\\x";
      out += cifre[b >> 4];
      out += cifre[b & 15];
    } else if (virgolette && (c == '"' || c == '\\')) {
      out += '\\';
      out += c;
    } else {
      out += cp1252_a_utf8(std::string_view(&c, 1));
    }
  }
  return out;
}

std::string tra_virgolette(std::string_view testo) {
  std::string s = "\"";
  s += testo_mostrato(testo, true);
  s += '"';
  return s;
}

// What the formatting needs of one compile: its trace and the names of its texts.
struct contesto {
  const diagnostica& d;
  const testo_autore& linea;
  const testo_autore& treno;

  const testo_autore* testo(testo_sorgente t) const {
    return t == testo_linea ? &linea : t == testo_treno ? &treno : nullptr;
  }

  luogo_messaggio luogo(const luogo_sorgente& s) const { return luogo_del_messaggio(d, linea, treno, s); }

  luogo_messaggio luogo(riferimento_campo c) const { return luogo(luogo_di(d, c)); }

  const record_letto* record(int32_t r) const {
    return r >= 0 && static_cast<size_t>(r) < d.record.size() ? &d.record[static_cast<size_t>(r)] : nullptr;
  }

  // The text of a field as read, Windows-1252.
  std::string testo_campo(riferimento_campo c) const {
    const record_letto* r = record(c.record);
    if (!r) return {};
    if (c.valore < 0) return r->chiave.testo;
    return static_cast<size_t>(c.valore) < r->valori.size() ? r->valori[static_cast<size_t>(c.valore)].testo
                                                           : std::string();
  }

  // The kind a record was read as, when it was read as just one.
  const char* genere(int32_t r) const {
    const record_letto* x = record(r);
    return x && x->generi.size() == 1 ? x->generi[0] : nullptr;
  }

  bool dalla_passata(int32_t k) const {
    return k >= 0 && static_cast<size_t>(k) < d.origine_celle.size() &&
           d.origine_celle[static_cast<size_t>(k)].dalla_passata;
  }
};

// A section header such as "[stazione]": meant to match nothing.
// "4.5", "-0.25": a number, but not a whole one.
bool decimale(std::string_view t) {
  if (!t.empty() && t[0] == '-') t.remove_prefix(1);
  const size_t punto = t.find_first_of(".");
  if (punto == std::string_view::npos || punto == 0 || punto + 1 == t.size()) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    if (i != punto && (t[i] < '0' || t[i] > '9')) return false;
  }
  return true;
}

// A text with no "[generale]": its first field, and the one within two
// edits of "[generale]" when there is one. Nothing when it has one.
struct senza_intestazione {
  const record_letto* primo = nullptr;
  const record_letto* simile = nullptr;
};
std::optional<senza_intestazione> manca_generale(const diagnostica& d, testo_sorgente testo) {
  senza_intestazione r;
  for (const record_letto& x : d.record) {
    if (x.chiave.luogo.testo != testo || x.chiave.testo.empty()) continue;
    const std::string c = minuscolo_cp1252(x.chiave.testo);
    if (c.find("[generale]") != std::string::npos) return std::nullopt;
    if (!r.primo) r.primo = &x;
    if (!r.simile && c.size() >= 8 && distanza_modifiche(c, "[generale]") <= 2) r.simile = &x;
  }
  return r;
}

// The sentences of a run-time failure, as the catalogue keys them.
constexpr const char* fallimento_ctx = "fallimento";
constexpr const char* f_fine_testo = "the text ends before all the values of this {genere} record are read";
constexpr const char* f_fine_testo_senza = "the text ends before all the values of this record are read";
constexpr const char* f_vuoto = "{valore} of {genere} must be a whole number{unita}, and the field is empty";
constexpr const char* f_non_numero = "{valore} of {genere} must be a whole number{unita}, not {testo}";
constexpr const char* f_vuoto_senza = "a whole number is needed here, and the field is empty";
constexpr const char* f_non_numero_senza = "a whole number is needed here, not {testo}";
constexpr const char* f_troppo_largo =
    "{testo} does not fit {valore} of {genere}: it must be a whole number from {minimo} to {massimo}";
constexpr const char* f_troppo_largo_senza =
    "{testo} does not fit this field: it must be a whole number from {minimo} to {massimo}";
constexpr const char* f_testo_lungo = "this text is {byte} bytes long; a record holds at most {massimo}";
constexpr const char* f_pendenza =
    "the gradient {testo} is too large: 100 is added to it before it is stored, so it must be at most {massimo}";
constexpr const char* f_indicatore =
    "a figure of this indicator does not fit: each pair of figures is kept as the side-s figure times 20 plus the "
    "side-d figure divided by 5, which must lie between {minimo} and {massimo}";
constexpr const char* f_velocita =
    "the speed {testo} km/h does not fit the cells: a speed is kept as its fifth in a byte, so it must lie between "
    "{minimo} and {massimo} km/h";
constexpr const char* f_progressiva =
    "the kilometre figure {testo} does not fit once 100 is added to it, as it is for a progressive of kind 1: it "
    "must be at most 2147483547";
constexpr const char* f_calcolo =
    "a value computed from the values of this record does not fit a 32-bit whole number (-2147483648 to "
    "2147483647); make them smaller";
constexpr const char* modelli_fallimento[] = {
    f_fine_testo, f_fine_testo_senza, f_vuoto,      f_non_numero, f_vuoto_senza, f_non_numero_senza, f_troppo_largo,
    f_troppo_largo_senza, f_testo_lungo, f_pendenza, f_indicatore, f_velocita, f_progressiva, f_calcolo,
};
// The units a value's words end with, as the catalogue keys them.
constexpr const char* unita_ctx = "unita";
constexpr const char* unita_parole[] = {" of metres", " of seconds", " in km/h", " in per mille"};
// The names of a record's values, translated as values of the words.
constexpr const char* valore_ctx = "valore";
// The objects of the cells ("a signal"), translated as values of the words.
constexpr const char* oggetto_ctx = "oggetto";

// The unit of the n-th value of a record of kind `genere`, as a number's
// words end: " of metres", " in km/h"; nothing when it has none.
std::string unita_in_parole(const char* genere, int32_t n) {
  const record_schema* k = genere && n >= 0 ? schema_del_genere(genere) : nullptr;
  if (!k || static_cast<size_t>(n) >= k->valori.size()) return {};
  const std::string_view u = k->valori[static_cast<size_t>(n)].unita;
  if (u.empty()) return {};
  if (u == "m") return unita_parole[0];
  if (u == "s") return unita_parole[1];
  if (u == "km/h") return unita_parole[2];
  if (u == "per mille") return unita_parole[3];
  return " in " + std::string(u);
}

// Why a run-time failure happened, in the author's terms: its sentence and
// the values it names.
nota_messaggio dettaglio_fallimento(const contesto& x, const causa_errore& c) {
  const std::string t = x.testo_campo(c.campo);
  const char* g = x.genere(c.campo.record);
  const std::string valore = nome_del_valore(g, c.campo.valore);
  const bool con_nome = !valore.empty();
  const bool riordinata = std::any_of(c.note.begin(), c.note.end(), [](const nota_errore& n) {
    return n.genere == genere_nota::progressiva_riordinata;
  });
  argomenti v;
  if (g) v.push_back({"genere", g});
  if (con_nome) v.push_back({"valore", valore});
  v.push_back({"minimo", std::to_string(c.minimo)});
  v.push_back({"massimo", std::to_string(c.massimo)});
  auto con = [&](const char* modello, std::string testo) {
    v.push_back({"testo", std::move(testo)});
    return nota_con_modello({}, modello, v);
  };
  switch (c.motivo) {
    case motivo_fallimento::oltre_la_fine:
      return nota_con_modello({}, g ? f_fine_testo : f_fine_testo_senza, v);
    case motivo_fallimento::non_numero: {
      if (con_nome) v.push_back({"unita", unita_in_parole(g, c.campo.valore)});
      if (t.empty()) return nota_con_modello({}, con_nome ? f_vuoto : f_vuoto_senza, v);
      return con(con_nome ? f_non_numero : f_non_numero_senza, decimale(t) ? testo_mostrato(t, false) : tra_virgolette(t));
    }
    case motivo_fallimento::numero_troppo_largo:
      return con(con_nome && g ? f_troppo_largo : f_troppo_largo_senza, testo_mostrato(t, false));
    case motivo_fallimento::testo_troppo_lungo:
      v.push_back({"byte", std::to_string(t.size())});
      return nota_con_modello({}, f_testo_lungo, v);
    case motivo_fallimento::valore_fuori_campo:
      if (g && std::string_view(g) == "pendenza") return con(f_pendenza, testo_mostrato(t, false));
      if (g && std::string_view(g) == "indicatori_vmax") return nota_con_modello({}, f_indicatore, v);
      return con(f_velocita, testo_mostrato(t, false));
    case motivo_fallimento::calcolo_fuori_campo:
      if (riordinata) return con(f_progressiva, testo_mostrato(t, false));
      return nota_con_modello({}, f_calcolo, v);
    case motivo_fallimento::sconosciuto:
      break;
  }
  nota_messaggio n;
  n.testo = testo_mostrato(c.messaggio, false);
  return n;
}

// A note whose words are made here and have no sentence in the catalogue.
nota_messaggio nota(luogo_messaggio luogo, std::string testo) { return {std::move(luogo), std::move(testo)}; }

std::string prefisso(const luogo_messaggio& l) {
  if (l.file.empty()) return "";
  if (l.riga <= 0) return l.file + ": ";
  return l.file + ":" + std::to_string(l.riga) + ":" + std::to_string(l.colonna) + ": ";
}

// A line of a text, shown: Windows-1252 to UTF-8, control characters as '?'
// so that the caret below keeps its column.
std::string riga_mostrata(std::string_view riga) {
  std::string out;
  for (char c : riga) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\t') {
      out += c;
    } else if (b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) {
      out += '?';
    } else {
      out += cp1252_a_utf8(std::string_view(&c, 1));
    }
  }
  return out;
}

std::string cursore(std::string_view riga, int32_t colonna) {
  std::string out;
  const size_t fino = std::min(riga.size(), static_cast<size_t>(colonna > 1 ? colonna - 1 : 0));
  for (size_t i = 0; i < fino; ++i) out += riga[i] == '\t' ? '\t' : ' ';
  return out + "^";
}

std::string sorgente_con_cursore(const luogo_messaggio& l) {
  if (l.riga <= 0 || l.sorgente.empty()) return {};
  return riga_mostrata(l.sorgente) + "\n" + cursore(l.sorgente, l.colonna) + "\n";
}

// The frame's words, as the catalogue keys them.
constexpr const char* cornice = "cornice";
constexpr const char* con_posizione = "error {codice} at {posizione} m: {descrizione}";
constexpr const char* senza_posizione = "error {codice}: {descrizione}";
constexpr const char* parola_errore = "error: ";
constexpr const char* parola_avviso = "warning: ";
constexpr const char* parola_nota = "note: ";

// The notes whose words the catalogue holds, by their English.
constexpr const char* nota_multipli = "write {sotto} or {sopra}, the nearest multiples of {passo}";
constexpr const char* nota_lunghezza_metri = "the length is in metres, from 0 to 1000000: 62 km is 62000";
constexpr const char* nota_ripetizione = "write \"ripetizione segnali 4 codici\" or \"ripetizione segnali 9 codici\"";
constexpr const char* nota_tabella_piena =
    "the line text's {cartelli} sign texts take the point table's records from 80 down, the stations take theirs "
    "from 1 up, and this station, number {stazione}, finds none left between them: use fewer signs or fewer stations";
constexpr const char* nota_stazione_corta = "move the station on, or lengthen it, so that it ends beyond 100 m";
constexpr const char* nota_generale_simile = "did you mean \"[generale]\"?";
constexpr const char* nota_generale_prima =
    "nothing before a \"[generale]\" field is read; start the text with \"[generale]\"";
constexpr const char* nota_stazione_prima = "the station before it, {nome}, stands here; move one of the two";
constexpr const char* nota_stazione_prima_senza_nome = "the station before it stands here; move one of the two";

// The notes about the cells and the records of an error. A sentence that
// names a record by its kind has a second form for a record of no one kind.
constexpr const char* nc_fermato[] = {
    "the train text stopped at this {genere} record, its first signal or slowdown after that error, which took its "
    "position",
    "the train text stopped at this record, its first signal or slowdown after that error, which took its position",
};
constexpr const char* nc_fallito_dopo[] = {
    "it failed when the speed in force filled the cells after the last record",
    "it failed when the gradient in force filled the cells after the last record",
};
constexpr const char* nc_fallito_qui[] = {
    "it failed here, when this {genere} record carried the speed in force on to its cells",
    "it failed here, when this {genere} record carried the gradient in force on to its cells",
    "it failed here, when this record carried the speed in force on to its cells",
    "it failed here, when this record carried the gradient in force on to its cells",
};
constexpr const char* nc_riordinate = "the kilometre progressives are put in order here, where the general section ends";
constexpr const char* nc_occupata[] = {
    "cell {cella} already holds {oggetto}",
    "cell {cella} already holds {oggetto}, placed by this {genere} record",
    "cell {cella} already holds {oggetto}, placed by this record",
};
constexpr const char* nc_cella_uno[] = {
    "cell 1 holds {oggetto}, and the cell file keeps its mark in that cell",
    "cell 1 holds {oggetto}, and the cell file keeps its integrity code in that cell",
};
constexpr const char* nc_passata[] = {"at cell {cella}", "at cell {cella}, which holds {oggetto}"};
constexpr const char* nc_letto_come = "read as a {genere} record";
constexpr const char* nc_marcatore[] = {
    "cell {cella}, {distanza} cells before the start, holds {oggetto}",
    "cell {cella}, {distanza} cells before the start, holds {oggetto}, placed by this {genere} record",
    "cell {cella}, {distanza} cells before the start, holds {oggetto}, placed by this record",
};
constexpr const char* nc_marcatore_libero =
    "a marker needs one of these three cells free: move the slowdown, or what stands there";
constexpr const char* nc_progressive = "kilometre progressives are checked once both texts are read";
constexpr const char* nc_fine_generale = "the general section ends here without one";
constexpr const char* nc_intestazione =
    "{campo} holds the keyword \"{genere}\", so it was read as a {genere} record, taking its values from the fields "
    "after it";
constexpr const char* nc_letto_qui[] = {"{valore} of {genere} was read here", "the value was read here"};
constexpr const char* nc_anche[] = {
    "the texts had also recorded error {codice} at {posizione} m: {descrizione_errore}",
    "the texts had also recorded error {codice}: {descrizione_errore}",
};
}  // namespace

const char* const nota_trovato_dopo_uno = "found with the record of the error before it set aside";
const char* const nota_trovato_dopo_piu = "found with the records of the errors before it set aside";

namespace {

const char* const modelli_delle_note[] = {
    nota_trovato_dopo_uno, nota_trovato_dopo_piu,
    nota_multipli,        nota_lunghezza_metri, nota_ripetizione,    nota_tabella_piena,
    nota_stazione_corta,  nota_generale_simile, nota_generale_prima, nota_stazione_prima,
    nota_stazione_prima_senza_nome,
    nc_fermato[0], nc_fermato[1], nc_fallito_dopo[0], nc_fallito_dopo[1], nc_fallito_qui[0], nc_fallito_qui[1],
    nc_fallito_qui[2], nc_fallito_qui[3], nc_riordinate, nc_occupata[0], nc_occupata[1], nc_occupata[2],
    nc_cella_uno[0], nc_cella_uno[1], nc_passata[0], nc_passata[1], nc_letto_come, nc_marcatore[0], nc_marcatore[1],
    nc_marcatore[2], nc_marcatore_libero, nc_progressive, nc_fine_generale, nc_intestazione, nc_letto_qui[0],
    nc_letto_qui[1], nc_anche[0], nc_anche[1],
};

nota_messaggio nota(const luogo_messaggio& luogo, const char* modello, argomenti valori) {
  return nota_con_modello(luogo, modello, std::move(valori));
}

std::string righe_note(const std::vector<nota_messaggio>& note, lingua l) {
  std::string s;
  for (const nota_messaggio& n : note) s += prefisso(n.luogo) + traduci(l, cornice, parola_nota) + testo_nota(n, l) + "\n";
  return s;
}

// A note of the compile, in words.
nota_messaggio nota_della_compilazione(const contesto& x, const causa_errore& c, const nota_errore& n,
                                       int32_t codice) {
  // The record that placed something, by its kind when it was read as one.
  auto di_record = [&](int32_t r, argomenti& v) {
    const char* g = x.genere(r);
    if (g) v.push_back({"genere", g});
    return g != nullptr;
  };
  switch (n.genere) {
    case genere_nota::fermato_qui: {
      argomenti v;
      const bool g = di_record(n.campo.record, v);
      return nota(x.luogo(n.campo), nc_fermato[g ? 0 : 1], std::move(v));
    }
    case genere_nota::valore_in_vigore: {
      const char* g = x.genere(c.campo.record);
      const size_t pendenza = g && std::string_view(g) == "pendenza" ? 1 : 0;
      if (!n.campo.presente()) return nota({}, nc_fallito_dopo[pendenza], {});
      argomenti v;
      const bool k = di_record(n.campo.record, v);
      return nota(x.luogo(n.campo), nc_fallito_qui[(k ? 0 : 2) + pendenza], std::move(v));
    }
    case genere_nota::progressiva_riordinata:
      return nota(x.luogo(n.campo), nc_riordinate, {});
    case genere_nota::cella_occupata: {
      if (codice == 1250 || codice == 1251) {
        return nota({}, nc_cella_uno[codice == 1250 ? 0 : 1],
                    {{"oggetto", oggetto_della_cella(n.tipo_cella, x.dalla_passata(1))}});
      }
      argomenti v = {{"cella", std::to_string(n.cella)},
                     {"oggetto", oggetto_della_cella(n.tipo_cella, x.dalla_passata(n.cella))}};
      const luogo_messaggio l = x.luogo(n.campo);
      if (l.riga <= 0) return nota(l, nc_occupata[0], std::move(v));
      const bool g = di_record(n.campo.record, v);
      return nota(l, nc_occupata[g ? 1 : 2], std::move(v));
    }
    case genere_nota::cella_della_passata:
      if (n.tipo_cella == vuota) return nota({}, nc_passata[0], {{"cella", std::to_string(n.cella)}});
      return nota({}, nc_passata[1],
                  {{"cella", std::to_string(n.cella)},
                   {"oggetto", oggetto_della_cella(n.tipo_cella, x.dalla_passata(n.cella))}});
    case genere_nota::letto_come_record:
      return nota(x.luogo(n.campo), nc_letto_come, {{"genere", n.genere_record ? n.genere_record : ""}});
  }
  return {};
}

// "write A or B, the nearest multiples of M" for a value v off the step.
nota_messaggio multipli_vicini(int64_t v, int64_t passo) {
  const int64_t sotto = v >= 0 ? v / passo * passo : -((-v + passo - 1) / passo * passo);
  return nota({}, nota_multipli,
              {{"sotto", std::to_string(sotto)}, {"sopra", std::to_string(sotto + passo)}, {"passo", std::to_string(passo)}});
}

// A field's whole number, as the texts write one; nothing for any other text.
std::optional<int64_t> numero_intero(std::string_view t) {
  const bool meno = !t.empty() && t[0] == '-';
  if (meno) t.remove_prefix(1);
  if (t.empty() || t.size() > 12) return std::nullopt;
  int64_t v = 0;
  for (char ch : t) {
    if (ch < '0' || ch > '9') return std::nullopt;
    v = v * 10 + (ch - '0');
  }
  return meno ? -v : v;
}

// Error 10: the sign texts fill the point table from its top, the stations
// from its bottom; say how many of each met.
nota_messaggio tabella_piena(const contesto& x, const causa_errore& c) {
  int cartelli = 0, stazioni = 0;
  for (size_t i = 0; i < x.d.record.size(); ++i) {
    const record_letto& r = x.d.record[i];
    if (letto_come(r, "cartello_indicatore")) ++cartelli;
    if (letto_come(r, "stazione") && static_cast<int32_t>(i) <= c.campo.record) ++stazioni;
  }
  return nota({}, nota_tabella_piena, {{"cartelli", std::to_string(cartelli)}, {"stazione", std::to_string(stazioni)}});
}

// Error 12: the slowdown's start stands in cell k, and each of the three
// cells of one group of its markers (5 to 7, 11 to 13 or 18 to 20 cells
// before it) holds an object. A note at each object in the way, naming the
// record that placed it.
void in_mezzo_al_rallentamento(const contesto& x, const modello& m, const causa_errore& c,
                               std::vector<nota_messaggio>& note) {
  int64_t k = -1;
  for (const nota_errore& n : c.note) {
    if (n.genere == genere_nota::cella_della_passata) k = n.cella;
  }
  auto libera = [&](int64_t i) {
    return i < 0 || static_cast<size_t>(i) >= m.celle.size() || m.celle[static_cast<size_t>(i)].tipo == vuota ||
           m.celle[static_cast<size_t>(i)].tipo == 11;
  };
  const int gruppi[3][3] = {{5, 6, 7}, {11, 12, 13}, {18, 19, 20}};
  for (const auto& g : gruppi) {
    if (k <= g[2] || libera(k - g[0]) || libera(k - g[1]) || libera(k - g[2])) continue;
    for (const int distanza : g) {
      const int64_t i = k - distanza;
      const cella& z = m.celle[static_cast<size_t>(i)];
      const int32_t r = origine_di(x.d, i);
      argomenti v = {{"cella", std::to_string(i)},
                     {"distanza", std::to_string(distanza)},
                     {"oggetto", oggetto_della_cella(z.tipo, x.dalla_passata(i))}};
      const luogo_messaggio l = r != nessuno ? x.luogo(luogo_di(x.d, {r, nessuno})) : luogo_messaggio{};
      size_t k = 0;
      if (l.riga > 0) {
        const char* genere = x.genere(r);
        if (genere) v.push_back({"genere", genere});
        k = genere ? 1 : 2;
      }
      note.push_back(nota(l, nc_marcatore[k], std::move(v)));
    }
    note.push_back(nota({}, nc_marcatore_libero, {}));
    break;
  }
}

}  // namespace

nota_messaggio nota_con_modello(luogo_messaggio luogo, const char* modello, argomenti valori) {
  nota_messaggio n;
  n.luogo = std::move(luogo);
  n.testo = con_valori(modello, valori);
  n.modello = modello;
  n.valori = std::move(valori);
  return n;
}

std::string luogo_in_parole(const luogo& x, lingua l) {
  return nome_del_luogo(x, [l](const char* modello, const valori_luogo& v) {
    argomenti a;
    for (const auto& [nome, valore] : v) a.push_back({nome, valore});
    return frase(l, "luogo", modello, a);
  });
}

std::string testo_nota(const nota_messaggio& n, lingua l) {
  if (l == lingua::en) return n.testo;
  if (n.posto) return luogo_in_parole(*n.posto, l);
  if (!n.modello) return n.testo;
  return frase(l, "nota", n.modello, valori_tradotti(n.valori, l));
}

argomenti valori_tradotti(const argomenti& valori, lingua l) {
  argomenti r = valori;
  for (argomento& a : r) {
    const std::string_view nome = a.nome;
    if (nome == "ordinale" && l == lingua::it) {
      // "the 3rd" is "il valore n. 3": an ordinal's article would change with the number.
      a.valore = "valore n. " + a.valore.substr(0, a.valore.find_first_not_of("0123456789"));
      continue;
    }
    if (nome == "descrizione_errore") {
      const std::string parole = traduci(l, "errore", a.valore.c_str());
      a.valore = parole;
      continue;
    }
    if (nome != "valore" && nome != "unita" && nome != "oggetto") continue;
    // The catalogue's words, or the value as it stands (never assigned from itself).
    const std::string parole =
        traduci(l, nome == "valore" ? valore_ctx : nome == "unita" ? unita_ctx : oggetto_ctx, a.valore.c_str());
    a.valore = parole;
  }
  return r;
}

messaggio_errore messaggio_dell_errore(const modello& m, const diagnostica& d, const esito_compilazione& esito,
                                       const testo_autore& linea, const testo_autore& treno) {
  const contesto x{d, linea, treno};
  const errore_compilazione errore = errore_della_compilazione(m, esito);
  messaggio_errore e;
  e.codice = errore.codice;
  if (e.codice == 0) return e;
  e.descrizione = descrizione_errore(e.codice);
  e.con_posizione = errore.con_posizione;
  e.posizione = errore.posizione;
  // The trace of this compile holds the cause of its error.
  const causa_errore& c = d.errore;
  e.luogo = x.luogo(c.campo);

  switch (e.codice) {
    case 101:
      e.luogo = luogo_messaggio{linea.percorso, 0, 0, {}};
      break;
    case 102: {
      // The field nearest to "[generale]", or else the text's first field.
      e.luogo = luogo_messaggio{linea.percorso, 0, 0, {}};
      const std::optional<senza_intestazione> g = manca_generale(d, testo_linea);
      if (g && g->simile) {
        e.luogo = x.luogo(g->simile->chiave.luogo);
        e.note.push_back(nota({}, nota_generale_simile, {}));
      } else if (g && g->primo) {
        e.luogo = x.luogo(g->primo->chiave.luogo);
        e.note.push_back(nota({}, nota_generale_prima, {}));
      }
      break;
    }
    case 2:
      if (e.luogo.riga > 0) e.note.push_back(nota({}, nc_progressive, {}));
      break;
    case 26:
      if (e.luogo.riga > 0) e.note.push_back(nota({}, nc_fine_generale, {}));
      break;
    case 22:
      // The station before it, at its own record.
      for (int32_t k = c.campo.record - 1; k >= 0; --k) {
        const record_letto* s = x.record(k);
        if (!s || s->chiave.luogo.testo != testo_treno || !letto_come(*s, "stazione") || s->generi.size() != 1) continue;
        const std::string nome = s->valori.empty() ? std::string() : s->valori.back().testo;
        if (nome.empty()) {
          e.note.push_back(nota(x.luogo(s->chiave.luogo), nota_stazione_prima_senza_nome, {}));
        } else {
          e.note.push_back(nota(x.luogo(s->chiave.luogo), nota_stazione_prima, {{"nome", tra_virgolette(nome)}}));
        }
        break;
      }
      break;
    case 12:
      in_mezzo_al_rallentamento(x, m, c, e.note);
      break;
    case 8:
      // The two multiples of 50 either side of the position written.
      if (e.con_posizione) e.note.push_back(multipli_vicini(e.posizione, 50));
      break;
    case 9: {
      // The length as written, and the two multiples of 100 either side.
      const record_letto* s = x.record(c.campo.record);
      const std::optional<int64_t> l = s && s->valori.size() > 2 ? numero_intero(s->valori[2].testo) : std::nullopt;
      if (l) e.note.push_back(multipli_vicini(*l, 100));
      break;
    }
    case 1:
      if (e.luogo.riga > 0) e.note.push_back(nota({}, nota_lunghezza_metri, {}));
      break;
    case 5:
      e.note.push_back(nota({}, nota_ripetizione, {}));
      break;
    case 10:
      e.note.push_back(tabella_piena(x, c));
      break;
    case 24:
      e.note.push_back(nota({}, nota_stazione_corta, {}));
      break;
    default:
      break;
  }
  // Codes of the line text as a whole name it even without a line.
  if (e.luogo.file.empty() && (e.codice == 2 || e.codice == 26)) e.luogo.file = linea.percorso;

  // A record begun by a longer field, such as a section header holding a
  // keyword: the error points at that field, and the value that failed gets
  // a note of its own.
  const record_letto* r = x.record(c.campo.record);
  const bool da_intestazione = r && !r->generi.empty() && campo_di_sezione(r->chiave.testo);
  if (da_intestazione) {
    e.luogo = x.luogo(luogo_di(d, {c.campo.record, nessuno}));
    e.note.push_back(nota({}, nc_intestazione, {{"campo", tra_virgolette(r->chiave.testo)}, {"genere", r->generi[0]}}));
    if (c.campo.valore >= 0) {
      const char* g = x.genere(c.campo.record);
      const std::string valore = nome_del_valore(g, c.campo.valore);
      if (valore.empty()) {
        e.note.push_back(nota(x.luogo(c.campo), nc_letto_qui[1], {}));
      } else {
        e.note.push_back(nota(x.luogo(c.campo), nc_letto_qui[0], {{"valore", valore}, {"genere", g}}));
      }
    }
  }
  if (e.codice == 25 && !errore.senza_file) {
    // What failed, in the author's terms, is the headline; the general list
    // of causes stays for a failure the trace cannot name.
    nota_messaggio dettaglio = dettaglio_fallimento(x, c);
    if (c.motivo == motivo_fallimento::sconosciuto) {
      if (!dettaglio.testo.empty()) e.note.push_back(std::move(dettaglio));
    } else {
      e.descrizione = dettaglio.testo;
      e.modello_descrizione = dettaglio.modello;
      e.valori_descrizione = std::move(dettaglio.valori);
    }
    // The text ended: point at the record that was left unfinished.
    if (c.motivo == motivo_fallimento::oltre_la_fine && r) e.luogo = x.luogo(luogo_di(d, {c.campo.record, nessuno}));
  }
  for (const nota_errore& n : c.note) {
    if (n.genere == genere_nota::cella_occupata && errore.senza_file && n.cella != 1) continue;
    e.note.push_back(nota_della_compilazione(x, c, n, e.codice));
  }
  // The finishing pass reports a cell as k x 50, not as a position written:
  // say which positions of the text that cell takes.
  if ((e.codice == 11 || e.codice == 12 || e.codice == 13) && e.con_posizione && e.posizione % 50 == 0) {
    const luogo posto = luogo_della_cella(e.posizione / 50, 1, true);
    nota_messaggio n = nota({}, nome_del_luogo(posto));
    n.posto = posto;
    e.note.push_back(std::move(n));
  }

  // A code of the files stopped the compile although the texts had one too.
  if (errore.senza_file && m.numero_errore != 0 && m.numero_errore != e.codice) {
    const voce_errore* v = cerca_errore(m.numero_errore);
    const bool dove = v && v->ha_posizione;
    e.note.push_back(nota({}, nc_anche[dove ? 0 : 1],
                          {{"codice", std::to_string(m.numero_errore)},
                           {"posizione", std::to_string(m.posizione_errore)},
                           {"descrizione_errore", descrizione_errore(m.numero_errore)}}));
  }
  return e;
}

namespace {

// The kind of the body whose keyword `parola` is, as it stands ("curvas6"
// is a "curva"); nullptr for a key of the general section or none.
const record_schema* genere_del_corpo(const std::string& parola) {
  for (const record_schema& k : schema_dei_record()) {
    if (parola.rfind(k.genere, 0) == 0 && std::string_view(k.sezione) != "[generale]") return &k;
  }
  return nullptr;
}

// Record r begins on the line where the station or sign before it ends with
// its name or text: r is the rest of that text, cut at a comma. The kind of
// the record cut, or nothing.
const char* testo_tagliato(const diagnostica& d, int32_t r) {
  if (r <= 0) return nullptr;
  const record_letto& prima = d.record[static_cast<size_t>(r - 1)];
  const record_letto& x = d.record[static_cast<size_t>(r)];
  const char* di = letto_come(prima, "stazione")              ? "stazione"
                   : letto_come(prima, "cartello_indicatore") ? "cartello"
                                                              : nullptr;
  if (!di || prima.valori.empty() || prima.valori.back().numerico) return nullptr;
  const luogo_sorgente& fine = prima.valori.back().luogo;
  return fine.testo == x.chiave.luogo.testo && fine.riga == x.chiave.luogo.riga ? di : nullptr;
}

// A train text with no "[generale]": the compile reads none of it.
std::optional<messaggio_avviso> senza_generale(const contesto& x, const diagnostica& d) {
  const std::optional<senza_intestazione> g = manca_generale(d, testo_treno);
  if (!g || !g->primo) return std::nullopt;
  const record_letto* dove = g->simile ? g->simile : g->primo;
  messaggio_avviso a;
  a.genere = &avviso_senza_generale;
  a.luogo = x.luogo(dove->chiave.luogo);
  a.campo = dove->chiave.testo;
  if (g->simile) {
    a.valori.push_back({"simile", "[generale]"});
    a.sostituzioni.push_back("[generale]");
  }
  return a;
}

}  // namespace

std::vector<messaggio_avviso> avvisi_della_compilazione(const diagnostica& d, const testo_autore& linea,
                                                        const testo_autore& treno, const std::vector<bool>& spiegati) {
  const contesto x{d, linea, treno};
  std::vector<messaggio_avviso> avvisi;
  if (std::optional<messaggio_avviso> g = senza_generale(x, d)) avvisi.push_back(std::move(*g));
  // The error of a record of the body outside its section, by text: the
  // records after it that stand there too are counted in it, not told again.
  std::optional<size_t> fuori_sezione[3];
  int altri_fuori[3] = {0, 0, 0};
  for (size_t i = 0; i < d.avvisi.size(); ++i) {
    const int32_t r = d.avvisi[i];
    const record_letto* record = x.record(r);
    if (!record) continue;
    // The value fields that follow it on its line were read as records too,
    // and matched nothing: they belong to this warning.
    size_t dopo = 0;
    while (i + 1 < d.avvisi.size()) {
      const record_letto* seguente = x.record(d.avvisi[i + 1]);
      if (d.avvisi[i + 1] != r + static_cast<int32_t>(dopo) + 1 || !seguente ||
          seguente->chiave.luogo.testo != record->chiave.luogo.testo ||
          seguente->chiave.luogo.riga != record->chiave.luogo.riga) {
        break;
      }
      ++dopo;
      ++i;
    }
    if (static_cast<size_t>(r) < spiegati.size() && spiegati[static_cast<size_t>(r)]) continue;
    const testo_sorgente testo = record->chiave.luogo.testo;
    const auto t = static_cast<size_t>(testo);
    messaggio_avviso a;
    a.luogo = x.luogo(record->chiave.luogo);
    a.campo = record->chiave.testo;
    const std::string scritto = minuscolo_cp1252(record->chiave.testo);
    const std::string simile = parola_suggerita(testo, record->chiave.testo);
    if (const char* di = testo_tagliato(d, r)) {
      a.genere = &avviso_testo_tagliato;
      a.valori.push_back({"di", di});
    } else if (const record_schema* k = simile == scritto ? genere_del_corpo(scritto) : nullptr; k && t < 3) {
      // A keyword of the body as it stands: no suggestion, but the header it lacks.
      if (fuori_sezione[t]) {
        ++altri_fuori[t];
        continue;
      }
      a.genere = &avviso_fuori_sezione;
      a.valori.push_back({"intestazione", k->sezione});
      fuori_sezione[t] = avvisi.size();
    } else {
      if (dopo > 0) a.valori.push_back({"campi_dopo", std::to_string(dopo)});
      // A suggestion is never the field as it stands.
      const bool suggerita = !simile.empty() && simile != scritto;
      if (suggerita) {
        a.valori.push_back({"simile", simile});
        a.sostituzioni.push_back(simile);
      }
      // Near a keyword, or carrying values: a record was meant, and is lost.
      if (suggerita || dopo > 0) a.genere = &avviso_parola_storpiata;
    }
    avvisi.push_back(std::move(a));
  }
  for (size_t t = 0; t < 3; ++t) {
    if (fuori_sezione[t] && altri_fuori[t] > 0) {
      avvisi[*fuori_sezione[t]].valori.push_back({"altri", std::to_string(altri_fuori[t])});
    }
  }
  return avvisi;
}

namespace {

// An error's description in language `l`.
std::string descrizione_in(const messaggio_errore& e, lingua l) {
  // A code's own description has its Italian; a headline made for this
  // error in particular (error 25's) stays as it was made.
  const char* propria = descrizione_errore(e.codice);
  return e.modello_descrizione && l != lingua::en
             ? frase(l, fallimento_ctx, e.modello_descrizione, valori_tradotti(e.valori_descrizione, l))
         : e.descrizione == propria ? traduci(l, "errore", propria)
                                    : e.descrizione;
}

}  // namespace

std::string riassunto_errore(const messaggio_errore& e, lingua l) {
  std::string s = descrizione_in(e, l);
  for (const nota_messaggio& n : e.note) s += "; " + testo_nota(n, l);
  return s;
}

std::string riassunto_avviso(const messaggio_avviso& a, lingua l) {
  std::string s = "\"";
  s += cp1252_a_utf8(a.campo);
  s += '"';
  return s + seguito_avviso(a, l);
}

std::string titolo_errore(const messaggio_errore& e, lingua l) {
  const std::string descrizione = descrizione_in(e, l);
  return componi(traduci(l, cornice, e.con_posizione ? con_posizione : senza_posizione),
                 [&](std::string_view nome) -> std::optional<std::string> {
                   if (nome == "codice") return std::to_string(e.codice);
                   if (nome == "posizione") return std::to_string(e.posizione);
                   if (nome == "descrizione") return descrizione;
                   return std::nullopt;
                 });
}

std::string titolo_avviso(const messaggio_avviso& a, lingua l) {
  return std::string(traduci(l, cornice, errore_dell_autore(a) ? parola_errore : parola_avviso)) +
         tra_virgolette(a.campo) + seguito_avviso(a, l);
}

std::string testo_errore_autore(const messaggio_errore& e, lingua l) {
  if (e.codice == 0) return {};
  std::string s = (e.luogo.file.empty() ? std::string("scenario: ") : prefisso(e.luogo)) + titolo_errore(e, l) + "\n";
  s += sorgente_con_cursore(e.luogo);
  return s + righe_note(e.note, l);
}

std::string testo_avviso_autore(const messaggio_avviso& a, lingua l) {
  std::string s = prefisso(a.luogo) + titolo_avviso(a, l) + "\n";
  s += sorgente_con_cursore(a.luogo);
  return s + righe_note(a.note, l);
}

std::vector<testo_da_tradurre> testi_da_tradurre() {
  std::vector<testo_da_tradurre> t = {{cornice, con_posizione}, {cornice, senza_posizione}, {cornice, parola_errore},
                                      {cornice, parola_avviso},  {cornice, parola_nota},     {"errore", "unknown error"}};
  int quante = 0;
  const voce_errore* v = tabella_errori(&quante);
  for (int i = 0; i < quante; ++i) t.push_back({"errore", v[i].descrizione});
  for (const char* n : modelli_delle_note) t.push_back({"nota", n});
  for (const char* n : modelli_fallimento) t.push_back({fallimento_ctx, n});
  for (const char* n : unita_parole) t.push_back({unita_ctx, n});
  for (const char* n : frasi_luogo) t.push_back({"luogo", n});
  // Each object a cell holds ("a signal"), but for a kind no record places.
  static const std::vector<std::string> oggetti = [] {
    std::vector<std::string> r;
    for (int tipo = 0; tipo < 256; ++tipo) {
      for (const bool passata : {false, true}) {
        std::string o = oggetto_della_cella(static_cast<uint8_t>(tipo), passata);
        if (!o.starts_with("an object of kind ") && std::find(r.begin(), r.end(), o) == r.end()) r.push_back(std::move(o));
      }
    }
    return r;
  }();
  for (const std::string& o : oggetti) t.push_back({oggetto_ctx, o.c_str()});
  for (const record_schema& k : schema_dei_record()) {
    for (const slot_schema& v : k.valori) {
      if (*v.nome_autore && std::none_of(t.begin(), t.end(), [&](const testo_da_tradurre& x) {
            return std::string_view(x.contesto) == valore_ctx && std::string_view(x.inglese) == v.nome_autore;
          })) {
        t.push_back({valore_ctx, v.nome_autore});
      }
    }
  }
  for (const testo_da_tradurre& x : testi_da_tradurre_del_riepilogo()) t.push_back(x);
  return t;
}

luogo_messaggio luogo_del_messaggio(const diagnostica& d, const testo_autore& linea, const testo_autore& treno,
                                    const luogo_sorgente& s) {
  luogo_messaggio l;
  const testo_autore* t = s.testo == testo_linea ? &linea : s.testo == testo_treno ? &treno : nullptr;
  if (!t) return l;
  l.file = t->percorso;
  if (s.riga <= 0) return l;
  l.riga = s.riga;
  l.colonna = s.colonna;
  const std::vector<std::string>& righe = s.testo == testo_linea ? d.righe_linea : d.righe_treno;
  if (static_cast<size_t>(s.riga) <= righe.size()) l.sorgente = righe[static_cast<size_t>(s.riga - 1)];
  return l;
}
