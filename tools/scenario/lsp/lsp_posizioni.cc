/*
 * Converts between the editor's positions (line from 0, column in UTF-16 units or UTF-8 bytes),
 * byte offsets and the compile's line and character counted from 1. Every conversion walks the
 * text from its start. inizio_riga skips whole lines to reach a line's first byte. passo then
 * steps over one UTF-8 character at a time, shortening a malformed sequence, and each step adds
 * its units to the column. Lines or columns past the text come to rest at the end of the text or
 * of the line.
 */
#include "scenario/lsp/lsp_posizioni.h"

#include <algorithm>

namespace {

// The length of the UTF-8 sequence that starts with byte b; a byte that
// starts none counts as one character of its own.
size_t lunghezza_sequenza(unsigned char b) {
  // Lead bytes F0–F4 start four-byte sequences, E0–EF three and C2–DF two. Continuation bytes, C0,
  // C1 and F5–FF each count as one.
  if (b >= 0xF0 && b <= 0xF4) return 4;
  if (b >= 0xE0) return b <= 0xEF ? 3 : 1;
  if (b >= 0xC2) return 2;
  return 1;
}

// The character at i: its bytes, never past the text's end.
size_t passo(std::string_view t, size_t i) {
  size_t n = lunghezza_sequenza(static_cast<unsigned char>(t[i]));
  n = std::min(n, t.size() - i);
  for (size_t k = 1; k < n; ++k) {
    // A byte that is not a continuation (10xxxxxx) ends the character early. For example, E2
    // followed by 'a' gives a step of 1, so 'a' is read as a character of its own.
    if ((static_cast<unsigned char>(t[i + k]) & 0xC0) != 0x80) return k;
  }
  return n;
}

size_t unita(size_t byte_carattere, unita_colonna u) {
  if (u == unita_colonna::utf_8) return byte_carattere;
  // In UTF-16 only a four-byte character needs a surrogate pair (two units). Every other step, a
  // malformed byte included, is one unit.
  return byte_carattere == 4 ? 2 : 1;
}

bool fine_riga(char c) { return c == '\n' || c == '\r'; }

// The offset where line `riga` (from 0) starts; the text's size past its end.
size_t inizio_riga(std::string_view t, int32_t riga) {
  size_t i = 0;
  for (int32_t r = 0; r < riga; ++r) {
    while (i < t.size() && !fine_riga(t[i])) ++i;
    if (i >= t.size()) return t.size();
    // CR LF is taken as one line end, so that pair is not counted as two lines.
    i += t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n' ? 2 : 1;
  }
  return i;
}

}  // namespace

size_t offset_della_posizione(std::string_view testo, posizione_editor p, unita_colonna u) {
  size_t i = inizio_riga(testo, std::max(p.riga, 0));
  size_t contate = 0;
  const size_t volute = static_cast<size_t>(std::max(p.colonna, 0));
  while (i < testo.size() && !fine_riga(testo[i])) {
    const size_t n = passo(testo, i);
    // A column inside a character stops at that character's start. For example, column 1 on a line
    // that begins with a four-byte character, in UTF-16, gives offset 0.
    if (contate + unita(n, u) > volute) break;
    contate += unita(n, u);
    i += n;
  }
  return i;
}

posizione_editor posizione_dell_offset(std::string_view testo, size_t offset, unita_colonna u) {
  offset = std::min(offset, testo.size());
  posizione_editor p;
  size_t i = 0;
  while (i < offset) {
    if (testo[i] == '\r' || testo[i] == '\n') {
      const size_t n = testo[i] == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n' ? 2 : 1;
      if (i + n > offset) break;  // inside a CR LF: the end of that line
      i += n;
      ++p.riga;
      p.colonna = 0;
      continue;
    }
    const size_t n = passo(testo, i);
    // An offset inside a multi-byte character gives the position of that character's start.
    if (i + n > offset) break;
    p.colonna += static_cast<int32_t>(unita(n, u));
    i += n;
  }
  return p;
}

posizione_editor posizione_del_carattere(std::string_view testo, int32_t riga, int32_t colonna, unita_colonna u) {
  posizione_editor p{std::max(riga - 1, 0), 0};
  size_t i = inizio_riga(testo, p.riga);
  // Compile column c is the c-th character, so c-1 characters are passed. Column 3 steps over two
  // characters, each adding 1 or 2 units.
  for (int32_t c = 1; c < colonna && i < testo.size() && !fine_riga(testo[i]); ++c) {
    const size_t n = passo(testo, i);
    p.colonna += static_cast<int32_t>(unita(n, u));
    i += n;
  }
  return p;
}

void carattere_della_posizione(std::string_view testo, posizione_editor p, unita_colonna u, int32_t& riga,
                               int32_t& colonna) {
  riga = std::max(p.riga, 0) + 1;
  colonna = 1;
  const size_t fino = offset_della_posizione(testo, p, u);
  // Counts characters, not units, from the line's start up to the offset, so a surrogate pair adds
  // 1.
  for (size_t i = inizio_riga(testo, std::max(p.riga, 0)); i < fino; i += passo(testo, i)) ++colonna;
}

void sostituisci_intervallo(std::string& testo, intervallo_editor i, std::string_view nuovo, unita_colonna u) {
  size_t a = offset_della_posizione(testo, i.inizio, u);
  size_t b = offset_della_posizione(testo, i.fine, u);
  if (b < a) std::swap(a, b);
  testo.replace(a, b - a, nuovo);
}
