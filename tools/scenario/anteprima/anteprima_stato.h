#ifndef SCENARIO_TOOLS_STATO_ANTEPRIMA_H
#define SCENARIO_TOOLS_STATO_ANTEPRIMA_H

// What the preview shows, kept between rounds of the watch loop: the last
// compile (its diagnostics), the last good one (its map: after a failed
// compile the last good map stays, as the kept files do), and the event each
// round publishes. Filled by the loop's thread, read by the server's.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "scenario/compilazione/compilazione_autore.h"
#include "scenario/osserva/osserva.h"

struct impostazioni_anteprima {
  std::string modello_editor = "vscode://file/{path}:{line}:{column}";
  // The texts as messages name them, and their absolute paths (UTF-8, with
  // forward slashes), for the editor links.
  std::map<std::string, std::string> percorsi;
  bool severo = false;
};

class stato_anteprima {
 public:
  explicit stato_anteprima(impostazioni_anteprima i) : i_(std::move(i)) {}

  // Takes the compile of a round; returns the event that tells the page
  // (one line of JSON), in English.
  std::string registra(compilazione_autore& c, const resoconto_giro& r);
  // The last event registered, for a page in language `l` (its verdict and
  // error in that language); empty before the first.
  std::string evento(lingua l);

  // Starts drawing, on a thread of its own, the part of the line served
  // last, of the compile `c` that registra is about to take (`fallito`: it
  // failed), so that the drawing goes on beside the writing of the files.
  // The function returned waits for it; `c` must stay as it is until then.
  // None when no page has asked for a map yet, or when the map stays that
  // of the last good compile.
  std::function<void()> anticipa(const compilazione_autore& c, bool fallito);

  // The map of the last good compile (or of the last one, while none was
  // good), over the kilometres of the query "from=KM&to=KM" when it gives
  // them. With "since=G", the map generation the page shows of that same
  // part, the answer is a patch of the elements that changed since
  // (toppa_mappa) when the server still has that drawing, else the whole.
  // Its words are in language `l`.
  std::string mappa(std::string_view query, lingua l = lingua::en);
  // The JSON of `check --json` for the last compile, its messages in
  // language `l`.
  std::string diagnostiche(lingua l = lingua::en);

 private:
  impostazioni_anteprima i_;
  std::mutex m_;
  std::shared_ptr<const compilazione_autore> ultima_, buona_;
  std::string diagnostiche_;
  std::string diagnostiche_it_;  // made when a page in Italian asks
  std::array<std::string, 2> eventi_;  // the last event, in each language
  uint64_t generazione_ = 0, generazione_mappa_ = 0;
  // The last drawing served, of one part of the line (none: the whole):
  // served again while its compile is the last good one, and the base of
  // the next patch of that part.
  struct disegno_servito {
    std::optional<int64_t> da, a;
    lingua parole = lingua::en;
    uint64_t generazione = 0;
    std::shared_ptr<const std::string> svg;
  };
  disegno_servito ultimo_disegno_;
  // Drawn by anticipa, of the compile registered next (generation 0 until
  // then).
  disegno_servito anticipato_;
};

// The kilometres a query "from=KM&to=KM" asks for, in metres; none for a
// value missing or not a number of kilometres from 0 to 1000000.
struct parte_richiesta {
  std::optional<int64_t> da, a;
  std::optional<uint64_t> da_generazione;  // "since=G": the map generation the page shows
};
parte_richiesta parte_della_query(std::string_view query);

#endif
