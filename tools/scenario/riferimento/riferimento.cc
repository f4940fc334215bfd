/*
 * Serves the reference tables to the rest of the tool. The record kinds, reading rules and
 * remedies are each built once into a function-local static on first call and then returned by
 * reference, so pointers from `cerca_rimedio`, `record_per_campo` and `record_per_nome` stay valid
 * until the program ends. Text goes through the "riferimento" catalogue context.
 * `testi_da_tradurre_delle_tabelle` walks the same tables to list the strings to translate.
 * Keyword matching follows the compile: a kind matches a field that contains all of its words.
 */
#include "scenario/riferimento/riferimento.h"

#include "scenario/riferimento/riferimento_tabelle.h"
#include "scenario/base/formato.h"
#include "text/codifica.h"

namespace {

// The keyword rule of a record, in words.
const char* const parola_chiave_conta = "the field contains {parole}; letter case counts.";
// Both rules are catalogue keys; `{parole}` is filled by `componi` in `regola_parola_chiave`.
const char* const parola_chiave_ignora = "the field contains {parole}; letter case is ignored.";
// The separator before the last quoted word in a language other than English; the Italian
// catalogue supplies its own word.
const char* const e_ultima = " and ";

std::string t(lingua l, const char* x) { return nel_riferimento(l, x); }

}  // namespace

const char* const riferimento_ctx = "riferimento";

const char* nel_riferimento(lingua l, const char* testo) { return traduci(l, riferimento_ctx, testo); }

const char* nome_testo(testo_di t, lingua l) {
  return nel_riferimento(l, t == testo_di::linea ? "line text" : "train text");
}

std::vector<testo_da_tradurre> testi_da_tradurre_delle_tabelle() {
  std::vector<testo_da_tradurre> t;
  auto metti = [&](const char* x) {
    // Null and empty strings are skipped, because a record's `regola` and `note` may be empty.
    if (x && *x) t.push_back({riferimento_ctx, x});
  };
  for (const char* x : {"line text", "train text", parola_chiave_conta, parola_chiave_ignora, e_ultima}) metti(x);
  for (const record_testo& r : record_dei_testi()) {
    for (const char* x : {r.dove, r.regola, r.diventa, r.note}) metti(x);
    for (const valore_record& v : r.valori) {
      for (const char* x : {v.nome, v.unita, v.larghezza, v.intervallo, v.memorizzato, v.significato}) metti(x);
    }
  }
  for (const regola_lettura& r : regole_di_lettura()) {
    metti(r.titolo);
    metti(r.testo);
  }
  for (const rimedio_errore& r : rimedi_errori()) {
    metti(r.dove);
    metti(r.rimedio);
  }
  return t;
}

const std::vector<record_testo>& record_dei_testi() {
  static const std::vector<record_testo> tutti = [] {
    std::vector<record_testo> r = record_linea();
    // The line text's kinds come first, then the train text's. `pagina_riferimento` and
    // `record_per_campo` both rely on this order.
    for (record_testo& t : record_treno()) r.push_back(std::move(t));
    return r;
  }();
  return tutti;
}

const std::vector<intestazione_sezione>& intestazioni_sezioni() {
  const testo_di l = testo_di::linea;
  const testo_di t = testo_di::treno;
  static const std::vector<intestazione_sezione> tutte = {
      {"generale", l},      {"curve", l},     {"pendenze", l},        {"montagne", l}, {"cartelli", l},
      {"indicazioni", l},   {"fine", l},      {"generale", t},        {"aderenze", t}, {"vel_limite", t},
      {"stazioni", t},      {"rallentamenti", t}, {"segnali", t},     {"codici", t},   {"fine", t},
  };
  return tutte;
}

const std::vector<regola_lettura>& regole_di_lettura() {
  static const std::vector<regola_lettura> tutte = regole();
  return tutte;
}

const std::vector<rimedio_errore>& rimedi_errori() {
  static const std::vector<rimedio_errore> tutti = rimedi();
  return tutti;
}

const rimedio_errore* cerca_rimedio(int32_t codice) {
  for (const rimedio_errore& r : rimedi_errori()) {
    if (r.codice == codice) return &r;
  }
  return nullptr;
}

std::vector<const record_testo*> record_per_campo(const std::string& campo) {
  std::vector<const record_testo*> trovati;
  for (const record_testo& r : record_dei_testi()) {
    // A kind with no words never matches, because `tutte` starts false for it. Every matching kind
    // is returned, as the compile reads each of them.
    bool tutte = !r.parole.empty();
    for (const char* parola : r.parole) {
      if (!(r.maiuscole_contano ? contiene(campo, parola) : contiene_senza_maiuscole(campo, parola))) tutte = false;
    }
    if (tutte) trovati.push_back(&r);
  }
  return trovati;
}

const record_testo* record_per_nome(const std::string& nome) {
  for (const record_testo& r : record_dei_testi()) {
    // The input is lowered, while the table's names are compared as written.
    if (minuscolo_cp1252(nome) == r.nome) return &r;
  }
  return nullptr;
}

// With {"a", "b", "c"} in Italian: i = 1 is not last, so ", " is used; i = 2 is last (i + 1 == 3),
// so the translated " and " is used. The result is "a", "b" e "c", each quoted.
std::string citate(const std::vector<const char*>& parole, lingua l) {
  if (l == lingua::en) return citate(parole);
  std::string s;
  for (size_t i = 0; i < parole.size(); ++i) {
    if (i > 0) s += i + 1 == parole.size() ? t(l, e_ultima) : ", ";
    s += std::string("\"") + parole[i] + "\"";
  }
  return s;
}

std::string regola_parola_chiave(const record_testo& r, lingua l) {
  // Only the `{parole}` placeholder gets a value; any other name is left to `componi`. A non-empty
  // `regola` is then appended after a space.
  std::string s = componi(t(l, r.maiuscole_contano ? parola_chiave_conta : parola_chiave_ignora),
                          [&](std::string_view n) -> std::optional<std::string> {
                            if (n == "parole") return citate(r.parole, l);
                            return std::nullopt;
                          });
  if (*r.regola) {
    s += ' ';
    s += t(l, r.regola);
  }
  return s;
}
