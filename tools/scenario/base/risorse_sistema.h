#ifndef SCENARIO_TOOLS_RISORSE_SISTEMA_H
#define SCENARIO_TOOLS_RISORSE_SISTEMA_H

#include <cstddef>
#include <optional>

// How many files the process may hold open at once (its soft limit), where
// the system sets one that sockets count against; nothing where it does not.
std::optional<size_t> limite_file_aperti();

#endif
