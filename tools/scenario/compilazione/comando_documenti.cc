/*
 * Runs the "documents" command. The CLI definition fills shared options, and the returned closure
 * runs the whole path: it checks the texts, prepares and compiles them in memory, builds the crew
 * documents from the compile, renders them as three files and writes them into the output folder.
 * Each stage that fails prints its reason to err and returns at once with the exit status the
 * footer lists. Warnings are printed only after every file is written, and they turn a success
 * into status 1.
 */
#include "scenario/compilazione/comando_documenti.h"

#include <filesystem>
#include <memory>

#include "model/errore_esecuzione.h"
#include "model/nomi_file.h"
#include "scenario/base/percorsi.h"
#include "scenario/compilazione/opzioni_testi.h"
#include "scenario/compilazione/parole_uscite.h"
#include "text/codifica.h"
#include "text/scrittura.h"

namespace fs = std::filesystem;

namespace {

// con_uscita records whether -o was given, and is set only when the command runs.
struct opzioni_documenti {
  opzioni_testi testi;
  std::string uscita;
  bool con_uscita = false;
};

// Usage errors go through uso_sbagliato, with err used for both of its streams.
int uso(std::ostream& err, const std::string& perche, lingua l) {
  return uso_sbagliato(voce_documents, perche, {err, err, l});
}

int esegui_documenti(const opzioni_documenti& o, std::ostream& out, std::ostream& err) {
  if (auto no = testi_sbagliati(o.testi, "made into documents")) return uso(err, *no, lingua_dei_testi(o.testi));
  if (!o.con_uscita) return uso(err, uso_senza_cartella, lingua_dei_testi(o.testi));
  richiesta_compilazione r;
  if (auto no = richiesta_dei_testi(o.testi, "made into documents", r)) return uso(err, *no, lingua_dei_testi(o.testi));

  compilazione_autore c;
  // A refusal flagged as usage prints the usage; any other refusal prints its reason and gives
  // status 2.
  if (const std::optional<rifiuto_compilazione> no = prepara_compilazione(r, c)) {
    if (no->uso) return uso(err, no->messaggio, r.lingua_messaggi);
    err << testo_rifiuto(*no, "scenario documents", r.lingua_messaggi) << "\n";
    return 2;
  }
  const lingua l = c.lingua_messaggi;
  if (const fallimento perche = esegui_compilazione(c, 0)) {
    err << "scenario documents: " << parole_uscita(l, uscita_fallita, {{"perche", *perche}}) << "\n";
    return 2;
  }
  // A compile that ended with an error prints its diagnostics and makes no documents.
  if (con_errore(c)) {
    stampa_diagnostiche(c, err);
    err << "scenario documents: " << parole_uscita(l, uscita_errore_documenti) << "\n";
    return 2;
  }
  documenti_scenario d;
  if (auto no = documenti_della_compilazione(c, d)) {
    err << *no << "\n";
    return 2;
  }
  std::vector<std::string> byte;
  std::vector<file_insieme> file;
  // Rendering failures thrown as errore_esecuzione become status 2 rather than escaping the
  // command.
  try {
    file = file_dei_documenti(c.m, d, byte);
  } catch (const errore_esecuzione& e) {
    err << "scenario documents: " << e.what() << "\n";
    return 2;
  }
  const fs::path cartella = percorso_utf8(o.uscita);
  std::error_code ec;
  // A path that exists but is not a folder is refused with status 3 before anything is created.
  if (fs::exists(cartella, ec) && !fs::is_directory(cartella, ec)) {
    err << "scenario documents: " << parole_uscita(l, uscita_non_cartella, {{"cartella", testo_percorso(cartella)}})
        << "\n";
    return 3;
  }
  // create_directories also succeeds when the folder already exists, so only a real failure sets
  // ec.
  fs::create_directories(cartella, ec);
  if (ec) {
    err << "scenario documents: "
        << parole_uscita(l, uscita_non_creata, {{"cartella", testo_percorso(cartella)}, {"perche", ec.message()}})
        << "\n";
    return 3;
  }
  archivio_disco disco(cartella);
  // The three files go to disk through archivio_disco. Any failure there gives status 3.
  if (const fallimento f = sostituisci_insieme(disco, file, -1, {}, l)) {
    err << "scenario documents: " << *f << "\n";
    return 3;
  }
  err << avvisi_dei_documenti(d, c.lingua_messaggi);
  for (const file_insieme& f : file) {
    out << parole_uscita(l, uscita_scritto, {{"file", testo_percorso(disco.percorso(f.nome))}}) << "\n";
  }
  // Status 1 means the files were written but something in them was left blank, as a warning
  // tells.
  return d.avvisi.empty() ? 0 : 1;
}

}  // namespace

