/*
 * Implements the `inspect` command, which shows compiled scenario files as readable text or JSON.
 * Each file is examined on its own by `esamina_file` and rendered by `stampa_testo` or
 * `stampa_json`, so one bad file does not stop the rest. Any file error sets exit status 2. In
 * JSON mode every file goes into a single `{"files": [...]}` object.
 */
#include "scenario/compilati/ispeziona.h"

#include <memory>

#include "scenario/compilati/ispeziona_file.h"
#include "scenario/compilati/ispeziona_stampa.h"

namespace {

const char* const descrizione_inspect =
    "Prints the binary files of a compiled scenario as readable text. The kind of\n"
    "each file comes from the end of its name:\n"
    "  NAME_linea.dat   the line profile: points, element types, extent and\n"
    "                   length of the plan\n"
    "  NAME_TRAIN.dat   the cell file: file mark and code, objects, approach marks,\n"
    "                   speed, gradient, adhesion and mountain runs\n"
    "  NAME_TRAIN.sim   the point table: header slots, stations, sign texts";

struct opzioni_inspect {
  std::vector<std::string> file;
  bool json = false;
};

// In text mode, a file with an error appears only on `err`, and printed files are separated by one
// blank line. In JSON mode, such a file is still listed, with its error inside the array.
int esegui_inspect(const opzioni_inspect& o, std::ostream& out, std::ostream& err) {
  if (o.file.empty()) return uso_sbagliato(voce_inspect, "no file given", err);
  const bool json = o.json;
  const std::vector<std::string>& file = o.file;
  int stato = 0;
  bool stampato = false;
  scrittore_json j(out);
  // Opens the outer object and its list before the loop. The two `chiudi` calls after the loop
  // close them in reverse order.
  if (json) j.oggetto().chiave("files").lista();
  for (const std::string& f : file) {
    esame_file e = esamina_file(f);
    if (!e.errore.empty()) {
      err << e.errore << "\n";
      stato = 2;
    }
    if (json) {
      stampa_json(e, j);
    } else if (e.errore.empty()) {
      if (stampato) out << "\n";
      stampa_testo(e, out);
      stampato = true;
    }
  }
  if (json) {
    j.chiudi().chiudi();
    out << "\n";
  }
  return stato;
}

}  // namespace

// The options are shared with the returned runner so that CLI11's parsed values outlive this call.
esecuzione_comando definisci_inspect(CLI::App& sub, flussi io) {
  auto o = std::make_shared<opzioni_inspect>();
  sub.description(descrizione_inspect);
  sub.add_option("files", o->file, "the compiled files to show")->type_name("FILE...");
  sub.add_flag("--json", o->json, "print one JSON object: {\"files\": [...]}");
  sub.footer(
      "exit status: 0 when every file fits its layout, 2 on a usage error or when a\n"
      "file cannot be read or does not fit its layout\n");
  return [o, io] { return esegui_inspect(*o, io.out, io.err); };
}

const voce_comando voce_inspect = {"inspect", "show what a compiled .sim, .dat or _linea.dat holds",
                                 "inspect FILE... [--json]", definisci_inspect};
