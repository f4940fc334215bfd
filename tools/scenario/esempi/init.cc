/*
 * Implements `scenario init`: CLI11 fills a shared opzioni_init, and the callback that
 * definisci_init returns later runs esegui_init with the process's streams and language.
 * esegui_init either lists the starters or picks one. It then builds three outputs: the line text,
 * the train text, and a .toml holding the train's performance and crew documents, which come from
 * compiling the starter's own texts in memory. Every target path is checked before anything is
 * written. After that the folder is created if missing and the files are written in order.
 */
#include "scenario/esempi/init.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "model/errore_esecuzione.h"
#include "model/modello.h"
#include "core/memorizza_percorso.h"
#include "model/nomi_file.h"
#include "scenario/base/comando.h"
#include "scenario/documenti/documenti_predefiniti.h"
#include "scenario/esempi/esempi.h"
#include "scenario/marcia/prestazioni.h"
#include "scenario/base/percorsi.h"
#include "text/archivio.h"

namespace fs = std::filesystem;

namespace {

// The starter's data file of the train: the figures the running of the train
// takes for its coaches and braked mass, which the starter's texts compiled
// in memory give.
std::string dati_treno_esempio(const esempio_scenario& e) {
  modello m;
  m.nome_scenario = e.nome_scenario;
  m.codice_treno = e.codice_treno;
  archivio_memoria memoria = archivio_dei_testi(m, e.linea, e.treno);
  compila_percorso(m, memoria, 0);
  // The coach count and the braked mass are read from the punto_treno entry of the compiled model,
  // in its posizione and inizio fields.
  const int64_t vetture = m.punti[punto_treno].posizione, massa = m.punti[punto_treno].inizio;
  // The crew documents' table: the built-in scenario's own, or a head for the
  // minimal starter that the author completes.
  const dati_documenti documenti = std::string(e.nome) == "builtin"
                                       ? documenti_predefiniti()
                                       : documenti_minimi("100", "ALBA", "BORGO");
  // The performance table and the documents table are joined by a newline into the one text
  // written as the .toml file.
  return testo_prestazioni(prestazioni_regionali(vetture, massa), vetture, massa) + "\n" +
         testo_documenti(documenti);
}

int uso(std::ostream& err, const std::string& perche) { return uso_sbagliato(voce_init, perche, err); }

// Every folder or write failure is reported on err with the "scenario init: " prefix and exit
// status 2.
int fallito(std::ostream& err, const std::string& perche) {
  err << "scenario init: " << perche << "\n";
  return 2;
}

std::string mostra(const fs::path& p) { return testo_percorso(p); }

// One starter of --list: its name in a column of its own, then what it holds.
std::string formato_elenco(const std::string& nome, const std::string& descrizione) {
  std::string riga = "  " + nome;
  // resize pads or cuts the column to 12 characters: "  builtin" (9) gets three spaces, so every
  // description starts at the same column; a name longer than 10 characters is cut.
  riga.resize(12, ' ');
  return riga + descrizione + "\n";
}

// CLI11 fills this while parsing, and it is read only when the callback runs; the shared_ptr keeps
// it alive past definisci_init.
struct opzioni_init {
  std::vector<std::string> cartelle;
  bool forza = false;
  std::optional<std::string> esempio;
  bool elenco = false;
};

int esegui_init(const opzioni_init& o, std::ostream& out, std::ostream& err, lingua l) {
  if (o.elenco) {
    // --list combined with a folder, --example or --force is a usage error, not a silent choice.
    if (!o.cartelle.empty() || o.esempio || o.forza) return uso(err, "--list takes no folder and no other option");
    for (const esempio_scenario& e : esempi_scenario()) out << formato_elenco(e.nome, traduci(l, "esempio", e.descrizione));
    return 0;
  }
  if (o.cartelle.size() != 1) return uso(err, o.cartelle.empty() ? "no folder given" : "one folder only");
  const bool forza = o.forza;
  const fs::path cartella = percorso_utf8(o.cartelle[0]);
  // Without --example the first starter's name ("builtin") is used.
  const std::string nome_esempio = o.esempio.value_or(esempi_scenario().front().nome);
  const esempio_scenario* esempio = cerca_esempio(nome_esempio);
  if (!esempio) return uso(err, "no starter '" + nome_esempio + "' (see 'scenario init --list')");

  // m only carries the scenario and train names that nome_testo_linea and nome_testo_treno turn
  // into file names.
  modello m;
  m.nome_scenario = esempio->nome_scenario;
  m.codice_treno = esempio->codice_treno;
  const std::string dati = dati_treno_esempio(*esempio);
  // The built-in texts are the builder's, byte for byte; a starter of our
  // own speaks the author's language in its comments.
  const bool del_costruttore = esempio == &esempi_scenario().front();
  const std::string linea = del_costruttore ? esempio->linea : testo_nella_lingua(esempio->linea, l);
  const std::string treno = del_costruttore ? esempio->treno : testo_nella_lingua(esempio->treno, l);
  // testi holds references to linea, treno and dati, which live until the function returns; the
  // third name is, for example, "Minimo_M100.toml".
  const struct {
    std::string nome;
    const std::string& byte;
  } testi[] = {{nome_testo_linea(m), linea},
               {nome_testo_treno(m), treno},
               {m.nome_scenario + "_" + m.codice_treno + ".toml", dati}};

  std::error_code ec;
  // ec absorbs the error for a missing path; stato then reports not-found, and the folder is
  // created later.
  const fs::file_status stato = fs::status(cartella, ec);
  if (fs::exists(stato) && !fs::is_directory(stato)) {
    return fallito(err, "cannot write into " + mostra(cartella) + ": it is not a folder");
  }
  // Every file is looked at before the first is written: a refusal writes nothing.
  archivio_disco disco(cartella);
  for (const auto& t : testi) {
    const fs::path p = disco.percorso(t.nome);
    // symlink_status makes a dangling link count as existing; status then follows a link to tell
    // whether it ends at a folder.
    const fs::file_status s = fs::symlink_status(p, ec);
    if (!fs::exists(s)) continue;
    if (fs::is_directory(fs::status(p, ec))) return fallito(err, "cannot write " + mostra(p) + ": it is a folder");
    if (!forza) return fallito(err, mostra(p) + " already exists; use --force to replace it");
  }
  // The folder is created only after every check has passed, so a refused run leaves no new folder
  // behind.
  if (!fs::exists(stato)) {
    fs::create_directories(cartella, ec);
    if (ec) return fallito(err, "cannot create the folder " + mostra(cartella) + ": " + ec.message());
  }
  // A write failure arrives as errore_esecuzione; files written before the failing one stay on
  // disk.
  try {
    for (const auto& t : testi) {
      disco.scrivi(t.nome, t.byte);
      out << "wrote " << mostra(disco.percorso(t.nome)) << "\n";
    }
  } catch (const errore_esecuzione& e) {
    return fallito(err, e.what());
  }
  return 0;
}

}  // namespace

