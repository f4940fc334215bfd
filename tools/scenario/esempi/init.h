#ifndef SCENARIO_TOOLS_INIT_H
#define SCENARIO_TOOLS_INIT_H

#include <ostream>
#include <string>
#include <vector>

#include "scenario/base/comando.h"

// `scenario init DIR [--example NAME] [--force]`: writes a starter's line text
// and train text into DIR (created when missing), as a start for an author's
// own scenario; the built-in texts unless --example names another starter.
// An existing file is replaced only with --force; without it nothing is
// written. `scenario init --list` names the starters. Exit status: 0 done, 2
// usage error or a file that cannot be written.
esecuzione_comando definisci_init(CLI::App& sub, flussi io);

// Its row of the command table: name, summary, usage line, definition.
extern const voce_comando voce_init;


#endif
