// The framing of the language server's messages, and the places it maps.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "scenario/lsp/lsp_documenti.h"
#include "scenario/lsp/lsp_messaggi.h"
#include "scenario/lsp/lsp_posizioni.h"
#include "scenario/lsp/lsp.h"

namespace {

// Tests how language-server messages are framed, how their positions map, and how URIs map to
// paths. leggi_messaggio reads one Content-Length-framed body per call, and a lettore_messaggi
// kept across calls carries what the reader knows after a bad header. Each reading has an outcome
// (letto, scartato, fine or perso) and a reason. The table cases check the outcome and a piece of
// the reason, and the server cases feed whole sessions to esegui_server_lsp and read its answers
// back. atteso holds one expected reading: corpo is compared only for letto, and perche_parte must
// occur in the reason.
struct atteso {
  esito_messaggio esito;
  std::string corpo;        // for letto
  std::string perche_parte; // part of the reason, for the others
};

// Reads readings until one is fine or perso, since no message can follow either. One lettore
// serves every call, so state from a bad header reaches the next reading. The cap of 20 bounds the
// loop, and each case lists at most three readings.
std::vector<lettura_messaggio> leggi_tutti(const std::string& ingresso) {
  std::istringstream in(ingresso);
  std::vector<lettura_messaggio> letti;
  lettore_messaggi lettore;
  for (int i = 0; i < 20; ++i) {
    letti.push_back(leggi_messaggio(in, lettore));
    if (letti.back().esito == esito_messaggio::fine || letti.back().esito == esito_messaggio::perso) break;
  }
  return letti;
}

TEST(LspMessaggi, TableOfInputs) {
  const struct {
    const char* nome;
    std::string ingresso;
    std::vector<atteso> attesi;
  } casi[] = {
      {"two messages, with another header and LF alone",
       "Content-Length: 2\r\nContent-Type: x\r\n\r\n{}content-length:3\n\n[1]",
       {{esito_messaggio::letto, "{}", ""}, {esito_messaggio::letto, "[1]", ""}, {esito_messaggio::fine, "", ""}}},
      {"an empty input", "", {{esito_messaggio::fine, "", ""}}},
      {"blank lines before a header", "\r\n\r\nContent-Length: 1\r\n\r\nx",
       {{esito_messaggio::letto, "x", ""}, {esito_messaggio::fine, "", ""}}},
      {"a header without Content-Length, then a good message",
       "Content-Type: x\r\n\r\nContent-Length: 1\r\n\r\nx",
       {{esito_messaggio::scartato, "", "without Content-Length"}, {esito_messaggio::letto, "x", ""}}},
      {"a length that is no number", "Content-Length: -1\r\n\r\n",
       {{esito_messaggio::scartato, "", "not a number"}, {esito_messaggio::fine, "", ""}}},
      {"a header line without a colon", "Content-Length 5\r\n\r\n",
       {{esito_messaggio::scartato, "", "without ':'"}}},
      {"a length above 64 MiB, the input ending inside it", "Content-Length: 99999999999999999999999\r\n\r\n{}",
       {{esito_messaggio::fine, "", "above the limit of 64 MiB"}}},
      {"a length just above the limit is skipped, and the next message read",
       "Content-Length: 67108865\r\n\r\n" + std::string(67108865, 'a') + "Content-Length: 1\r\n\r\nz",
       {{esito_messaggio::scartato, "", "above the limit"}, {esito_messaggio::letto, "z", ""}}},
      {"a body cut short", "Content-Length: 10\r\n\r\nabc",
       {{esito_messaggio::fine, "", "ended after 3 of the 10 bytes"}}},
      {"a header cut short", "Content-Length: 10\r\n", {{esito_messaggio::fine, "", "inside a message header"}}},
      {"a header line of 10000 bytes, its length known: its body skipped",
       "X: " + std::string(10000, 'y') + "\r\nContent-Length: 1\r\n\r\nxContent-Length: 1\r\n\r\nz",
       {{esito_messaggio::scartato, "", "longer than 4096"}, {esito_messaggio::letto, "z", ""}}},
      {"a bad length, its body running into the next header",
       "Content-Length: -1\r\n\r\n{\"a\":1}Content-Length: 1\r\n\r\nz",
       {{esito_messaggio::scartato, "", "next Content-Length header looked for"}, {esito_messaggio::letto, "z", ""}}},
      {"out of step, and the input ending", "Content-Length: x\r\n\r\n{}",
       {{esito_messaggio::scartato, "", "not a number"}, {esito_messaggio::fine, "", "before the next Content-Length"}}},
      {"out of step, with no header for longer than any message",
       "Content-Length:\r\n\r\n" + std::string(67108865 + 4096 * 64, 'a') + "Content-Length: 1\r\n\r\nz",
       {{esito_messaggio::scartato, "", "not a number"}, {esito_messaggio::perso, "", "cannot be told apart"}}},
      {"an empty body", "Content-Length: 0\r\n\r\n", {{esito_messaggio::letto, "", ""}}},
  };
  // ASSERT_GE, not ASSERT_EQ: the reader may return more readings than a case lists, and only the
  // listed ones are compared.
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    const std::vector<lettura_messaggio> letti = leggi_tutti(c.ingresso);
    ASSERT_GE(letti.size(), c.attesi.size());
    for (size_t i = 0; i < c.attesi.size(); ++i) {
      EXPECT_EQ(letti[i].esito, c.attesi[i].esito) << i;
      if (c.attesi[i].esito == esito_messaggio::letto) {
        EXPECT_EQ(letti[i].corpo, c.attesi[i].corpo);
      }
      // An empty perche_parte matches any reason, because find("") returns 0.
      EXPECT_NE(letti[i].perche.find(c.attesi[i].perche_parte), std::string::npos) << letti[i].perche;
    }
  }
}

