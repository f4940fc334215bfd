/*
 * Runs the compile command. It checks the options, prepares the compile in memory, inspects OUTDIR
 * and every name it may write before compiling, runs the compile, decides whether the files are
 * held back, can build the crew documents, and replaces all the files as one set. esegui_compile
 * is the one path through. motivi and the two held-back sentences are both printed and listed for
 * translation by testi_da_tradurre_del_riepilogo. The exit status ranks its causes: 3 when the
 * compile threw or wrote no binary file, 2 for usage, folder and document-data problems, 1 when an
 * error, or a warning under --strict, was recorded, and otherwise 0.
 */
#include "scenario/compilazione/compila.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "model/errore_esecuzione.h"
#include "model/nomi_file.h"
#include "scenario/base/comando.h"
#include "scenario/compilazione/comando_documenti.h"
#include "scenario/compilazione/compilazione_autore.h"
#include "scenario/compilazione/opzioni_testi.h"
#include "scenario/compilazione/parole_uscite.h"
#include "scenario/compilazione/avvisi_marcia.h"
#include "scenario/base/percorsi.h"
#include "text/archivio.h"
#include "text/codifica.h"
#include "text/codifica_sorgente.h"

namespace fs = std::filesystem;

namespace {

const char* const piede_compile =
    "NAME and CODE come from the texts' names when they are NAME_linea.txt and\n"
    "NAME_CODE-.txt; otherwise give them with the options. The texts themselves\n"
    "are never changed. A compile that records an error writes no file, so the\n"
    "files of an earlier compile stay in OUTDIR. UTF-8 and UTF-16 texts are\n"
    "converted to Windows-1252, which the simulator reads (--encoding).\n"
    "\n"
    "exit status:\n"
    "  0  compiled without error\n"
    "  1  compiled, an error recorded (or a warning, with --strict): no file is\n"
    "     written, unless --write-on-error asks for the builder's files\n"
    "  2  usage error, a text that cannot be read or converted, or OUTDIR cannot\n"
    "     be written\n"
    "  3  no binary file written (error 1250 or 1251, or no cell grid)\n";

// The command line of compile.
struct opzioni_compile {
  opzioni_testi testi;
  std::string uscita;
  bool senza_profilo = false;
  bool json = false;
  bool severo = false;
  bool scrivi_con_errore = false;
  // Set by the closure from the option's count, not by CLI11, so -o given with an empty value
  // still counts as given.
  bool con_uscita = false;
  bool documenti = false;
};

// Declared ahead of definisci_compile because its closure calls it.
int esegui_compile(const opzioni_compile& o, std::ostream& out, std::ostream& err);

}  // namespace

esecuzione_comando definisci_compile(CLI::App& sub, flussi io) {
  auto o = std::make_shared<opzioni_compile>();
  sub.description(
      "Compiles a line text and a train text into the binary scenario files, exactly\n"
      "as the builder does, and writes them into OUTDIR (created when missing):\n"
      "NAME_linea.dat (the line profile), NAME_CODE.sim and NAME_CODE.dat.");
  definisci_testi(sub, o->testi, true);
  // The Option pointer is kept so the closure can ask whether -o appeared.
  CLI::Option* uscita = sub.add_option("-o,--output", o->uscita, "the folder to write the binary files into")
                            ->type_name("OUTDIR");
  sub.add_flag("--no-line-profile", o->senza_profilo, "neither compute nor write the line profile");
  sub.add_flag("--strict", o->severo, "count warnings as errors: exit status 1, no file written");
  sub.add_flag("--write-on-error", o->scrivi_con_errore,
               "write the files even with an error, as the builder does");
  sub.add_flag("--json", o->json, "print the result as one JSON object");
  sub.add_flag("--documents", o->documenti,
               "also write the crew documents, in the same set");
  sub.footer(piede_compile);
  return [o, io, uscita] {
    o->con_uscita = uscita->count() > 0;
    return esegui_compile(*o, io.out, io.err);
  };
}


