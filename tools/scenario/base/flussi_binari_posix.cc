/*
 * No-ops: these standard streams make no line-end translation to undo.
 */
#include "scenario/base/flussi_binari.h"

void uscita_standard_binaria() {}
void ingresso_standard_binario() {}