// The length is corpo.size(), a count of bytes, so a two-byte UTF-8 character counts 2.
std::string messaggio(const std::string& corpo) {
  return "Content-Length: " + std::to_string(corpo.size()) + "\r\n\r\n" + corpo;
}

std::string richiesta(int id, const std::string& metodo) {
  return messaggio("{\"jsonrpc\":\"2.0\",\"id\":" + std::to_string(id) + ",\"method\":\"" + metodo +
                   "\",\"params\":{}}");
}

// Every malformed header, each with a body after it as a broken client
// sends one, then ten requests, shutdown and exit: the server answers them
// all and ends with status 0, having said what it passed over.
TEST(LspMessaggi, ServerAnswersEveryRequestAfterAMalformedHeader) {
  const struct {
    const char* nome;
    std::string intestazione;
    std::string detto;
  } casi[] = {
      {"a negative length", "Content-Length: -1\r\n\r\n", "not a number"},
      {"a length of letters", "Content-Length: abc\r\n\r\n", "not a number"},
      {"an empty length", "Content-Length: \r\n\r\n", "not a number"},
      {"no length at all", "Content-Type: x\r\n\r\n", "without Content-Length"},
      {"a header line over 4 KiB", "Content-Length: 4" + std::string(5000, ' ') + "\r\n\r\n", "longer than 4096"},
      {"a line without a colon", "Content-Length 40\r\n\r\n", "without ':'"},
  };
  // A shutdown request with id 99, sent as the body of each malformed header; the count of 12
  // answers below shows the server never read it as a message.
  const std::string corpo_perso = "{\"jsonrpc\":\"2.0\",\"id\":99,\"method\":\"shutdown\"}";
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    std::string ingresso = richiesta(1, "initialize") + c.intestazione + corpo_perso;
    // Requests for an unknown method still each get an answer carrying their id, and they keep the
    // server reading after the bad header.
    for (int i = 0; i < 10; ++i) ingresso += richiesta(10 + i, "textDocument/documentSymbol-unknown");
    ingresso += richiesta(2, "shutdown") + messaggio("{\"jsonrpc\":\"2.0\",\"method\":\"exit\"}");
    std::istringstream in(ingresso);
    std::ostringstream out, err;
    EXPECT_EQ(esegui_server_lsp(in, out, err), 0) << err.str();
    std::istringstream risposte(out.str());
    std::vector<std::string> corpi;
    // Reads the server's output until the first reading that is not letto, which here is its end.
    for (lettura_messaggio m = leggi_messaggio(risposte); m.esito == esito_messaggio::letto;
         m = leggi_messaggio(risposte)) {
      corpi.push_back(m.corpo);
    }
    // Twelve answers: initialize (index 0), the ten requests (1 to 10) and shutdown (11); exit
    // gets none.
    ASSERT_EQ(corpi.size(), 12u) << out.str();
    for (int i = 0; i < 10; ++i) EXPECT_NE(corpi[1 + i].find("\"id\":" + std::to_string(10 + i)), std::string::npos);
    EXPECT_NE(corpi[11].find("\"result\":null"), std::string::npos) << corpi[11];
    EXPECT_NE(err.str().find(c.detto), std::string::npos) << err.str();
  }
}

// A stream in which no next message can be found ends the server at once,
// with status 1, rather than leaving the editor with one that never answers.
TEST(LspMessaggi, ServerEndsWhenTheStreamCannotBeFollowed) {
  // The bad length, followed by more bytes than 64 MiB plus 64 lines of 4096 with no header, is
  // the table's perso case; request 2 after it must never be answered.
  std::string ingresso = richiesta(1, "initialize") + "Content-Length: -1\r\n\r\n" +
                         std::string(67108865 + 4096 * 64, '{') + richiesta(2, "shutdown");
  std::istringstream in(ingresso);
  std::ostringstream out, err;
  EXPECT_EQ(esegui_server_lsp(in, out, err), 1);
  EXPECT_NE(err.str().find("the messages cannot be told apart; ending"), std::string::npos) << err.str();
  EXPECT_EQ(out.str().find("\"id\":2"), std::string::npos);
}

TEST(LspMessaggi, WrittenMessagesReadBack) {
  std::ostringstream out;
  // "è" is two bytes, so the body of nine characters is 10 bytes long.
  scrivi_messaggio(out, "{\"a\":\"è\"}");
  EXPECT_EQ(out.str(), "Content-Length: 10\r\n\r\n{\"a\":\"è\"}");
  std::istringstream in(out.str());
  EXPECT_EQ(leggi_messaggio(in).corpo, "{\"a\":\"è\"}");
}

