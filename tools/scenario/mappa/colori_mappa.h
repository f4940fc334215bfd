#ifndef SCENARIO_TOOLS_MAPPA_COLORI_MAPPA_H
#define SCENARIO_TOOLS_MAPPA_COLORI_MAPPA_H

// The colours of the map's marks, the same on the plan, in the charts and
// in the legend that names them.

inline constexpr const char* colore_segnale = "#c62828";
inline constexpr const char* colore_rallentamento = "#ef6c00";
inline constexpr const char* colore_cartello = "#1565c0";
inline constexpr const char* colore_indicatore = "#2e7d32";
inline constexpr const char* colore_curva = "#6a1b9a";
inline constexpr const char* colore_coda = "#90a4ae";

#endif
