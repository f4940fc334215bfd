#include "scenario/base/segnali.h"

#include <windows.h>

namespace {

// The flag the console's events turn, and the event set once the command
// has ended its work: one for the process, as the console's handler is.
std::atomic<bool>* fermo_da_segnale = nullptr;
HANDLE finito = nullptr;

// After a close, logoff or shutdown the system ends the process as soon as
// the handler returns, and waits for it five seconds at most.
constexpr DWORD attesa_chiusura_ms = 4500;

BOOL WINAPI su_evento_console(DWORD tipo) {
  if (!fermo_da_segnale) return FALSE;
  switch (tipo) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      fermo_da_segnale->store(true);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      fermo_da_segnale->store(true);
      if (finito) WaitForSingleObject(finito, attesa_chiusura_ms);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

fermo_su_interruzione::fermo_su_interruzione(std::atomic<bool>& fermo) {
  fermo_da_segnale = &fermo;
  finito = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(su_evento_console, TRUE);
}

fermo_su_interruzione::~fermo_su_interruzione() {
  // A handler waiting for the end is let go; the handle stays for it.
  if (finito) SetEvent(finito);
  SetConsoleCtrlHandler(su_evento_console, FALSE);
  fermo_da_segnale = nullptr;
}

void ignora_limite_dimensione_file() {}
