#include "scenario/marcia/memoria_metri.h"

#include <sys/mman.h>

void consiglia_pagine_grandi(void* p, size_t byte) noexcept {
#ifdef MADV_HUGEPAGE
  // Only advice: where large pages are off or short, the array has small ones.
  madvise(p, byte, MADV_HUGEPAGE);
#else
  (void)p;
  (void)byte;
#endif
}
