/*
 * Implements the watch command: it reads and checks the options once, makes OUTDIR, then gives the
 * watch loop a round to run at the start and on every settled save. Each round (giro_watch)
 * prepares and runs a compile. It writes the output files as one set, unless a failed round holds
 * them back. It redraws the SVG map when asked, and prints a timed verdict line followed by the
 * diagnostics. The verdicts and messages are sentences keyed under the catalogue section "osserva"
 * and rendered through frase and frase_n. A round that failed for lack of open files reports
 * da_riprovare, and the loop then runs it again later.
 */
#include "scenario/osserva/osserva.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>
#include <system_error>

#include "model/errore_esecuzione.h"
#include "scenario/base/formato.h"
#include "scenario/mappa/parole_mappa.h"
#include "scenario/mappa/mappa.h"
#include "scenario/base/nomi_scenario.h"
#include "scenario/base/percorsi.h"
#include "scenario/osserva/osserva_file.h"
#include "text/archivio.h"
#include "text/codifica.h"
#include "text/codifica_sorgente.h"

namespace fs = std::filesystem;

namespace {

// A failure for a lack of open files passes once others are closed: the
// round is worth trying again.
bool per_mancanza_di_file_aperti(const std::string& perche) {
  // The test looks for the system's own text for EMFILE or ENFILE inside the failure message, so
  // it holds only when that message carries the standard wording of one of those errors.
  return perche.find(std::generic_category().message(EMFILE)) != std::string::npos ||
         perche.find(std::generic_category().message(ENFILE)) != std::string::npos;
}

// OUTDIR as the round finds it: made again when it went away meanwhile. An
// empty text, or what the author reads.
std::string uscita_ripristinata(const std::string& uscita, bool& pronta) {
  std::error_code ec;
  const fs::path cartella = percorso_utf8(uscita);
  // A folder already there needs no word: the empty text tells the round to say nothing.
  pronta = fs::is_directory(cartella, ec);
  if (pronta) return {};
  fs::create_directories(cartella, ec);
  // Readiness needs both no error from the creation and a folder actually standing at the path
  // afterwards.
  pronta = !ec && fs::is_directory(cartella, ec);
  if (pronta) return "the output folder " + uscita + " was gone: made again";
  return "the output folder " + uscita + " is gone and cannot be made again" + (ec ? ": " + ec.message() : "") +
         ". No file was replaced.";
}

const char* const descrizione_watch =
    "Compiles the two texts at the start and again on every save of either, and\n"
    "shows each compile at once: a line with the time and the verdict, then its\n"
    "errors and warnings. The files are written into OUTDIR as compile writes them:\n"
    "a compile that records an error leaves the last good files in place (unless\n"
    "--write-on-error). With --map the drawing is redrawn after every compile, even\n"
    "one with an error, whose title then says so. Ctrl-C stops it.";

const char* const piede_watch =
    "Editors save in many ways (in place, truncating and writing, writing a\n"
    "temporary file and renaming it, deleting and creating): each save gives one\n"
    "compile, once the text has not changed for 30 ms. A text missing for a\n"
    "moment is said once and waited for; so is a folder of the texts removed\n"
    "and made again, or replaced by a rename. An OUTDIR removed meanwhile is\n"
    "made again.\n"
    "\n"
    "exit status:\n"
    "  0  stopped with Ctrl-C, SIGTERM or SIGHUP (the files under way finished)\n"
    "  2  usage error, or OUTDIR cannot be made\n";

// The options as parsed; con_uscita and con_mappa record whether -o and --map were given at all,
// and are set from the option counts only when the command runs.
struct opzioni_watch {
  opzioni_giro giro;
  std::string uscita, mappa;
  bool con_uscita = false, con_mappa = false;
};

int esegui_watch(const opzioni_watch& o, std::ostream& out, std::ostream& err);

}  // namespace

