/*
 * Reads the soft limit on open descriptors; an unlimited or unreadable limit gives nothing.
 */
#include "scenario/base/risorse_sistema.h"

#include <sys/resource.h>

std::optional<size_t> limite_file_aperti() {
  rlimit r{};
  if (getrlimit(RLIMIT_NOFILE, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return std::nullopt;
  return static_cast<size_t>(r.rlim_cur);
}
