/*
 * POSIX versions of the file-name helpers: names are bytes, paths go to the system unchanged, and
 * the shell has already expanded patterns.
 */
#include "scenario/base/sistema_file.h"

#include "scenario/base/percorsi.h"

namespace fs = std::filesystem;

fs::path percorso_per_sistema(const fs::path& p) { return p; }

std::string nome_come_su_disco(const std::string& percorso) { return testo_percorso(percorso_utf8(percorso).filename()); }

bool stessi_nomi_file(const std::string& a, const std::string& b) { return a == b; }

std::vector<fs::path> file_ordinari(const fs::path& cartella) {
  std::vector<fs::path> nomi;
  for (const fs::directory_entry& voce : fs::directory_iterator(cartella)) {
    std::error_code ec;
    // An entry whose type cannot be read is left out rather than failing the whole listing.
    if (voce.is_regular_file(ec)) nomi.push_back(voce.path().filename());
  }
  return nomi;
}

std::vector<std::string> espandi_modello(const std::string& modello) { return {modello}; }