namespace {

int uso(std::ostream& err, const std::string& perche, lingua l) { return uso_sbagliato(voce_compile, perche, {err, err, l}); }

// Each non-usage refusal is printed with the command's prefix and exits with status 2.
int fallito(std::ostream& err, const std::string& perche) {
  err << "scenario compile: " << perche << "\n";
  return 2;
}

// The summary's sentences, as the catalogue keys them.
constexpr const char* riepilogo = "riepilogo";
// The indices are used by motivo_trattenuti: 0 is the builder's error, 1 and 2 are one or several
// author errors, and 3 and 4 are one or several warnings under --strict.
constexpr const char* motivi[] = {
    "error {codice} recorded",
    "1 error of what the texts lose",
    "{n} errors of what the texts lose",
    "1 warning counted as an error (--strict)",
    "{n} warnings counted as errors (--strict)",
};
constexpr const char* trattenuti_con_precedenti =
    "no file written: {motivo}; the files in {cartella} are those of an earlier compile";
constexpr const char* trattenuti_senza_precedenti =
    "no file written: {motivo}; {cartella} holds no files of an earlier compile";

// Why the files were held back, in the author's words.
std::string motivo_trattenuti(const compilazione_autore& c, lingua l) {
  auto di = [&](size_t k, argomenti a) { return frase(l, riepilogo, motivi[k], a); };
  // The builder's error comes first, then the author errors (3 of them read "3 errors of what the
  // texts lose"), then the counted warnings. This is called only for held-back files, which needs
  // a recorded failure, so the last branch always has at least one warning.
  if (c.m.numero_errore != 0) return di(0, {{"codice", std::to_string(c.m.numero_errore)}});
  if (const size_t e = errori_dell_autore(c)) return di(e == 1 ? 1 : 2, {{"n", std::to_string(e)}});
  const size_t n = avvisi_contati(c.avvisi, c.dati.da_file);
  return di(n == 1 ? 3 : 4, {{"n", std::to_string(n)}});
}

int esegui_compile(const opzioni_compile& o, std::ostream& out, std::ostream& err) {
  if (auto no = testi_sbagliati(o.testi, "compiled")) return uso(err, *no, lingua_dei_testi(o.testi));
  // -o is declared as an option but required here; con_uscita tells apart an -o that was never
  // given.
  if (!o.con_uscita) return uso(err, uso_senza_cartella, lingua_dei_testi(o.testi));
  const bool json = o.json;
  const bool severo = o.severo;
  const bool scrivi_con_errore = o.scrivi_con_errore;

  richiesta_compilazione r;
  if (auto no = richiesta_dei_testi(o.testi, "compiled", r)) return uso(err, *no, lingua_dei_testi(o.testi));
  r.genera_linea = o.senza_profilo ? 0 : 1;

  compilazione_autore c;
  if (const std::optional<rifiuto_compilazione> no = prepara_compilazione(r, c)) {
    if (no->uso) return uso(err, no->messaggio, r.lingua_messaggi);
    err << testo_rifiuto(*no, "scenario compile", r.lingua_messaggi) << "\n";
    return 2;
  }
  const lingua l = c.lingua_messaggi;
  const testo_autore& linea = c.linea;
  const testo_autore& treno = c.treno;

  // The output folder, and every file the compile may write there, are looked
  // at before compiling: a refusal writes nothing.
  const std::string uscita = o.uscita;
  const fs::path cartella = percorso_utf8(uscita);
  std::error_code ec;
  const fs::file_status stato = fs::status(cartella, ec);
  // An existing path that is not a folder is refused. A status error only makes the path read as
  // missing, and it is created further down.
  if (fs::exists(stato) && !fs::is_directory(stato)) {
    return fallito(err, parole_uscita(l, uscita_non_cartella, {{"cartella", testo_percorso(cartella)}}));
  }
  archivio_disco disco(cartella);
  bool precedenti = false;
  std::vector<std::string> da_scrivere = {nome_file_linea(c.m), nome_file_sim(c.m), nome_file_dat(c.m)};
  if (o.documenti) da_scrivere.insert(da_scrivere.end(), {nome_scheda(c.m), nome_rallentamenti(c.m), nome_note(c.m)});
  for (const std::string& nome : da_scrivere) {
    const fs::path p = disco.percorso(nome);
    const fs::file_status s = fs::status(p, ec);
    // A target name already taken by a folder is refused before anything is compiled.
    if (fs::is_directory(s)) return fallito(err, parole_uscita(l, uscita_e_cartella, {{"file", testo_percorso(p)}}));
    // Records whether any target already exists, so the held-back message can say whether OUTDIR
    // still holds the files of an earlier compile.
    precedenti = precedenti || fs::exists(s);
    for (const testo_autore* t : {&linea, &treno}) {
      // Refuses a target that is the same file as one of the input texts, so writing cannot
      // overwrite a source. When either path is missing, equivalent reports false through ec.
      if (fs::equivalent(p, percorso_utf8(t->percorso), ec)) {
        return fallito(err, parole_uscita(l, uscita_e_il_testo, {{"file", testo_percorso(p)}, {"testo", t->percorso}}));
      }
    }
  }

  // The folder is created only after every check has passed, so a refusal leaves no new folder
  // behind.
  if (!fs::exists(stato)) {
    fs::create_directories(cartella, ec);
    if (ec) {
      return fallito(err, parole_uscita(l, uscita_non_creata,
                                        {{"cartella", testo_percorso(cartella)}, {"perche", ec.message()}}));
    }
  }

  // The compile works on private copies of the texts, in memory.
  if (const fallimento perche = esegui_compilazione(c, r.genera_linea)) {
    err << "scenario compile: " << parole_uscita(l, uscita_fallita, {{"perche", *perche}}) << "\n";
    // The compile threw, so there are no results to report: exit 3.
    return 3;
  }

  // A compile that recorded an error leaves the last good files in place,
  // unless the author asks for the partial ones. The files are replaced as a
  // whole set, or not at all.
  // The running of the train on the defaults is an estimate: --strict counts
  // its warnings only when the author stated the train's performance.
  const bool fallita = c.m.numero_errore != 0 || errori_dell_autore(c) > 0 ||
                       (severo && avvisi_contati(c.avvisi, c.dati.da_file) > 0);
  // Files are held back only when the compile failed, --write-on-error is absent, and the builder
  // produced files (esito.errore 0). When it produced none, nothing is written anyway and the exit
  // status is 3.
  const bool trattenuti = fallita && !scrivi_con_errore && file_da_scrivere(c);
  // The crew documents join the binary files' set; a compile with an error
  // has no run to take them from, and writes the binary files alone.
  documenti_scenario documenti;
  std::vector<std::string> byte_documenti;
  std::vector<file_insieme> file_documenti;
  // Documents need a compile with no error. In any other case that still writes, such as one with
  // --write-on-error, the binary files are written alone and a note says so.
  if (o.documenti && !trattenuti && !con_errore(c)) {
    if (auto no = documenti_della_compilazione(c, documenti)) {
      err << *no << "\n";
      return 2;
    }
    try {
      // byte_documenti holds the bytes that file_documenti points into, so it must live until the
      // set is written below.
      file_documenti = file_dei_documenti(c.m, documenti, byte_documenti);
    } catch (const errore_esecuzione& e) {
      return fallito(err, e.what());
    }
  } else if (o.documenti && !trattenuti) {
    err << "scenario compile: " << parole_uscita(l, uscita_senza_documenti) << "\n";
  }
  std::vector<std::string> scritti;
  if (!trattenuti) {
    // The binary files and the documents are replaced together. scritti lists them only when the
    // whole set was written.
    if (const fallimento f = sostituisci_file_compilazione(c, disco, scritti, file_documenti)) {
      return fallito(err, *f);
    }
  }

  // With --json only the JSON object is printed, with no diagnostics on err; its "kept" is true
  // when scritti is empty.
  if (json) {
    out << risultato_json(c, true, scritti);
  } else {
    stampa_diagnostiche(c, err);
    err << avvisi_dei_documenti(documenti, c.lingua_messaggi);
    for (const std::string& nome : scritti) {
      out << parole_uscita(l, uscita_scritto, {{"file", testo_percorso(disco.percorso(nome))}}) << "\n";
    }
    if (trattenuti) {
      err << frase(l, riepilogo, precedenti ? trattenuti_con_precedenti : trattenuti_senza_precedenti,
                   {{"motivo", motivo_trattenuti(c, l)}, {"cartella", uscita}})
          << "\n";
    }
  }
  // The builder writing no file outranks a recorded error, so this check comes before the 1.
  if (c.esito.errore != 0) return 3;
  return fallita ? 1 : 0;
}

}  // namespace

const voce_comando voce_compile = {"compile", "compile a line text and a train text into the binary files",
                                 "compile LINE_TEXT TRAIN_TEXT -o OUTDIR [options]", definisci_compile};

// The summary's sentences and the document warnings, each under its catalogue context, for the
// translation catalogue.
std::vector<testo_da_tradurre> testi_da_tradurre_del_riepilogo() {
  std::vector<testo_da_tradurre> t = {{riepilogo, trattenuti_con_precedenti}, {riepilogo, trattenuti_senza_precedenti}};
  for (const char* m : motivi) t.push_back({riepilogo, m});
  for (const char* a : frasi_avvisi_documenti) t.push_back({"documenti", a});
  return t;
}