esecuzione_comando definisci_init(CLI::App& sub, flussi io) {
  auto o = std::make_shared<opzioni_init>();
  sub.description(
      "Writes a line text and a train text into DIR (created when missing); by\n"
      "default the built-in ones:\n"
      "  Morsalo_Torvia_linea.txt     the line\n"
      "  Morsalo_Torvia_R20417-.txt   the train that runs over it\n"
      "  Morsalo_Torvia_R20417.toml   the train's performance, for 'scenario timing',\n"
      "                               and its crew documents' data\n"
      "'--example minimal' writes Minimo_linea.txt, Minimo_M100-.txt and\n"
      "Minimo_M100.toml instead: a short line with one record of each kind. Edit\n"
      "them, then compile them with 'scenario compile'.");
  sub.add_option("dir", o->cartelle, "the folder to write the texts into")->type_name("DIR");
  sub.add_option("--example", o->esempio, "the starter to write (see --list); builtin by default")
      ->type_name("NAME");
  sub.add_flag("--list", o->elenco, "name the starters and write nothing");
  sub.add_flag("--force", o->forza, "replace files that exist (else nothing is written)");
  sub.footer("exit status: 0 written, 2 usage error or a file that cannot be written\n");
  // The lambda copies the shared_ptr and the flussi, so the callback reads the same opzioni_init
  // that parsing filled.
  return [o, io] { return esegui_init(*o, io.out, io.err, io.l); };
}

const voce_comando voce_init = {"init", "write a starter's line and train texts into DIR",
                                 "init DIR [--example NAME] [--force]", definisci_init};
