#ifndef SCENARIO_TOOLS_SOSTITUZIONE_INSIEME_H
#define SCENARIO_TOOLS_SOSTITUZIONE_INSIEME_H

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/base/fallimento.h"
#include "scenario/lingua/lingua.h"
#include "text/archivio.h"

// One file of a set: its name in the folder (Windows-1252 bytes, as the model
// holds it) and what produces its content, piece by piece, so that a large
// file is never held whole.
struct file_insieme {
  std::string nome;
  produttore produci;
};

// A file of a set whose content is already in memory (and outlives the set).
inline file_insieme file_di_byte(std::string nome, std::string_view byte) {
  return {std::move(nome), [byte](const emettitore& emetti) { emetti(byte); }};
}

// Puts a whole set of files into the folder of `disco`, or none of them: every
// file is first written to a temporary beside it and the old ones are kept
// aside (a second name for them, or a copy); only then is each one replaced.
// When a replacement fails, the files already replaced get their old content
// back (a file that was not there is removed again), so the folder holds the
// earlier complete set. Fails with what went wrong: the file, the cause, what
// to do.
// Every temporary is complete and on the disk before the first rename, so
// the renames follow one another at once; still, a reader of the folder at
// that moment may see some files of each set.
// For the tests: `fallisci_sostituzione` makes the replacement with that
// index (from 0) fail (-1 never), and `prima_di_sostituire` is called with
// each index before its rename. What went wrong is said in language `l`.
fallimento sostituisci_insieme(const archivio_disco& disco, const std::vector<file_insieme>& file,
                               int fallisci_sostituzione = -1,
                               const std::function<void(size_t)>& prima_di_sostituire = {},
                               lingua l = lingua::en);

// The sentences of what went wrong, as the catalogue keys them (under
// contesto_sostituzione), with the values they name in braces.
inline constexpr const char* contesto_sostituzione = "file_scritti";
extern const char* const frasi_sostituzione[6];

#endif
