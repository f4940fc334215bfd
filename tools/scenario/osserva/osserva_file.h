#ifndef SCENARIO_TOOLS_SORVEGLIANZA_H
#define SCENARIO_TOOLS_SORVEGLIANZA_H

// The watch loop: waits for saves of a few files and runs a compile once
// each save has settled. It watches the folders that hold the files, not the
// files themselves, because editors replace files: it sees a file written in
// place, truncated and written in pieces, written to a temporary file and
// renamed over, or deleted and created again. A burst of changes gives one
// compile, once nothing has changed for the settle time. A file missing for
// a moment is said once, and watched for until it comes back, which is said
// too.
//
// The files are followed by their paths: a folder removed and made again
// (a checkout, an unzip, a sync), or replaced by a rename, is watched anew,
// and a folder moved away is watched no longer (osserva_notifiche.h).
//
// Change notification comes from the platform (inotify on Linux,
// ReadDirectoryChangesW on Windows); where there is none, a small polling
// fallback looks at the files' sizes and times instead.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "scenario/base/segnali.h"
#include "scenario/osserva/osserva_notifiche.h"


// The platform's notification for the folders of `file`; the polling
// fallback when the platform has none or refuses it (or `solo_scansione`).
std::unique_ptr<notifiche_cartelle> apri_notifiche(const std::vector<std::filesystem::path>& file,
                                                   bool solo_scansione = false);

// The polling fallback on its own: sizes and times of the files, looked at
// every `passo`.
std::unique_ptr<notifiche_cartelle> apri_scansione(const std::vector<std::filesystem::path>& file,
                                                   std::chrono::milliseconds passo);

struct opzioni_sorveglianza {
  std::vector<std::filesystem::path> file;                // the files whose saves are waited for
  std::vector<std::string> nomi;                          // as the messages name them, one a file
  std::chrono::milliseconds assestamento{30};             // quiet time before a save is read
  std::chrono::milliseconds passo_controllo{50};          // how often `fermo` is looked at
  bool solo_scansione = false;                            // the polling fallback, even where there is better
  std::chrono::milliseconds riprova{1000};                // a compile short of a resource is tried again after
};

// Runs `compila` once at the start, then once after each settled save of the
// files, until `fermo` turns true (fermo_su_interruzione). `compila` returns
// false when it lacked a resource of the system (open files): it is called
// again after `riprova`, save or no save. Says on `err` when a file is
// missing (once, until it is back) and when it is back. Returns when
// stopped.
void sorveglia(const opzioni_sorveglianza& o, const std::function<bool()>& compila, const std::atomic<bool>& fermo,
               std::ostream& err);

#endif
