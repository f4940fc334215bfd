#ifndef SCENARIO_TOOLS_SEGNALI_H
#define SCENARIO_TOOLS_SEGNALI_H

// How the long-running commands are asked to end, and the one signal that
// must never end the tool itself.

#include <atomic>

// Turns `fermo` true, for as long as it lives, on every way a command is
// asked to end: Ctrl-C (SIGINT), SIGTERM (kill, a service manager) and
// SIGHUP (the terminal closed); on Windows the console's Ctrl-C, Ctrl-Break,
// close, logoff and shutdown. The command then finishes or undoes what it
// is writing and ends as after Ctrl-C. On Windows the system ends the
// process once the handler of a close, logoff or shutdown returns: the
// handler waits (a few seconds at most) until this object is gone. The
// earlier handling comes back after.
class fermo_su_interruzione {
 public:
  explicit fermo_su_interruzione(std::atomic<bool>& fermo);
  ~fermo_su_interruzione();
  fermo_su_interruzione(const fermo_su_interruzione&) = delete;
  fermo_su_interruzione& operator=(const fermo_su_interruzione&) = delete;
};

// A write past the file-size limit (ulimit -f) fails with its error, as any
// other failed write does, rather than killing the tool with SIGXFSZ and
// leaving its temporary file. Once, at the start; nothing on Windows.
void ignora_limite_dimensione_file();

#endif
