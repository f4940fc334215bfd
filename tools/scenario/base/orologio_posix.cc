/*
 * Gives the local time on POSIX systems through localtime_r.
 */
#include "scenario/base/orologio.h"

void ora_del_sistema(std::time_t t, std::tm& tm) { localtime_r(&t, &tm); }
