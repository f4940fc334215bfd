/*
 * Runs `scenario explain`: definisci_explain registers the topics, --page and --lang on a CLI11
 * subcommand and returns a closure that hands the parsed options to esegui_explain. That function
 * prints a whole reference page, lists every topic, or explains each topic through spiega. spiega
 * tries digits as an error code and then as a warning; any other topic it tries as a reading rule,
 * a record name, a warning name, a field naming records and finally a section header.
 * spiega_record, spiega_regola and spiega_errore turn table entries into wrapped text, passing
 * each fixed phrase and table text through t for the chosen language. The same phrases are listed
 * in frasi_explain so testi_da_tradurre_di_explain can offer them for translation along with the
 * tables' texts.
 */
#include "scenario/riferimento/spiega.h"

#include <cctype>
#include <sstream>
#include <memory>
#include <optional>

#include "model/errori.h"
#include "scenario/base/formato.h"
#include "scenario/base/comando.h"
#include "scenario/riferimento/pagina_riferimento.h"
#include "scenario/riferimento/spiega_avvisi.h"
#include "text/codifica.h"

namespace {

// Wrap width handed to every spezza_righe call, so all of explain's output wraps at the same
// column.
constexpr size_t larghezza = 78;

// Reports a usage error under the explain command's entry; its return value becomes the exit
// status that esegui_explain passes back.
int uso(std::ostream& err, const std::string& perche) { return uso_sbagliato(voce_explain, perche, err); }

// Filled by CLI11 when the command line is parsed, then read once by esegui_explain.
struct opzioni_explain {
  std::vector<std::string> argomenti;
  // Stays empty unless --page was given, which is how a page request is told apart from an empty
  // topic list.
  std::optional<std::string> pagina;
  std::string lingua_scelta;  // --lang, empty when not given
};

// True only for 1 to 9 ASCII digits. Nine digits stay at or below 999999999, so std::stoi in
// spiega cannot overflow an int32. "0016" passes and is read as 16; "" and "-3" do not pass.
bool tutto_cifre(const std::string& s) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Joins the codes with ", ": {15, 25} gives "15, 25", and an empty list gives an empty string.
std::string codici(const std::vector<int32_t>& c) {
  std::string s;
  for (int32_t x : c) s += (s.empty() ? "" : ", ") + std::to_string(x);
  return s;
}

// The records whose errors hold the code.
std::string record_con_errore(int32_t codice) {
  // Walks every record in table order and adds its name once for each matching entry of its error
  // list. A code that no record lists gives an empty string, which spiega_errore takes as a reason
  // to leave out the records line.
  std::string s;
  for (const record_testo& r : record_dei_testi()) {
    for (int32_t c : r.errori) {
      if (c == codice) s += (s.empty() ? "" : ", ") + std::string(r.nome);
    }
  }
  return s;
}

// Lowercases the topic with the cp1252 table before comparing, so "COMMENTS" finds the comments
// rule. Returns nullptr when no rule's argomento matches exactly.
const regola_lettura* regola_per_nome(const std::string& nome) {
  for (const regola_lettura& r : regole_di_lettura()) {
    if (minuscolo_cp1252(nome) == r.argomento) return &r;
  }
  return nullptr;
}

// Prints a topic; false when it is none.
bool spiega(const std::string& argomento, std::ostream& out, lingua l) {
  // Digit topics are tried as an error code first and only then as a warning named by digits, so a
  // number present in both tables explains the error.
  if (tutto_cifre(argomento)) {
    if (spiega_errore(std::stoi(argomento), out, l)) return true;
    return spiega_avviso(argomento, out, l);
  }
  // After that come a rule, a record name and a warning name, each matched by name; only when all
  // of these fail is the topic read as a field.
  if (const regola_lettura* r = regola_per_nome(argomento)) {
    spiega_regola(*r, out, l);
    return true;
  }
  if (const record_testo* r = record_per_nome(argomento)) {
    spiega_record(*r, out, l);
    return true;
  }
  if (spiega_avviso(argomento, out, l)) return true;
  // A field as the compile would read it: every kind it names.
  const std::vector<const record_testo*> trovati = record_per_campo(argomento);
  // Several matching kinds are printed one after another with a blank line between them, the same
  // separation esegui_explain puts between topics.
  for (size_t i = 0; i < trovati.size(); ++i) {
    if (i > 0) out << "\n";
    spiega_record(*trovati[i], out, l);
  }
  if (!trovati.empty()) return true;
  // A section header, with its brackets or without them (the command line
  // drops them): "[generale]" starts the reading, "[fine]" is the last field,
  // any other selects nothing.
  std::string nome = minuscolo_cp1252(argomento);
  // The name needs more than two characters, so "[]" is treated as a plain name; "[segnali]"
  // becomes "segnali".
  const bool tra_parentesi = nome.size() > 2 && nome.front() == '[' && nome.back() == ']';
  if (tra_parentesi) nome = nome.substr(1, nome.size() - 2);
  // Any bracketed word counts as a header even when no section has that name, so "[xyz]" explains
  // the sections rule.
  bool nota = tra_parentesi;
  for (const intestazione_sezione& i : intestazioni_sezioni()) nota = nota || nome == i.nome;
  if (!nota) return false;
  // The three rule names "[generale]", "last-field" and "sections" must exist in
  // regole_di_lettura, since the pointer is used directly. "generale" and "[generale]" reach the
  // [generale] rule, "fine" the last-field rule, and every other header the sections rule.
  spiega_regola(*regola_per_nome(nome == "generale" ? "[generale]" : nome == "fine" ? "last-field" : "sections"), out, l);
  return true;
}

}  // namespace

