#ifndef SCENARIO_TOOLS_FORMATO_H
#define SCENARIO_TOOLS_FORMATO_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// printf into a std::string.
#if defined(__MINGW32__)
// MinGW's C++ library formats as the GNU C library does (%zu included).
std::string formato(const char* f, ...) __attribute__((format(gnu_printf, 1, 2)));
#elif defined(__GNUC__)
std::string formato(const char* f, ...) __attribute__((format(printf, 1, 2)));
#else
std::string formato(const char* f, ...);
// `testo` broken into lines of at most `larghezza` characters, each starting
// with `rientro`; the first line starts with `primo` instead. "\n\n" in
// `testo` keeps a blank line between paragraphs.
std::string spezza_righe(const std::string& testo, size_t larghezza, const std::string& primo,
                   const std::string& rientro);

#endif

// The local time of day, "12:03:41", as each compile's line starts.
std::string ora_locale();

// Metres as kilometres with three decimals: "12.450", "-0.050".
std::string testo_chilometri(int64_t metri);

// "1 error", "2 errors".
std::string quanti(size_t n, const char* uno, const char* molti);

// The words quoted and listed: "a", "b" and "c".
std::string citate(const std::vector<const char*>& parole);

// `testo` broken into lines of at most `larghezza` characters, each starting
// with `rientro`; the first line starts with `primo` instead. "\n\n" in
// `testo` keeps a blank line between paragraphs.
std::string spezza_righe(const std::string& testo, size_t larghezza, const std::string& primo,
                   const std::string& rientro);

#endif
