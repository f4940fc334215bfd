#ifndef SCENARIO_TOOLS_SOSTITUZIONE_FILE_H
#define SCENARIO_TOOLS_SOSTITUZIONE_FILE_H

// The file operations the whole-set replacement is made of, one file per
// system: write a temporary (on the disk before any rename), keep the old
// file aside, rename, remove, and tell a file the system will not replace.

#include <filesystem>
#include <string>

#include "text/archivio.h"

namespace operazioni_file {

// Why an operation on a file failed.
enum class causa { nessuna, in_uso, sola_lettura, altra };

struct guasto {
  causa tipo = causa::nessuna;
  std::string parole;  // the system's own words, for causa::altra
  explicit operator bool() const { return tipo != causa::nessuna; }
};

inline guasto altro(std::string parole) { return {causa::altra, std::move(parole)}; }

guasto scrivi_file(const std::filesystem::path& p, const produttore& produci);
bool esiste(const std::filesystem::path& p);
// The old file kept aside under a second name `a`.
guasto copia(const std::filesystem::path& da, const std::filesystem::path& a);
guasto rinomina(const std::filesystem::path& da, const std::filesystem::path& a);
void togli(const std::filesystem::path& p);
// Why `p` cannot be replaced, told before anything changes; or nothing.
guasto protetto(const std::filesystem::path& p);

}  // namespace operazioni_file

#endif