namespace {

// The sentences `explain` puts around the texts of the tables.
const char* const pre_parola_chiave = "keyword: ";
const char* const valori_in_ordine = "values, in order:";
const char* const pre_invariato = "stored unchanged: ";
const char* const pre_va_in = "goes to: ";
const char* const pre_diventa = "becomes: ";
const char* const pre_errori = "errors: ";
const char* const spiega_codice = "  (scenario explain CODE)";
const char* const pre_esempio = "example: ";
const char* const pre_nota = "note: ";
// componi in spiega_errore fills the {codice} and {descrizione} placeholders by name.
const char* const errore_codice = "error {codice}: {descrizione}";
const char* const pre_sollevato = "raised by: ";
const char* const con_posizione = "position: the error comes with a position in metres";
const char* const senza_posizione = "position: none";
const char* const pre_record = "records: ";
const char* const pre_cosa_cambiare = "what to change: ";
const char* const argomenti_titolo = "Topics of 'scenario explain TOPIC':";
const char* const pre_lettura = "  reading the texts: ";
const char* const gruppo_generale = "  line text, general section: ";
const char* const gruppo_corpo = "  line text, body: ";
const char* const gruppo_treno = "  train text: ";
const char* const pre_codici_errore = "  error codes: ";
// {argomento} is filled with the topic as it was typed, not lowercased.
const char* const nessun_argomento = "scenario explain: no topic '{argomento}'; 'scenario explain' lists the topics";

// Lists each phrase above for testi_da_tradurre_di_explain; a phrase left out of this list is not
// handed out for translation.
const char* const frasi_explain[] = {
    pre_parola_chiave, valori_in_ordine, pre_invariato,
    pre_va_in, pre_diventa, pre_errori, spiega_codice, pre_esempio, pre_nota, errore_codice, pre_sollevato,
    con_posizione, senza_posizione, pre_record, pre_cosa_cambiare, argomenti_titolo, pre_lettura,
    gruppo_generale, gruppo_corpo, gruppo_treno, pre_codici_errore, nessun_argomento};

// Translates a table or phrase text into l. Record names, examples, codes and joined name lists
// are printed without it.
std::string t(lingua l, const char* x) { return nel_riferimento(l, x); }

}  // namespace

// Gathers every text explain may translate: first its own phrases under riferimento_ctx, then the
// texts of the tables, the warnings and the pages, in that order.
std::vector<testo_da_tradurre> testi_da_tradurre_di_explain() {
  std::vector<testo_da_tradurre> v;
  for (const char* x : frasi_explain) v.push_back({riferimento_ctx, x});
  for (const testo_da_tradurre& x : testi_da_tradurre_delle_tabelle()) v.push_back(x);
  for (const testo_da_tradurre& x : testi_da_tradurre_degli_avvisi()) v.push_back(x);
  for (const testo_da_tradurre& x : testi_da_tradurre_delle_pagine()) v.push_back(x);
  return v;
}