namespace {

// A round's verdict, one whole sentence for each case, as the catalogue keys
// them; each count has its form for 1 and for any other number.
constexpr const char* giro = "osserva";
// Rows in order errors, warnings, files: the index k in verdetto_del_giro picks the row, and each
// row holds the form for one, then the form for any other number.
constexpr const char* conteggi[][2] = {{"{n} error", "{n} errors"}, {"{n} warning", "{n} warnings"}, {"{n} file", "{n} files"}};
// What watch says of its folder and of its watching.
constexpr const char* parole_watch[] = {"cannot write into {uscita}: it is not a folder",
                                        "cannot create the folder {uscita}: {motivo}", "watching {file}; Ctrl-C stops",
                                        "stopped", " and "};
// A round that compiled nothing, and why.
constexpr const char* fallimenti[] = {"not compiled: {perche}", "the compile failed after reading the texts: {perche}"};
// The order is the index verdetto_del_giro computes: entries 0 and 1 are files written, without or
// with the map; entries 2 to 5 are no file written, where 2 is added for a failed round and 1 for
// a drawn map.
constexpr const char* verdetti[] = {
    "compiled, {errori}, {avvisi}, {file} written",
    "compiled, {errori}, {avvisi}, {file} and the map written",
    "compiled, {errori}, {avvisi}, no file written",
    "compiled, {errori}, {avvisi}, no file written, the map drawn",
    "compiled, {errori}, {avvisi}, no file written (the last good files stay)",
    "compiled, {errori}, {avvisi}, no file written (the last good files stay), the map drawn",
};

}  // namespace

std::string verdetto_del_giro(lingua l, size_t errori, size_t avvisi, size_t file, bool mappa, bool fallito) {
  auto conta = [&](size_t n, size_t k) {
    return frase_n(l, giro, conteggi[k][0], conteggi[k][1], static_cast<long long>(n), {{"n", std::to_string(n)}});
  };
  // For example, no file, failed and the map drawn give 2 + 2 + 1 = 5, the last entry; three files
  // without the map give 0. When files were written, fallito does not change the choice.
  const size_t v = file > 0 ? (mappa ? 1 : 0) : 2 + (fallito ? 2 : 0) + (mappa ? 1 : 0);
  return frase(l, giro, verdetti[v],
               {{"errori", conta(errori, 0)}, {"avvisi", conta(avvisi, 1)}, {"file", conta(file, 2)}});
}

// Gathers every sentence of this file for the translation check; each count keeps its singular and
// plural forms together in one entry.
std::vector<testo_da_tradurre> testi_da_tradurre_del_giro() {
  std::vector<testo_da_tradurre> t;
  for (const auto& x : conteggi) t.push_back({giro, x[0], x[1]});
  for (const char* x : verdetti) t.push_back({giro, x});
  for (const char* x : fallimenti) t.push_back({giro, x});
  for (const char* x : parole_watch) t.push_back({giro, x});
  return t;
}

