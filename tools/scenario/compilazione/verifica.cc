/*
 * Defines the 'check' subcommand. The CLI fills a shared opzioni_check, and the closure it returns
 * later runs esegui_check. That function builds a compile request from the two texts, prepares and
 * runs the compile, and prints the diagnostics as text or as JSON. It then maps the outcome to the
 * exit status the footer lists.
 */
#include "scenario/compilazione/verifica.h"

#include <memory>
#include <optional>

#include "scenario/compilazione/compilazione_autore.h"
#include "scenario/compilazione/avvisi_marcia.h"
#include "scenario/compilazione/opzioni_testi.h"

namespace {

const char* const piede_check =
    "exit status:\n"
    "  0  no error (warnings allowed, unless --strict)\n"
    "  1  an error recorded, or a warning with --strict\n"
    "  2  usage error, or a text that cannot be read or converted\n";

struct opzioni_check {
  opzioni_testi testi;
  bool severo = false;
  bool json = false;
};

// Both output streams of a usage message go to err, in the language of the texts.
int uso(std::ostream& err, const std::string& perche, lingua l) { return uso_sbagliato(voce_check, perche, {err, err, l}); }

int esegui_check(const opzioni_check& o, std::ostream& out, std::ostream& err) {
  richiesta_compilazione r;
  if (auto no = richiesta_dei_testi(o.testi, "checked", r)) return uso(err, *no, lingua_dei_testi(o.testi));
  // Set after the request is read from the texts, so the compile also runs the train and can raise
  // the warnings of avvisi_marcia.h.
  r.con_marcia = true;

  compilazione_autore c;
  if (const std::optional<rifiuto_compilazione> no = prepara_compilazione(r, c)) {
    // A refusal marked as usage goes through the usage path. Any other refusal, such as an
    // unreadable or unconvertible text, prints its reason and returns 2.
    if (no->uso) return uso(err, no->messaggio, r.lingua_messaggi);
    err << testo_rifiuto(*no, "scenario check", r.lingua_messaggi) << "\n";
    return 2;
  }
  // The plan is computed too, so that curves are read as the builder reads them.
  if (const fallimento perche = esegui_compilazione(c, 1)) {
    err << "scenario check: the compile failed after reading the texts: " << *perche << "\n";
    return 1;
  }
  if (o.json) {
    out << risultato_json(c, false, {});
  } else {
    stampa_diagnostiche(c, err);
  }
  // A recorded error gives 1 whether or not --strict is set, after the diagnostics have already
  // been printed.
  if (con_errore(c)) return 1;
  // The running of the train on the defaults is an estimate: --strict counts
  // its warnings only when the author stated the train's performance.
  return o.severo && avvisi_contati(c.avvisi, c.dati.da_file) > 0 ? 1 : 0;
}

}  // namespace

esecuzione_comando definisci_check(CLI::App& sub, flussi io) {
  // Held by shared pointer because CLI11 writes into these fields when it parses, after this
  // function has returned, and the closure must read the same object.
  auto o = std::make_shared<opzioni_check>();
  sub.description(
      "Compiles a line text and a train text in memory, exactly as 'compile' does,\n"
      "and writes nothing. Prints the error the compile records, if any, and every\n"
      "warning (values that change when stored, keywords decided by letters,\n"
      "objects silently replaced, timetable slips, format traps), in text order.");
  definisci_testi(sub, o->testi, true);
  sub.add_flag("--strict", o->severo, "count warnings as errors (the timing's: with figures)");
  sub.add_flag("--json", o->json, "print the result as one JSON object");
  sub.footer(piede_check);
  return [o, io] { return esegui_check(*o, io.out, io.err); };
}

const voce_comando voce_check = {"check", "compile two texts in memory and report every error and warning",
                                 "check LINE_TEXT TRAIN_TEXT [options]", definisci_check};
