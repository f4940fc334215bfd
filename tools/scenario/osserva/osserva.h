#ifndef SCENARIO_TOOLS_OSSERVA_H
#define SCENARIO_TOOLS_OSSERVA_H

// `scenario watch LINE_TEXT TRAIN_TEXT -o OUTDIR [--map FILE.svg] [--encoding ENC]
// [--train-data FILE] [--strict] [--write-on-error]`: compiles at the start and
// on every save of either text or the train's data file, prints each compile's verdict and diagnostics, writes the
// files by the kept-files rule and redraws the map, until Ctrl-C.

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "scenario/base/comando.h"
#include "scenario/compilazione/compilazione_autore.h"
#include "scenario/compilazione/opzioni_testi.h"

struct esito_giro;
// What a round tells whoever follows it besides the console (the preview).
struct resoconto_giro {
  const esito_giro& esito;
  std::string verdetto;  // as the round's line says it, without the time
  std::chrono::milliseconds durata{0};
};

struct impostazioni_watch {
  richiesta_compilazione richiesta;
  std::string uscita;                 // OUTDIR, UTF-8; empty: no file written
  std::optional<std::string> mappa;   // FILE.svg, UTF-8
  bool severo = false;
  bool scrivi_con_errore = false;
  // Called at the end of each round, after its line is printed, with its
  // compile (which it may take: the round is done with it).
  std::function<void(compilazione_autore& c, const resoconto_giro& r)> dopo_giro;
  // Called once the texts are compiled, before the files are written, with
  // whether the round failed. What it starts on the compile (a drawing on
  // another thread, beside the writing) may read it until the function it
  // returns has been called: the round calls that before dopo_giro, and
  // before the compile ends on any path.
  std::function<std::function<void()>(const compilazione_autore& c, bool fallito)> dopo_compilazione;
};

// What one round did.
struct esito_giro {
  bool compilato = false;  // the texts were read and compiled
  bool fallito = false;    // an error recorded (or a warning, with --strict)
  size_t file_scritti = 0;
  bool mappa_scritta = false;
  bool da_riprovare = false;  // it failed for a lack of open files: worth trying again soon
};

// One round of the loop: reads and compiles the texts, writes the files by
// the kept-files rule, draws the map; prints to `out` a line with the time,
// the verdict and the time it took, then the diagnostics.
esito_giro giro_watch(const impostazioni_watch& s, std::ostream& out);

// The options of a round that watch and serve share, as given.
struct opzioni_giro {
  opzioni_testi testi;
  bool severo = false, scrivi_con_errore = false;
};

// Adds the texts, --scenario, --train-code, --encoding, --train-data,
// --strict and --write-on-error.
void definisci_opzioni_giro(CLI::App& sub, opzioni_giro& o);

// The round's request and rules from the shared options (two texts given);
// the words of a usage error, or nothing.
std::optional<std::string> imposta_giro(const opzioni_giro& o, impostazioni_watch& s);

// The files a round reads, whose saves start one: the two texts and the
// train's data file, the one --train-data names or else NAME_CODE.toml
// beside the train text when it is there at the start (a file that may be
// missing is not waited for).
std::vector<std::string> file_del_giro(const impostazioni_watch& s);

// "A, B and C".
std::string elenco_file(const std::vector<std::string>& file, lingua l = lingua::en);

// OUTDIR, made when it is not there; false, with the reason said after
// "scenario COMMAND: ", when it cannot be.
bool prepara_uscita(const char* comando, const std::string& uscita, std::ostream& err, lingua l = lingua::en);

esecuzione_comando definisci_watch(CLI::App& sub, flussi io);

// Its row of the command table: name, summary, usage line, definition.
extern const voce_comando voce_watch;

// A watch round's verdict in language `l`: "compiled, 1 error, 2 warnings,
// no file written (the last good files stay), the map drawn".
std::string verdetto_del_giro(lingua l, size_t errori, size_t avvisi, size_t file, bool mappa, bool fallito);
// Its sentences, for the test that each has its Italian.
std::vector<testo_da_tradurre> testi_da_tradurre_del_giro();

#endif
