#include "scenario/compilati/decompila.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "model/errore_esecuzione.h"
#include "model/nomi_file.h"
#include "scenario/compilati/lettura_scenario.h"
#include "scenario/compilati/ricostruzione.h"
#include "scenario/base/nomi_scenario.h"
#include "scenario/base/percorsi.h"
#include "text/archivio.h"
#include "text/codifica.h"

namespace fs = std::filesystem;

namespace {

// The con_ flags tell an option given with an empty value from one not given at all.
struct opzioni_decompile {
  std::vector<std::string> ingressi;
  std::string uscita;
  std::string scenario;
  std::string codice;
  bool forza = false;
  bool con_uscita = false;
  bool con_scenario = false;
  bool con_codice = false;
};

int uso(std::ostream& err, const std::string& perche) { return uso_sbagliato(voce_decompile, perche, err); }

int fallito(std::ostream& err, const std::string& perche) {
  err << "scenario decompile: " << perche << "\n";
  return 2;
}

int esegui_decompile(const opzioni_decompile& o, std::ostream& out, std::ostream& err);

}  // namespace

esecuzione_comando definisci_decompile(CLI::App& sub, flussi io) {
  // Held by shared_ptr so the options outlive this function: CLI11 fills them while parsing, and
  // the returned closure reads them later.
  auto o = std::make_shared<opzioni_decompile>();
  sub.description(
      "Writes the line text NAME_linea.txt and the train text NAME_CODE-.txt of a\n"
      "compiled scenario (its .sim, its .dat and, when there is one, its _linea.dat)\n"
      "into TEXTDIR, then compiles them in memory and compares the bytes.");
  sub.add_option("inputs", o->ingressi, "a folder, or N_T.sim N_T.dat [N_linea.dat]")->type_name("DIR|FILES");
  CLI::Option* uscita =
      sub.add_option("-o,--output", o->uscita, "the folder of the texts (made when missing)")->type_name("TEXTDIR");
  CLI::Option* scenario =
      sub.add_option("--scenario", o->scenario, "in a folder of several scenarios, the one to read")->type_name("NAME");
  CLI::Option* codice =
      sub.add_option("--train-code", o->codice, "in a folder of several trains, the one to read")->type_name("CODE");
  sub.add_flag("--force", o->forza, "replace texts that already exist");
  sub.footer(
      "exit status: 0 the texts compile to the same bytes (\"round trip: identical\"),\n"
      "1 they do not (every cell, record and plan point that differs is listed),\n"
      "2 usage error, or files missing, unreadable or not fitting their layout\n");
  return [o, io, uscita, scenario, codice] {
    // The counts are read when the closure runs, after parsing, not when the options are defined.
    o->con_uscita = uscita->count() > 0;
    o->con_scenario = scenario->count() > 0;
    o->con_codice = codice->count() > 0;
    return esegui_decompile(*o, io.out, io.err);
  };
}


namespace {

int esegui_decompile(const opzioni_decompile& o, std::ostream& out, std::ostream& err) {
  // -o is checked first, so a call with neither -o nor inputs reports the missing folder.
  if (!o.con_uscita) return uso(err, "no folder for the texts: give -o TEXTDIR");
  if (o.ingressi.empty()) return uso(err, "no folder or files given");
  const std::optional<std::string> uscita = o.uscita;
  const std::optional<std::string> scelta_scenario =
      o.con_scenario ? std::optional<std::string>(o.scenario) : std::nullopt;
  const std::optional<std::string> scelta_codice = o.con_codice ? std::optional<std::string>(o.codice) : std::nullopt;

  file_scenario f;
  if (const fallimento problema = leggi_scenario(o.ingressi, scelta_scenario, scelta_codice, f)) {
    return fallito(err, *problema);
  }

  const ricostruzione r = ricostruisci(f.dati);
  modello m;
  // m carries just the two names that nome_testo_linea and nome_testo_treno receive below.
  m.nome_scenario = r.nome_scenario;
  m.codice_treno = r.codice_treno;
  const fs::path cartella = percorso_utf8(*uscita);
  std::error_code ec;
  // An existing non-folder fails here. A missing folder is created only later, after every check
  // has passed, so a refused run creates nothing.
  if (fs::exists(cartella, ec) && !fs::is_directory(cartella, ec)) {
    return fallito(err, "cannot write into " + *uscita + ": it is not a folder");
  }
  // The names come from the files: they must make safe file names before
  // anything is written with them.
  const std::pair<const char*, const std::string*> nomi[] = {{"scenario name", &r.nome_scenario},
                                                             {"train code", &r.codice_treno}};
  for (const auto& [che, nome] : nomi) {
    std::string cp1252;
    // The names are converted with cp1252_a_utf8 before controlla_nome checks them; the first one
    // refused ends the command with status 2.
    if (const fallimento perche = controlla_nome(cp1252_a_utf8(*nome), cp1252)) {
      return fallito(err, f.sim + ": the " + che + " it holds cannot name a text: " + *perche);
    }
  }
  archivio_disco disco(cartella);
  const std::pair<std::string, const std::string*> testi[] = {{nome_testo_linea(m), &r.linea},
                                                              {nome_testo_treno(m), &r.treno}};
  for (const auto& [nome, byte] : testi) {
    const fs::path p = disco.percorso(nome);
    // symlink_status makes a symbolic link at the path count as existing even when its target is
    // missing. Both texts are checked before either is written.
    if (fs::exists(fs::symlink_status(p, ec)) && !o.forza) {
      return fallito(err, testo_percorso(p) + " already exists; use --force to replace it");
    }
  }
  if (!fs::exists(cartella, ec)) {
    fs::create_directories(cartella, ec);
    if (ec) return fallito(err, "cannot create the folder " + *uscita + ": " + ec.message());
  }
  try {
    // A throw on the second text leaves the first already written, and the command still exits
    // with 2.
    for (const auto& [nome, byte] : testi) {
      disco.scrivi(nome, *byte);
      out << "wrote " << testo_percorso(disco.percorso(nome)) << "\n";
    }
  } catch (const errore_esecuzione& e) {
    return fallito(err, e.what());
  }
  if (r.identico) {
    out << "round trip: identical\n";
    return 0;
  }
  // The wording follows the count: "1 difference" or "3 differences". Status 1 still means both
  // texts were written.
  out << "round trip: " << r.differenze.size() << " difference" << (r.differenze.size() == 1 ? "" : "s")
      << " between the files and the compile of these texts\n";
  for (const std::string& d : r.differenze) out << "  " << d << "\n";
  return 1;
}

}  // namespace

const voce_comando voce_decompile = {"decompile", "write line and train texts that compile to the same files",
                                 "decompile DIR|FILES -o TEXTDIR [options]", definisci_decompile};
