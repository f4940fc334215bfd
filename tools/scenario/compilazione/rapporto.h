#ifndef SCENARIO_TOOLS_RAPPORTO_H
#define SCENARIO_TOOLS_RAPPORTO_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/memorizza_percorso.h"
#include "formato/codifiche.h"
#include "model/diagnostica.h"
#include "model/modello.h"
#include "scenario/lingua/lingua.h"

// What a compile tells its author, in the form compilers use:
//
//   FILE:LINE:COLUMN: error N at P m: description
//   the source line
//          ^
//   FILE:LINE:COLUMN: note: what more is known
//
// Everything here formats what the compile recorded in its trace (the
// records with their places, the origin of each cell's object, the cause of
// the error); nothing reads the texts again. Texts are UTF-8 unless they say
// otherwise.

// One source text of a compile as its author named it.
struct testo_autore {
  std::string percorso;  // as given on the command line; shown in messages
  std::string byte;      // its content, Windows-1252 (for the compile, not read here)
};

// Where a message points: a file, a line and column in it (from 1), and that
// line's text. No file, or line 0, when it is not known.
struct luogo_messaggio {
  std::string file;
  int32_t riga = 0;
  int32_t colonna = 0;
  std::string sorgente;  // the whole source line, Windows-1252
};

// A value a diagnostic names, by the name its kind's words give it, written
// as the words show it (a number in plain digits). A name given more than
// once is a list, in order.
struct argomento {
  const char* nome;
  std::string valore;
};
using argomenti = std::vector<argomento>;

struct nota_messaggio {
  luogo_messaggio luogo;  // no file when the note has no place of its own
  std::string testo;      // in English
  // The note's words as the catalogue keys them ("write {sotto} or {sopra},
  // ..."), with the values they name, when the note has them: a language
  // other than English takes its own words from them.
  const char* modello = nullptr;
  argomenti valori{};
  // A note that names a place along the line: its words are made in the
  // language it is shown in.
  std::optional<::luogo> posto{};
};

// A place along the line in words of language `l` (nome_del_luogo's).
std::string luogo_in_parole(const luogo& x, lingua l);

// A note made from its words and the values they name, its English text
// filled in.
nota_messaggio nota_con_modello(luogo_messaggio luogo, const char* modello, argomenti valori);

// The note of an error found with the records of the errors before it set aside.
extern const char* const nota_trovato_dopo_uno;
extern const char* const nota_trovato_dopo_piu;

// The values of a sentence in language `l`: a value's name ("the position")
// and a unit (" of metres") have words of their own.
argomenti valori_tradotti(const argomenti& valori, lingua l);

// The note's text in language `l`.
std::string testo_nota(const nota_messaggio& n, lingua l);

struct messaggio_errore {
  int32_t codice = 0;  // 0 = no error
  bool con_posizione = false;
  int32_t posizione = 0;
  luogo_messaggio luogo;
  std::string descrizione;  // in English
  // The description's sentence and the values it names, when it was made
  // for this error in particular (error 25's): another language takes its
  // own words from them.
  const char* modello_descrizione = nullptr;
  argomenti valori_descrizione{};
  std::vector<nota_messaggio> note;
};

// The value of argument `nome`, or nothing; the same, or an empty text; every
// value of a list.
const std::string* argomento_di(const argomenti& a, const char* nome);
const std::string& valore_di(const argomenti& a, const char* nome);
std::vector<std::string> argomenti_di(const argomenti& a, const char* nome);

// The sentences of a kind, listed under its code.
template <size_t n>
std::vector<testo_da_tradurre> frasi_sotto(const char* codice, const char* const (&frasi)[n]) {
  std::vector<testo_da_tradurre> t;
  for (const char* x : frasi) t.push_back({codice, x});
  return t;
}

enum class grado_diagnostica : uint8_t { errore = 1, avviso = 2 };

