#ifndef SCENARIO_TOOLS_LSP_MESSAGGI_H
#define SCENARIO_TOOLS_LSP_MESSAGGI_H

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

// The framing of the language server's messages: a header of "Name: value"
// lines ended by an empty line, of which Content-Length counts the bytes of
// the body after it. Nothing here reads the body's JSON.

// A body larger than this is refused: no editor sends one, and reading it
// would hold it all in memory.
constexpr size_t corpo_massimo = size_t{64} << 20;

enum class esito_messaggio {
  letto,     // `corpo` holds one body
  scartato,  // a malformed message was passed over; reading can go on
  fine,      // the input ended (cleanly, or in the middle of a message)
  perso,     // no next message could be found: the stream cannot be followed
};

// What reading carries from one message to the next: after a header that
// gave no length to skip its body by, the next message is looked for at the
// next "Content-Length" in the stream, wherever it stands.
struct lettore_messaggi {
  bool fuori_passo = false;
};

struct lettura_messaggio {
  esito_messaggio esito = esito_messaggio::fine;
  std::string corpo;
  std::string perche;  // what was wrong, for `scartato` and for an input cut short
};

// Reads the next message from `in`. A header line longer than a few KiB, a
// header without Content-Length or with a length that is not a number, and
// a body above corpo_massimo are passed over (the oversized body is read and
// dropped in small pieces, so that the next message is found); memory never
// grows with what the input claims. A malformed header whose length is known
// has its body skipped; one without a usable length leaves the reader out of
// step, and the next call looks for the next Content-Length header within
// the largest body and header there can be, or gives `perso`.
lettura_messaggio leggi_messaggio(std::istream& in, lettore_messaggi& l);
// The same, for one message read on its own.
lettura_messaggio leggi_messaggio(std::istream& in);

// Writes one message with its header and flushes it.
void scrivi_messaggio(std::ostream& out, const std::string& corpo);

#endif