// A round takes one of three paths: the preparation refused, the compile failed, or the compile
// done. The diagnostics are collected apart, so that they print after the verdict line, which
// needs the time taken.
esito_giro giro_watch(const impostazioni_watch& s, std::ostream& out) {
  const auto inizio = std::chrono::steady_clock::now();
  std::ostringstream diagnostiche;
  esito_giro e;
  std::string verdetto;
  compilazione_autore c;
  if (const std::optional<rifiuto_compilazione> no = prepara_compilazione(s.richiesta, c)) {
    const lingua l = s.richiesta.lingua_messaggi;
    // A refusal tied to a place in the texts is rendered with that place; any other gives its
    // words alone.
    verdetto = frase(l, giro, fallimenti[0], {{"perche", no->con_luogo ? testo_rifiuto(*no, {}, l) : parole_rifiuto(*no, l)}});
    e.da_riprovare = per_mancanza_di_file_aperti(no->messaggio);
  } else if (const fallimento perche = esegui_compilazione(c, s.richiesta.genera_linea)) {
    verdetto = frase(s.richiesta.lingua_messaggi, giro, fallimenti[1], {{"perche", *perche}});
    e.da_riprovare = per_mancanza_di_file_aperti(*perche);
  } else {
    e.compilato = true;
    // With --strict, any warning fails the round just as a recorded error does.
    e.fallito = con_errore(c) || (s.severo && !c.avvisi.empty());
    // Whatever was started on the compile is waited for at the end of this
    // block, on every path, while the compile is still as it was.
    struct alla_fine {
      std::function<void()> f;
      ~alla_fine() {
        if (f) f();
      }
    } attesa{s.dopo_compilazione ? s.dopo_compilazione(c, e.fallito) : std::function<void()>{}};
    // A failed round without --write-on-error writes nothing: file_scritti stays 0 and the verdict
    // says the last good files stay.
    const bool trattenuti = e.fallito && !s.scrivi_con_errore;
    archivio_disco disco(percorso_utf8(s.uscita));
    // An empty OUTDIR means no file is written, and the verdict then says so.
    if (!trattenuti && !s.uscita.empty()) {
      bool pronta = false;
      const std::string detto = uscita_ripristinata(s.uscita, pronta);
      if (!detto.empty()) diagnostiche << detto << "\n";
      // The files go in as one set, or none: a failure leaves the earlier set.
      std::vector<std::string> scritti;
      // When the folder cannot be made, no write is tried; the empty fallimento leaves
      // da_riprovare false, and the text from uscita_ripristinata already says why.
      const fallimento no = pronta ? sostituisci_file_compilazione(c, disco, scritti) : fallimento();
      if (no) diagnostiche << *no << "\n";
      e.da_riprovare = no && per_mancanza_di_file_aperti(*no);
      e.file_scritti = scritti.size();
    }
    if (s.mappa) {
      opzioni_disegno d;
      d.parole = c.lingua_messaggi;
      if (e.fallito) {
        // The map's title names the failure: the summary of the recorded error, or else the count
        // of warnings that --strict turned into errors.
        d.errore_compilazione = c.errore.codice != 0 ? riassunto_errore(c.errore, d.parole)
                                                     : quanti(c.avvisi.size(), "warning", "warnings") +
                                                           " counted as errors (--strict)";
      }
      std::string svg;
      // A full drawing needs at least two cells. With fewer, a drawing without a grid shows the
      // scenario name and train code, together with the error text, or else the error number from
      // the compile's result.
      if (c.m.celle.size() >= 2) {
        // The performance is worked out by a compile that reached its end.
        const vista_scenario v{c.m.punti, c.m.celle, c.m.profilo.allocato() ? &c.m.profilo : nullptr, nullptr,
                               c.dati.p.massa_t > 0 ? &c.dati : nullptr};
        svg = disegna_mappa(v, d).svg;
      } else {
        const std::string nome = parole_mappa(d.parole, parola_mappa::nome_e_treno,
                                              {{"scenario", cp1252_a_utf8(c.m.nome_scenario)},
                                               {"train", cp1252_a_utf8(c.m.codice_treno)}});
        svg = disegna_mappa_senza_griglia(
                  nome,
                  d.errore_compilazione.empty()
                      ? parole_mappa(d.parole, parola_mappa::errore_numero, {{"code", std::to_string(c.esito.errore)}})
                      : d.errore_compilazione,
                  d.parole)
                  .svg;
      }
      // A map that cannot be written goes into the diagnostics; mappa_scritta then stays false, so
      // the verdict does not say the map was drawn.
      if (const fallimento no_mappa = scrivi_mappa(*s.mappa, svg)) {
        diagnostiche << *no_mappa << "\n";
      } else {
        e.mappa_scritta = true;
      }
    }
    stampa_diagnostiche(c, diagnostiche);
    verdetto = verdetto_del_giro(c.lingua_messaggi, numero_errori(c), c.avvisi.size() - errori_dell_autore(c),
                                 e.file_scritti, e.mappa_scritta, e.fallito);
  }
  // The time covers the whole round: the compile, the writing and the drawing.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inizio);
  // The stream is flushed so that whoever watches the console sees each round as it ends.
  out << ora_locale() << " " << verdetto << " in " << ms.count() << " ms\n" << diagnostiche.str() << std::flush;
  if (s.dopo_giro) s.dopo_giro(c, {e, verdetto, ms});
  return e;
}