// The kinds of diagnostic the tool adds to the compile's errors, each with a
// stable code for scripts and other commands, its severity, and its words.
struct genere_avviso {
  const char* codice;       // lower_case_underscore, never renamed
  const char* descrizione;  // one line, for people
  // What a message of this kind says after the quoted field, made from its
  // arguments where the message is shown.
  std::string (*parole)(const argomenti&, lingua) = nullptr;
  grado_diagnostica grado = grado_diagnostica::avviso;
  // In place of `parole`, for a kind whose words are always one sentence
  // with its values put in: that sentence, keyed in the catalogue by `codice`.
  const char* frase = nullptr;
  // Every sentence `parole` makes its words of, each keyed in the catalogue
  // by `codice`: a kind with `parole` lists them, or a test fails.
  std::vector<testo_da_tradurre> (*testi)() = nullptr;
};
extern const genere_avviso avviso_record_sconosciuto;
// What the texts lose, counted as errors by the tool (grade errore).
extern const genere_avviso avviso_fuori_sezione;
extern const genere_avviso avviso_testo_tagliato;
extern const genere_avviso avviso_senza_generale;
extern const genere_avviso avviso_parola_storpiata;

// A warning as a value: its kind, where it stands, the field it quotes and
// the arguments its words are made from. Nothing here is words of its own.
struct messaggio_avviso {
  const genere_avviso* genere = &avviso_record_sconosciuto;
  luogo_messaggio luogo;
  std::string campo;  // the field the warning is about, Windows-1252
  argomenti valori;
  std::vector<nota_messaggio> note;
  // Texts that could replace the field, when the warning asks for one edit
  // that is plain (a keyword's spelling, a curve's side, a rounded value).
  std::vector<std::string> sostituzioni;
};

// What the message says after the quoted field, in the kind's words.
std::string seguito_avviso(const messaggio_avviso& a, lingua l = lingua::en);

// A sentence `modello` in language `l` (the catalogue keys it by `contesto`:
// a kind's code, or the context of its kind of text), with the values it
// names put in.
std::string frase(lingua l, const char* contesto, const char* modello, const argomenti& a);
// The same for a sentence that counts `n` things: `singolare` for 1,
// `plurale` for any other n, in language `l`.
std::string frase_n(lingua l, const char* contesto, const char* singolare, const char* plurale, long long n,
                    const argomenti& a);
// A text with the values it names in braces put in.
std::string con_valori(const char* modello, const argomenti& valori);

// A diagnostic of a kind of grade errore: what the author wrote is lost, and
// the tool counts it as an error (exit status 1, no file written unless
// asked), although the builder would compile it.
bool errore_dell_autore(const messaggio_avviso& a);

// The error of a compile, from the error value the core returns and the
// cause it recorded.
messaggio_errore messaggio_dell_errore(const modello& m, const diagnostica& d, const esito_compilazione& esito,
                                       const testo_autore& linea, const testo_autore& treno);

// Where a recorded place stands, as a message shows it: the text's file as
// the author named it, line and column, and that line of the text.
luogo_messaggio luogo_del_messaggio(const diagnostica& d, const testo_autore& linea, const testo_autore& treno,
                                    const luogo_sorgente& s);

// The warnings of the fields that match no record, in the order read, but
// for the records `spiegati` marks, whose warning says more.
std::vector<messaggio_avviso> avvisi_della_compilazione(const diagnostica& d, const testo_autore& linea,
                                                        const testo_autore& treno, const std::vector<bool>& spiegati);

// The printed forms, each line ended by a newline, in language `l`: the frame
// ("error", "warning", "note") and each code's description come from the
// catalogue; what has no Italian yet stays English.
std::string testo_errore_autore(const messaggio_errore& e, lingua l = lingua::en);
std::string testo_avviso_autore(const messaggio_avviso& a, lingua l = lingua::en);

// The first line of each, without its place: "error N at P m: ...",
// "warning: "FIELD" ...".
std::string titolo_errore(const messaggio_errore& e, lingua l = lingua::en);
std::string titolo_avviso(const messaggio_avviso& a, lingua l = lingua::en);

// Every text of the frame and of the codes' descriptions that the catalogue
// translates (testo_da_tradurre, above), by context: for the test that each
// has its Italian.
// Those of the kinds of warning are in the registry (registro_avvisi.h),
// each under its code.
std::vector<testo_da_tradurre> testi_da_tradurre();
// Those of compile's summary (compila.cc).
std::vector<testo_da_tradurre> testi_da_tradurre_del_riepilogo();

// The message of an error on one line, without its place: the description,
// then each note after "; ", in language `l`.
std::string riassunto_errore(const messaggio_errore& e, lingua l = lingua::en);
// The message of a warning, without its place.
std::string riassunto_avviso(const messaggio_avviso& a, lingua l = lingua::en);

#endif
