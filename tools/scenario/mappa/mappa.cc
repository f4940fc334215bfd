/*
 * Runs the map command. Its options land in opzioni_map, are checked, and the scenario's files are
 * read into one scenario_binario. That is drawn through disegna_mappa with the chosen kilometre
 * window and language, and the SVG goes either to standard output or over a file. definisci_map
 * registers the options and returns a closure that, when the command runs, records which options
 * were given and calls esegui_map. An unreadable input ends with 2, a failed write with 1, and
 * usage problems go through uso_sbagliato.
 */
#include "scenario/mappa/mappa.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "model/errore_esecuzione.h"
#include "scenario/base/flussi_binari.h"
#include "scenario/base/formato.h"
#include "scenario/base/percorsi.h"
#include "scenario/base/sistema_file.h"
#include "text/archivio.h"
#include "text/codifica.h"


namespace fs = std::filesystem;

namespace {

// The command's long help, set as its description in the CLI.
const char* const descrizione_map =
    "Draws a compiled scenario as one SVG file that any browser opens: the plan of\n"
    "the line from the line profile file, with its stations, signals, slowdowns\n"
    "and boards and the texts of its signs, a kilometre scale, and below it the\n"
    "speed limit (dipping at each slowdown), the gradient and the adhesion along\n"
    "the line. A folder must hold the files of one scenario. Without a line\n"
    "profile file only the charts along the line are drawn. Labels never overlap:\n"
    "those that find no room are left out, and the drawing says how many.";

}  // namespace

vista_scenario vista_di(const scenario_binario& s) {
  // The profile is passed by its address, so s must outlive the view; a scenario without a profile
  // gives a null pointer.
  return {s.punti, s.celle, s.profilo ? &*s.profilo : nullptr};
}

std::string parte_sbagliata(std::optional<double> da, std::optional<double> a) {
  // A bound that metri_del_chilometro cannot turn into metres is reported before the order is
  // checked, so --from 5 --to 2000000 names the range, not the order.
  for (std::optional<double> v : {da, a}) {
    if (v && !metri_del_chilometro(*v)) {
      return formato("--from and --to take kilometres from 0 to 1000000, not %g", *v);
    }
  }
  // An equal pair is refused too: --from 3 --to 3 leaves no length to draw.
  if (da && a && *a <= *da) return formato("--to %g is not past --from %g", *a, *da);
  return {};
}

fallimento scrivi_mappa(const std::string& percorso, const std::string& svg) {
  // Through the same safe replacement as every file of the scenario: a
  // temporary file beside it, renamed over it.
  const fs::path p = percorso_utf8(percorso);
  // The archive gets the name in Windows-1252. A name with a character that set lacks, or an empty
  // name, fails here before any file is touched.
  const std::optional<std::string> nome = utf8_a_cp1252(testo_percorso(p.filename()));
  if (!nome || nome->empty()) {
    return "cannot write " + percorso + ": the file name must be written in Windows-1252 characters";
  }
  std::error_code ec;
  // A folder at the path is refused with its own message; if is_directory itself errs, the path
  // counts as not a folder.
  if (fs::is_directory(p, ec)) return "cannot write " + percorso + ": it is a folder";
  try {
    // A bare file name has an empty parent, which is taken as the current folder.
    archivio_disco(p.parent_path().empty() ? fs::path(".") : p.parent_path()).scrivi(*nome, svg);
  } catch (const errore_esecuzione& e) {
    return e.what();
  }
  return {};
}

namespace {

struct opzioni_map {
  std::vector<std::string> ingressi;
  std::string uscita;
  // Set from whether -o was seen, since the empty default of uscita cannot tell a missing -o
  // apart.
  bool con_uscita = false;
  std::optional<double> da, a;  // km
  std::optional<std::string> scenario, codice;  // which scenario of a folder
  std::string lingua_scelta;  // --lang, empty when not given
};

// All three checks run before any file is read, so a usage error never costs a read.
int esegui_map(const opzioni_map& o, std::ostream& out, std::ostream& err) {
  if (!o.con_uscita) return uso_sbagliato(voce_map, "no output file: give -o MAP.svg", err);
  if (o.ingressi.empty()) return uso_sbagliato(voce_map, "no folder or files given", err);
  if (const std::string perche = parte_sbagliata(o.da, o.a); !perche.empty()) return uso_sbagliato(voce_map, perche, err);
  const std::vector<std::string>& ingressi = o.ingressi;
  const std::optional<std::string> uscita = o.uscita;

  file_scenario f;
  if (const fallimento perche = leggi_scenario(ingressi, o.scenario, o.codice, f)) {
    err << "scenario map: " << *perche << "\n";
    return 2;
  }
  const scenario_binario& s = f.dati;

  opzioni_disegno disegno;
  if (o.da) disegno.da = metri_del_chilometro(*o.da);
  if (o.a) disegno.a = metri_del_chilometro(*o.a);
  disegno.parole = lingua_dell_opzione(o.lingua_scelta);
  const esito_disegno d = disegna_mappa(vista_di(s), disegno);
  // Only the exact value "-" means standard output; any other value is a path.
  if (*uscita == "-") {
    uscita_standard_binaria();  // the bytes of -o FILE, no CR added
    out << d.svg;
    return 0;
  }
  if (const fallimento perche = scrivi_mappa(*uscita, d.svg)) {
    err << "scenario map: " << *perche << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

esecuzione_comando definisci_map(CLI::App& sub, flussi io) {
  auto o = std::make_shared<opzioni_map>();
  sub.description(descrizione_map);
  sub.add_option("inputs", o->ingressi, "a folder, or N_T.sim N_T.dat [N_linea.dat]")
      ->type_name("DIR|FILES");
  CLI::Option* uscita =
      sub.add_option("-o,--output", o->uscita, "where to write the drawing (\"-\" for standard output)")
          ->type_name("FILE");
  CLI::Option* da = sub.add_option("--from", o->da, "draw the line from this kilometre on")->type_name("KM");
  CLI::Option* a = sub.add_option("--to", o->a, "draw the line up to this kilometre")->type_name("KM");
  sub.add_option("--scenario", o->scenario, "in a folder of several scenarios, the one to draw")->type_name("NAME");
  sub.add_option("--train-code", o->codice, "in a folder of several trains, the one to draw")->type_name("CODE");
  definisci_lingua(sub, o->lingua_scelta);
  sub.footer(
      "exit status: 0 when the drawing is written, 1 when it cannot be written, 2 on\n"
      "a usage error or when an input cannot be read or does not fit its layout\n");
  // The option counts are read when the closure runs, which must come after parsing. A bound not
  // seen on the command line is reset to empty, so esegui_map treats only given bounds as set.
  return [o, io, uscita, da, a] {
    o->con_uscita = uscita->count() > 0;
    if (da->count() == 0) o->da.reset();
    if (a->count() == 0) o->a.reset();
    return esegui_map(*o, io.out, io.err);
  };
}

const voce_comando voce_map = {"map", "draw the line, its objects and its profiles as SVG",
                                 "map DIR|FILES -o MAP.svg", definisci_map};