// Watch and serve share these options; the texts and their related options come from
// definisci_testi.
void definisci_opzioni_giro(CLI::App& sub, opzioni_giro& o) {
  definisci_testi(sub, o.testi, true);
  sub.add_flag("--strict", o.severo, "count warnings as errors: no file written");
  sub.add_flag("--write-on-error", o.scrivi_con_errore, "write the files even with an error, as the builder does");
}

std::optional<std::string> imposta_giro(const opzioni_giro& o, impostazioni_watch& s) {
  if (auto no = richiesta_dei_testi(o.testi, "taken", s.richiesta)) return no;
  s.severo = o.severo;
  s.scrivi_con_errore = o.scrivi_con_errore;
  // The names are checked once: a usage error ends the command before it
  // starts watching.
  nomi_scenario nomi;
  // The derived names are thrown away: only a usage error matters here.
  return deriva_nomi(s.richiesta.percorso_linea, s.richiesta.percorso_treno, s.richiesta.scenario,
                     s.richiesta.codice_treno, nomi);
}

// A --train-data file is always watched. Otherwise NAME_CODE.toml beside the train text is watched
// only if it exists now. When the names cannot be derived, only the two texts are watched.
std::vector<std::string> file_del_giro(const impostazioni_watch& s) {
  const richiesta_compilazione& r = s.richiesta;
  std::vector<std::string> file{r.percorso_linea, r.percorso_treno};
  if (r.percorso_dati_treno) {
    file.push_back(*r.percorso_dati_treno);
    return file;
  }
  nomi_scenario nomi;
  if (deriva_nomi(r.percorso_linea, r.percorso_treno, r.scenario, r.codice_treno, nomi)) return file;
  // The compile reads the same file (compilazione_autore.cc).
  const fs::path accanto = percorso_utf8(r.percorso_treno).parent_path() /
                           percorso_utf8(cp1252_a_utf8(nomi.nome_scenario + "_" + nomi.codice_treno) + ".toml");
  std::error_code ec;
  if (fs::is_regular_file(accanto, ec)) file.push_back(testo_percorso(accanto));
  return file;
}

std::string elenco_file(const std::vector<std::string>& file, lingua l) {
  const std::string e_ultimo = traduci(l, giro, parole_watch[4]);
  std::string e;
  // For example, {a, b, c} gives "a, b and c", {a, b} gives "a and b", and {a} gives "a"; the last
  // joiner is translated.
  for (size_t k = 0; k < file.size(); ++k) e += (k == 0 ? "" : k + 1 == file.size() ? e_ultimo : ", ") + file[k];
  return e;
}

// A path that exists but is not a folder is refused before any creation. create_directories on a
// folder already there reports no error, so an existing OUTDIR passes. A false result leads the
// caller to exit with status 2.
bool prepara_uscita(const char* comando, const std::string& uscita, std::ostream& err, lingua l) {
  std::error_code ec;
  const fs::path cartella = percorso_utf8(uscita);
  if (fs::exists(cartella, ec) && !fs::is_directory(cartella, ec)) {
    err << "scenario " << comando << ": " << frase(l, giro, parole_watch[0], {{"uscita", uscita}}) << "\n";
    return false;
  }
  fs::create_directories(cartella, ec);
  if (ec) {
    err << "scenario " << comando << ": "
        << frase(l, giro, parole_watch[1], {{"uscita", uscita}, {"motivo", ec.message()}}) << "\n";
    return false;
  }
  return true;
}