// Prints the header, the keyword rule, one numbered block per value, what the record becomes, its
// errors and its example; the note is printed only when it is nonempty.
void spiega_record(const record_testo& r, std::ostream& out, lingua l) {
  out << r.nome << ": " << nome_testo(r.testo, l) << ", " << t(l, r.dove) << "\n";
  out << spezza_righe(regola_parola_chiave(r, l), larghezza, t(l, pre_parola_chiave), "  ");
  out << t(l, valori_in_ordine) << "\n";
  for (size_t i = 0; i < r.valori.size(); ++i) {
    const valore_record& v = r.valori[i];
    std::string testa = t(l, v.nome);
    // An empty unit is dropped from the parentheses: position prints "(m, long)" and direction
    // prints "(long)".
    testa += *v.unita ? formato(" (%s, %s)", t(l, v.unita).c_str(), t(l, v.larghezza).c_str())
                      : formato(" (%s)", t(l, v.larghezza).c_str());
    if (*v.significato) testa += ": " + t(l, v.significato);
    // Values are numbered from 1, right-aligned in two columns, and their continuation lines are
    // indented eight spaces.
    out << spezza_righe(testa, larghezza, formato("  %2zu  ", i + 1), "        ");
    out << spezza_righe(t(l, pre_invariato) + t(l, v.intervallo), larghezza, "      ", "        ");
    out << spezza_righe(t(l, pre_va_in) + t(l, v.memorizzato), larghezza, "      ", "        ");
  }
  out << spezza_righe(t(l, r.diventa), larghezza, t(l, pre_diventa), "  ");
  out << t(l, pre_errori) << codici(r.errori) << t(l, spiega_codice) << "\n";
  out << t(l, pre_esempio) << r.esempio << "\n";
  if (*r.note) out << spezza_righe(t(l, r.note), larghezza, t(l, pre_nota), "  ");
}

void spiega_regola(const regola_lettura& r, std::ostream& out, lingua l) {
  out << t(l, r.titolo) << "\n";
  out << spezza_righe(t(l, r.testo), larghezza, "  ", "  ");
}

// Returns false when the code is not in the error table, which lets spiega try the same digits as
// a warning. The remedy is optional: without one, neither the raised-by line nor the
// what-to-change line appears.
bool spiega_errore(int32_t codice, std::ostream& out, lingua l) {
  const voce_errore* v = cerca_errore(codice);
  if (!v) return false;
  // The description is translated in the "errore" context rather than through t, unlike the rest
  // of this output.
  out << componi(t(l, errore_codice), [&](std::string_view n) -> std::optional<std::string> {
    if (n == "codice") return std::to_string(codice);
    if (n == "descrizione") return traduci(l, "errore", v->descrizione);
    return std::nullopt;
  }) << "\n";
  const rimedio_errore* r = cerca_rimedio(codice);
  if (r) out << t(l, pre_sollevato) << t(l, r->dove) << "\n";
  out << t(l, v->ha_posizione ? con_posizione : senza_posizione) << "\n";
  const std::string record = record_con_errore(codice);
  if (!record.empty()) out << t(l, pre_record) << record << "\n";
  if (r) out << spezza_righe(t(l, r->rimedio), larghezza, t(l, pre_cosa_cambiare), "  ");
  return true;
}