// Reads the data file only when a path was given; otherwise the document data stay empty. It then
// finds the line, computes the timetable and composes the documents, in that order. The first
// failure returns its message; success returns nullopt and leaves the documents in d.
std::optional<std::string> documenti_della_compilazione(const compilazione_autore& c,
                                                        documenti_scenario& d) {
  dati_documenti dati;
  if (!c.percorso_dati.empty()) {
    if (const auto e = leggi_documenti(c.testo_dati, dati)) {
      return testo_rifiuto(rifiuto_dati({*e}, c.percorso_dati), {}, c.lingua_messaggi);
    }
  }
  const std::optional<linea_marcia> l = linea_della_compilazione(c.m, c.traccia);
  if (!l) return "scenario documents: " + parole_uscita(c.lingua_messaggi, uscita_senza_linea);
  orario_marcia orario;
  if (auto no = calcola_orario(*l, c.dati, orario)) return "scenario documents: " + *no;
  if (auto no = componi_documenti(c.m, c.traccia, *l, orario, dati, d)) {
    return "scenario documents: " + *no;
  }
  return std::nullopt;
}

// Fills byte with the rendered card, slowdown order and notes, in that order, and pairs each text
// with its file name from the model.
std::vector<file_insieme> file_dei_documenti(const modello& m, const documenti_scenario& d,
                                             std::vector<std::string>& byte) {
  byte = {testo_da_elenco(impagina_scheda(d.scheda)),
          testo_da_elenco(impagina_rallentamenti(d.ordine)),
          testo_da_elenco(impagina_note(d.note))};
  return {file_di_byte(nome_scheda(m), byte[0]), file_di_byte(nome_rallentamenti(m), byte[1]),
          file_di_byte(nome_note(m), byte[2])};
}

// The options are shared between the parser and the returned closure, which reads the -o count
// only after parsing has run.
esecuzione_comando definisci_documenti(CLI::App& sub, flussi io) {
  auto o = std::make_shared<opzioni_documenti>();
  sub.description(
      "Compiles a line text and a train text in memory and writes the crew\n"
      "documents of the train: the timetable card, the slowdown order and the\n"
      "notes. The rows come from the texts and the train's earliest run; the rest\n"
      "from the table [documenti] of the train data file.");
  definisci_testi(sub, o->testi, true);
  CLI::Option* uscita =
      sub.add_option("-o,--output", o->uscita, "the folder to write the documents into")
          ->type_name("OUTDIR");
  sub.footer(
      "exit status:\n"
      "  0  the three documents written\n"
      "  1  written, with something left blank (said as a warning)\n"
      "  2  usage error, a text or data file that cannot be read or is wrong,\n"
      "     or a compile the documents cannot be made of\n"
      "  3  the documents could not be written\n");
  return [o, io, uscita] {
    o->con_uscita = uscita->count() > 0;
    return esegui_documenti(*o, io.out, io.err);
  };
}

const voce_comando voce_documents = {
    "documents", "write the timetable card, the slowdown order and the notes",
    "documents LINE_TEXT TRAIN_TEXT -o OUTDIR [options]", definisci_documenti};

// Each warning becomes one line starting with the warning prefix. When a phrase exists at the same
// index, it is worded in language l with its keys converted from CP1252; otherwise the raw warning
// text is converted and shown.
std::string avvisi_dei_documenti(const documenti_scenario& d, lingua l) {
  std::string s;
  for (size_t i = 0; i < d.avvisi.size(); ++i) {
    s += traduci(l, "cornice", "warning: ");
    if (i < d.frasi_avvisi.size()) {
      s += frase(l, "documenti", d.frasi_avvisi[i].modello, {{"chiavi", cp1252_a_utf8(d.frasi_avvisi[i].chiavi)}});
    } else {
      s += cp1252_a_utf8(d.avvisi[i]);
    }
    s += "\n";
  }
  return s;
}
