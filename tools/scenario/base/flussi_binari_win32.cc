/*
 * Puts the C runtime's stdout and stdin into binary mode.
 */
#include "scenario/base/flussi_binari.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

void uscita_standard_binaria() { _setmode(_fileno(stdout), _O_BINARY); }
void ingresso_standard_binario() { _setmode(_fileno(stdin), _O_BINARY); }