// "aè🚂b" on the second line, CR LF, LF and a lone CR between lines.
const std::string testo = "x\r\na\xC3\xA8\xF0\x9F\x9A\x82" "b\nz\rw";

TEST(LspPosizioni, ColumnsInUtf16AndUtf8) {
  const struct {
    int32_t colonna_compilazione;  // character from 1
    int32_t utf16, utf8;
  } casi[] = {{1, 0, 0}, {2, 1, 1}, {3, 2, 3}, {4, 4, 7}, {5, 5, 8}, {9, 5, 8}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.colonna_compilazione);
    EXPECT_EQ(posizione_del_carattere(testo, 2, c.colonna_compilazione, unita_colonna::utf_16).colonna, c.utf16);
    EXPECT_EQ(posizione_del_carattere(testo, 2, c.colonna_compilazione, unita_colonna::utf_8).colonna, c.utf8);
    int32_t riga = 0, colonna = 0;
    carattere_della_posizione(testo, {1, c.utf16}, unita_colonna::utf_16, riga, colonna);
    EXPECT_EQ(riga, 2);
    EXPECT_EQ(colonna, std::min(c.colonna_compilazione, 5));
  }
  // Inside the surrogate pair or inside a sequence: the character's start.
  EXPECT_EQ(offset_della_posizione(testo, {1, 3}, unita_colonna::utf_16), 6u);
  // UTF-8 column 5 falls inside the four bytes of 🚂 (columns 3 to 6) and gives its first byte,
  // offset 6, as UTF-16 column 3 did inside the pair.
  EXPECT_EQ(offset_della_posizione(testo, {1, 5}, unita_colonna::utf_8), 6u);
  // Past the end of a line, of the text.
  EXPECT_EQ(offset_della_posizione(testo, {1, 99}, unita_colonna::utf_16), 11u);
  EXPECT_EQ(offset_della_posizione(testo, {2, 0}, unita_colonna::utf_16), 12u);
  EXPECT_EQ(offset_della_posizione(testo, {3, 0}, unita_colonna::utf_16), 14u);
  EXPECT_EQ(offset_della_posizione(testo, {9, 9}, unita_colonna::utf_16), testo.size());
  EXPECT_EQ(posizione_dell_offset(testo, testo.size(), unita_colonna::utf_16).riga, 3);
  // Offset 10 is 'b', which is 7 bytes into its line.
  EXPECT_EQ(posizione_dell_offset(testo, 10, unita_colonna::utf_8).colonna, 7);
}

TEST(LspPosizioni, EditsOfARange) {
  std::string t = testo;
  sostituisci_intervallo(t, {{1, 1}, {1, 4}}, "E", unita_colonna::utf_16);
  EXPECT_EQ(t, "x\r\naEb\nz\rw");
  // The ends are swapped, and the range still runs from after "x" (offset 1) to after "z",
  // removing "\r\naEb\nz".
  sostituisci_intervallo(t, {{2, 1}, {0, 1}}, "", unita_colonna::utf_16);  // either order
  EXPECT_EQ(t, "x\rw");
  // A line past the end clamps to the end of the text, so the edit appends.
  sostituisci_intervallo(t, {{5, 0}, {5, 0}}, "\n[fine]", unita_colonna::utf_8);
  EXPECT_EQ(t, "x\rw\n[fine]");
}

TEST(LspDocumenti, UrisAndKindsOfText) {
  EXPECT_EQ(percorso_dell_uri("file:///home/a%20b/x_linea.txt"), "/home/a b/x_linea.txt");
  // %3A decodes to the drive's colon, and the path keeps no leading slash before it.
  EXPECT_EQ(percorso_dell_uri("file:///c%3A/Testi/x.txt"), "c:/Testi/x.txt");
  EXPECT_EQ(percorso_dell_uri("file://localhost/tmp/%C3%A8.txt"), "/tmp/\xC3\xA8.txt");
  // A scheme other than file has no path.
  EXPECT_EQ(percorso_dell_uri("untitled:Untitled-1"), std::nullopt);
  EXPECT_EQ(uri_del_percorso("/tmp/a b/\xC3\xA8.txt"), "file:///tmp/a%20b/%C3%A8.txt");
  // The colon is encoded as %3A and a slash is put before the drive.
  EXPECT_EQ(uri_del_percorso("c:/x.txt"), "file:///c%3A/x.txt");
  EXPECT_EQ(genere_del_file("/d/Morsalo_Torvia_linea.txt"), genere_testo::linea);
  // The uppercase .TXT is still read as a train text.
  EXPECT_EQ(genere_del_file("/d/Morsalo_Torvia_R20417-.TXT"), genere_testo::treno);
  // "_linea.txt" with nothing before it is no kind.
  EXPECT_EQ(genere_del_file("/d/_linea.txt"), genere_testo::nessuno);
  EXPECT_EQ(genere_del_file("/d/note.txt"), genere_testo::nessuno);
}

}  // namespace
