/*
 * Starts xdg-open, looked up on PATH, on the address as a process of its own, and returns without
 * waiting for it.
 */
#include "scenario/anteprima/apri_browser.h"

#include <spawn.h>

extern char** environ;

void apri_browser(const std::string& indirizzo, std::ostream& err) {
  std::string comando = "xdg-open";
  std::string copia = indirizzo;
  // The argument list needs writable strings, hence the copies.
  char* argv[] = {comando.data(), copia.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    err << "scenario serve: cannot open the browser (xdg-open); open " << indirizzo << "\n";
  }
}