esecuzione_comando definisci_watch(CLI::App& sub, flussi io) {
  // The options live in shared storage because the parser writes into them while parsing, and the
  // returned function reads them afterwards, after this one has returned.
  auto o = std::make_shared<opzioni_watch>();
  sub.description(descrizione_watch);
  CLI::Option* uscita =
      sub.add_option("-o,--output", o->uscita, "the folder to write the binary files into")->type_name("OUTDIR");
  CLI::Option* mappa =
      sub.add_option("--map", o->mappa, "redraw this SVG map after every compile")->type_name("FILE.svg");
  definisci_opzioni_giro(sub, o->giro);
  sub.footer(piede_watch);
  return [o, io, uscita, mappa] {
    o->con_uscita = uscita->count() > 0;
    o->con_mappa = mappa->count() > 0;
    return esegui_watch(*o, io.out, io.err);
  };
}

namespace {

// The order of checks: the texts, -o required, the round's setup, the map against the texts, then
// OUTDIR. Each usage error returns before anything is watched.
int esegui_watch(const opzioni_watch& o, std::ostream& out, std::ostream& err) {
  auto uso = [&err, &o](const std::string& perche) {
    return uso_sbagliato(voce_watch, perche, {err, err, lingua_dei_testi(o.giro.testi)});
  };
  const std::vector<std::string>& testi = o.giro.testi.percorsi;
  if (const std::optional<std::string> perche = testi_sbagliati(o.giro.testi, "watched")) return uso(*perche);
  if (!o.con_uscita) return uso(uso_senza_cartella);
  impostazioni_watch s;
  if (const std::optional<std::string> perche = imposta_giro(o.giro, s)) return uso(*perche);
  s.uscita = o.uscita;
  if (o.con_mappa) s.mappa = o.mappa;
  // The map must never take the place of a text it is drawn from.
  std::error_code ec;
  if (o.con_mappa) {
    for (const std::string& t : testi) {
      // The lexical comparison catches one path spelled two ways; equivalent catches other names
      // for one file. When equivalent cannot compare, for instance because the map does not exist
      // yet, it reports an error and yields false, so the pair counts as no clash.
      const fs::path m = fs::absolute(percorso_utf8(o.mappa), ec).lexically_normal();
      if (m == fs::absolute(percorso_utf8(t), ec).lexically_normal() ||
          fs::equivalent(percorso_utf8(o.mappa), percorso_utf8(t), ec)) {
        return uso("--map " + o.mappa + " is the text " + t + " being watched");
      }
    }
  }
  const lingua l = s.richiesta.lingua_messaggi;
  if (!prepara_uscita("watch", o.uscita, err, l)) return 2;

  opzioni_sorveglianza w;
  // The list of watched files is fixed here, at the start; a data file that appears later is not
  // added.
  w.nomi = file_del_giro(s);
  for (const std::string& f : w.nomi) w.file.push_back(percorso_utf8(f));
  std::atomic<bool> fermo{false};
  fermo_su_interruzione ctrl_c(fermo);
  err << frase(l, giro, parole_watch[2], {{"file", elenco_file(w.nomi, l)}}) << std::endl;
  // The round's da_riprovare is inverted because the loop takes false as a request to run again
  // after its retry delay.
  sorveglia(w, [&] { return !giro_watch(s, out).da_riprovare; }, fermo, err);
  err << traduci(l, giro, parole_watch[3]) << std::endl;
  // A stop by signal is a normal end, with status 0.
  return 0;
}

}  // namespace

const voce_comando voce_watch = {"watch", "compile again on every save of the texts, and redraw the map",
                                 "watch LINE_TEXT TRAIN_TEXT -o OUTDIR [--map FILE.svg] [options]", definisci_watch};
