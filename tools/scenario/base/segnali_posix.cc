#include "scenario/base/segnali.h"

#include <signal.h>

#include <iterator>

namespace {

constexpr int segnali_di_fine[] = {SIGINT, SIGTERM, SIGHUP};

// The flag the signals turn: one for the process, as the signals are.
std::atomic<bool>* fermo_da_segnale = nullptr;
struct sigaction precedenti[sizeof segnali_di_fine / sizeof segnali_di_fine[0]];

extern "C" void su_segnale(int) {
  if (fermo_da_segnale) fermo_da_segnale->store(true);
}

}  // namespace

fermo_su_interruzione::fermo_su_interruzione(std::atomic<bool>& fermo) {
  fermo_da_segnale = &fermo;
  struct sigaction a {};
  a.sa_handler = su_segnale;
  sigemptyset(&a.sa_mask);
  // A write to a pipe is taken up again rather than failed; the loop looks
  // at the flag often enough.
  a.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(segnali_di_fine); ++i) sigaction(segnali_di_fine[i], &a, &precedenti[i]);
}

fermo_su_interruzione::~fermo_su_interruzione() {
  for (size_t i = 0; i < std::size(segnali_di_fine); ++i) sigaction(segnali_di_fine[i], &precedenti[i], nullptr);
  fermo_da_segnale = nullptr;
}

void ignora_limite_dimensione_file() { signal(SIGXFSZ, SIG_IGN); }