// Prints the rule names, the line records split into general section and body, the train records,
// the error codes and then the warnings.
void elenca_argomenti(std::ostream& out, lingua l) {
  out << t(l, argomenti_titolo) << "\n";
  std::string regole;
  for (const regola_lettura& r : regole_di_lettura()) regole += std::string(regole.empty() ? "" : ", ") + r.argomento;
  out << spezza_righe(regole, larghezza, t(l, pre_lettura), "    ");
  const struct {
    testo_di testo;
    bool generale;
    const char* titolo;
  } gruppi[] = {{testo_di::linea, true, gruppo_generale},
                {testo_di::linea, false, gruppo_corpo},
                {testo_di::treno, false, gruppo_treno}};
  for (const auto& g : gruppi) {
    std::string nomi;
    for (const record_testo& r : record_dei_testi()) {
      // The group is chosen by whether the untranslated placement text starts with "general".
      // Train placements never start that way, so they match the train group's generale false.
      const bool generale = std::string(r.dove).rfind("general", 0) == 0;
      if (r.testo != g.testo || generale != g.generale) continue;
      nomi += std::string(nomi.empty() ? "" : ", ") + r.nome;
    }
    out << spezza_righe(nomi, larghezza, t(l, g.titolo), "    ");
  }
  int quante = 0;
  // tabella_errori returns the array and writes its length into quante.
  const voce_errore* e = tabella_errori(&quante);
  std::string numeri;
  for (int i = 0; i < quante; ++i) numeri += (i ? ", " : "") + std::to_string(e[i].codice);
  out << spezza_righe(numeri, larghezza, t(l, pre_codici_errore), "    ");
  elenca_avvisi(out, l);
}

namespace {

// --page excludes topics and prints one whole page; with no topics the topic list is printed;
// otherwise each topic is explained in the order given.
int esegui_explain(const opzioni_explain& o, std::ostream& out, std::ostream& err) {
  const lingua l = lingua_dell_opzione(o.lingua_scelta);
  if (o.pagina) {
    const std::string& quale = *o.pagina;
    if (!o.argomenti.empty()) return uso(err, "--page takes no topic");
    if (quale == "line" || quale == "train") {
      out << pagina_riferimento(quale == "line" ? testo_di::linea : testo_di::treno, l);
    } else if (quale == "errors") {
      out << pagina_errori(l);
    } else {
      return uso(err, "--page is 'line', 'train' or 'errors', not '" + quale + "'");
    }
    return 0;
  }
  if (o.argomenti.empty()) {
    elenca_argomenti(out, l);
    return 0;
  }
  int stato = 0;
  bool stampato = false;
  for (const std::string& argomento : o.argomenti) {
    // Each topic is rendered into its own buffer, so an unknown topic writes nothing to out and
    // the known ones are separated by exactly one blank line.
    std::ostringstream voce;
    if (!spiega(argomento, voce, l)) {
      err << componi(t(l, nessun_argomento), [&](std::string_view n) -> std::optional<std::string> {
        if (n == "argomento") return argomento;
        return std::nullopt;
      }) << "\n";
      // An unknown topic sets the status to 2 but the loop continues, so known topics after it are
      // still printed.
      stato = 2;
      continue;
    }
    if (stampato) out << "\n";
    out << voce.str();
    stampato = true;
  }
  return stato;
}

}  // namespace

esecuzione_comando definisci_explain(CLI::App& sub, flussi io) {
  // Shared so the options outlive this function: CLI11 writes into them while parsing, and the
  // returned closure reads them afterwards.
  auto o = std::make_shared<opzioni_explain>();
  sub.description(
      "Explains a topic of the two source texts, from the tables of the reference:\n"
      "  an error code       scenario explain 16\n"
      "  a record's keyword  scenario explain segnale  (or a field naming it: curvas6)\n"
      "  a rule of reading   scenario explain comments (or a header: segnali)\n"
      "  a warning code      scenario explain record_sconosciuto\n"
      "With no topic, lists the topics.");
  sub.add_option("topics", o->argomenti, "error codes, keywords or rules to explain")->type_name("TOPIC...");
  sub.add_option("--page", o->pagina, "print a reference page of doc/ in Markdown")->type_name("line|train|errors");
  definisci_lingua(sub, o->lingua_scelta);
  sub.footer("exit status: 0 done, 2 usage error or a topic not known (the known ones\nare still printed)\n");
  // The closure runs after parsing and keeps its own copies of the pointer and of io.
  return [o, io] { return esegui_explain(*o, io.out, io.err); };
}

// The command's name, one-line summary, usage line and the definer that sets up its options.
const voce_comando voce_explain = {"explain", "what an error code, a keyword or a rule of the texts means",
                                 "explain [TOPIC...]", definisci_explain};
