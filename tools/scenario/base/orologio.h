#ifndef SCENARIO_TOOLS_OROLOGIO_H
#define SCENARIO_TOOLS_OROLOGIO_H

#include <ctime>

// The local time of `t`, as the system's own thread-safe call gives it.
void ora_del_sistema(std::time_t t, std::tm& tm);

#endif
