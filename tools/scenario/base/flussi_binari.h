#ifndef SCENARIO_TOOLS_FLUSSI_BINARI_H
#define SCENARIO_TOOLS_FLUSSI_BINARI_H

// Standard output and input as bytes: on Windows the C library otherwise
// turns every LF into CR LF (and back), which no SVG, JSON or message of the
// language server may go through. Elsewhere nothing changes.
void uscita_standard_binaria();
void ingresso_standard_binario();

#endif
