/*
 * Runs the language server. esegui_server_lsp reads framed messages from one stream with
 * leggi_messaggio and hands each body to gestisci_messaggio. Replies go out through the invia
 * callback, which frames them onto the other stream. The loop stops when the service sets finito,
 * input ends, or the framing is lost. definisci_lsp registers the command and, when run, switches
 * the standard streams to binary before starting the loop.
 */
#include "scenario/lsp/lsp.h"

#include <iostream>
#include <memory>

#include "scenario/lsp/lsp_messaggi.h"
#include "scenario/lsp/lsp_servizio.h"

#include "scenario/base/flussi_binari.h"

int esegui_server_lsp(std::istream& in, std::ostream& out, std::ostream& err,
                      const std::optional<std::string>& lingua_data) {
  servizio_lsp s;
  s.lingua_data = lingua_data;
  // invia captures out by reference, so s must not outlive the stream.
  s.invia = [&out](const std::string& corpo) { scrivi_messaggio(out, corpo); };
  lettore_messaggi lettore;
  while (!s.finito) {
    lettura_messaggio m = leggi_messaggio(in, lettore);
    if (m.esito == esito_messaggio::perso) {
      // A server that can no longer tell one message from the next would
      // answer nothing: ending lets the editor start a fresh one.
      err << "scenario lsp: " << m.perche << "; ending, for the editor to start the server again" << std::endl;
      return 1;
    }
    if (m.esito == esito_messaggio::fine) {
      if (!m.perche.empty()) err << "scenario lsp: " << m.perche << "\n";
      break;
    }
    if (m.esito == esito_messaggio::scartato) {
      err << "scenario lsp: " << m.perche << std::endl;
      // A discarded message leaves the framing intact, so the loop reads the next one.
      continue;
    }
    gestisci_messaggio(s, m.corpo);
  }
  // stato_di_uscita chooses the status from whether a shutdown request came before the end.
  return stato_di_uscita(s);
}

esecuzione_comando definisci_lsp(CLI::App& sub, flussi io) {
  // An empty string means no --lang was given and becomes nullopt below.
  auto lingua_scelta = std::make_shared<std::string>();
  sub.description(
      "A language server for editors, on standard input and output: the messages\n"
      "of 'check' on the line text and the train text as they are typed, hovers\n"
      "on keywords and values, the texts' outline, completion of keywords and\n"
      "quick fixes. A line text NAME_linea.txt and a train text NAME_CODE-.txt in\n"
      "one folder are compiled together. It never writes a file.");
  sub.footer(
      "exit status:\n"
      "  0  exit after a shutdown request\n"
      "  1  exit, or the end of input, without a shutdown request; or input in\n"
      "     which the next message cannot be found\n"
      "  2  usage error\n");
  definisci_lingua(sub, *lingua_scelta);
  return [io, lingua_scelta] {
    // The framing counts bytes: no CR may be added or taken away.
    ingresso_standard_binario();
    uscita_standard_binaria();
    return esegui_server_lsp(std::cin, io.out, io.err,
                             lingua_scelta->empty() ? std::nullopt : std::optional<std::string>(*lingua_scelta));
  };
}

const voce_comando voce_lsp = {"lsp", "a language server for editors, on standard input and output",
                                 "lsp", definisci_lsp};
