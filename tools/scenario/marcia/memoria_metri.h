#ifndef SCENARIO_TOOLS_MARCIA_MEMORIA_METRI_H
#define SCENARIO_TOOLS_MARCIA_MEMORIA_METRI_H

// The memory of the run's per-metre arrays. A run over a long line makes
// some 20 MB of them, written once right after they are made: taking them
// in pages of 4 kB costs more than the run's own arithmetic, so a large
// array is taken aligned to the system's large page and the system is asked
// to back it with large pages where it can.

#include <cstddef>
#include <new>

#include "model/modello.h"

// The alignment of a large page, and the size from which an array asks for them.
constexpr size_t pagina_grande = size_t{1} << 21;

// Asks the system to back [p, p + byte) with large pages; nothing where it cannot.
void consiglia_pagine_grandi(void* p, size_t byte) noexcept;

// Elements made without a value when none is given, as the plan's
// coordinates are (allocatore_piano): every element of a run's array is
// written before it is read. Only where the memory comes from differs.
template <typename T>
struct allocatore_metri : allocatore_piano<T> {
  using value_type = T;

  allocatore_metri() noexcept = default;
  template <typename U>
  allocatore_metri(const allocatore_metri<U>&) noexcept {}

  T* allocate(size_t n) {
    const size_t byte = n * sizeof(T);
    if (byte < 2 * pagina_grande) return static_cast<T*>(::operator new(byte));
    void* p = ::operator new(byte, std::align_val_t{pagina_grande});
    consiglia_pagine_grandi(p, byte);
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) noexcept {
    if (n * sizeof(T) < 2 * pagina_grande) {
      ::operator delete(p);
    } else {
      ::operator delete(p, std::align_val_t{pagina_grande});
    }
  }
};

template <typename T, typename U>
bool operator==(const allocatore_metri<T>&, const allocatore_metri<U>&) noexcept {
  return true;
}

#endif
