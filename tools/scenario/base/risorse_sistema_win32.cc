#include "scenario/base/risorse_sistema.h"

// Sockets are handles, with no per-process limit that a few connections reach.
std::optional<size_t> limite_file_aperti() { return std::nullopt; }
