/*
 * String helpers for the tool's output: printf into a std::string, the time of day, metres as
 * kilometres, counted and quoted words, and word wrapping. formato sizes its result with a first
 * vsnprintf call, then writes into it with a second. The other helpers build their text on formato
 * or on plain concatenation.
 */
#include "scenario/base/formato.h"
#include "scenario/base/orologio.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

std::string formato(const char* f, ...) {
  va_list a;
  va_start(a, f);
  va_list b;
  va_copy(b, a);
  // The first call, with a null buffer, only measures the length. It uses up `a`, so the copy `b`
  // serves the second call.
  int n = std::vsnprintf(nullptr, 0, f, a);
  va_end(a);
  // A negative count (an encoding error) yields an empty string.
  std::string s(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  // The size plus one leaves room for the NUL, which goes into the string's own terminator.
  if (n > 0) std::vsnprintf(s.data(), s.size() + 1, f, b);
  va_end(b);
  return s;
}

std::string ora_locale() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  ora_del_sistema(t, tm);
  return formato("%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
}

std::string testo_chilometri(int64_t metri) {
  // The magnitude unsigned, so that no value of 64 bits overflows.
  const uint64_t a = metri < 0 ? 0 - static_cast<uint64_t>(metri) : static_cast<uint64_t>(metri);
  return formato("%s%ju.%03ju", metri < 0 ? "-" : "", static_cast<uintmax_t>(a / 1000),
                 static_cast<uintmax_t>(a % 1000));
}

std::string quanti(size_t n, const char* uno, const char* molti) {
  return std::to_string(n) + " " + (n == 1 ? uno : molti);
}

std::string citate(const std::vector<const char*>& parole) {
  std::string s;
  for (size_t i = 0; i < parole.size(); ++i) {
    if (i > 0) s += i + 1 == parole.size() ? " and " : ", ";
    s += std::string("\"") + parole[i] + "\"";
  }
  return s;
}

std::string spezza_righe(const std::string& testo, size_t larghezza_riga, const std::string& primo,
                   const std::string& rientro) {
  std::string fuori;
  std::string riga = primo;
  bool vuota = true;  // nothing but the indent on this line yet
  size_t i = 0;
  auto chiudi_riga = [&] {
    fuori += riga + "\n";
    riga = rientro;
    vuota = true;
  };
  while (i < testo.size()) {
    // Two newlines close the line and add an empty one; a single newline counts as a space.
    if (testo.compare(i, 2, "\n\n") == 0) {
      chiudi_riga();
      fuori += "\n";
      i += 2;
      continue;
    }
    if (testo[i] == ' ' || testo[i] == '\n') {
      ++i;
      continue;
    }
    size_t fine = testo.find_first_of(" \n", i);
    if (fine == std::string::npos) fine = testo.size();
    const std::string parola = testo.substr(i, fine - i);
    // A word wider than the line still goes whole onto a line of its own.
    if (!vuota && riga.size() + 1 + parola.size() > larghezza_riga) chiudi_riga();
    riga += (vuota ? "" : " ") + parola;
    vuota = false;
    i = fine;
  }
  if (!vuota) fuori += riga + "\n";
  return fuori;
}
