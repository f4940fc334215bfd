/*
 * Runs the `serve` command: it checks the options, builds the preview state and the HTTP server
 * that reads the map and diagnostics from it, then drives the watch loop until Ctrl-C or a signal.
 * Each compile first goes to the state through `dopo_compilazione`, and when its round ends
 * `dopo_giro` records it and publishes the resulting event to every open stream. The server must
 * be started before the loop and stopped after `sorveglia` returns, since the callbacks capture
 * both it and the state by reference.
 */
#include "scenario/anteprima/anteprima.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <system_error>

#include "scenario/anteprima/anteprima_http.h"
#include "scenario/osserva/osserva.h"
#include "scenario/base/percorsi.h"
#include "scenario/osserva/osserva_file.h"
#include "scenario/anteprima/anteprima_stato.h"
#include "scenario/anteprima/apri_browser.h"


namespace fs = std::filesystem;

namespace {

const char* const descrizione_serve =
    "Runs the loop of 'watch' (a compile at the start and on every save of either\n"
    "text, the files written into OUTDIR by the kept-files rule) and serves a live\n"
    "preview for the browser: the map and profiles of the last good compile, whose\n"
    "objects show their record on hover, the diagnostics with their places, and a\n"
    "status line. The page follows every compile without being reloaded; after a\n"
    "failed one the last good map stays under a banner with the error. Without -o\n"
    "no file is written. Ctrl-C stops it.";

const char* const piede_serve =
    "The preview is for this machine: it listens on 127.0.0.1 unless --host says\n"
    "otherwise, answers only requests addressed to 127.0.0.1, localhost or [::1]\n"
    "(or the --host address) with its port, and serves its six resources alone:\n"
    "/, /app.js, /app.css, /map.svg, /diagnostics.json and /events.\n"
    "\n"
    "exit status:\n"
    "  0  stopped with Ctrl-C, SIGTERM or SIGHUP\n"
    "  2  usage error, OUTDIR cannot be made, or the address cannot be listened on\n";

// Filled by CLI11 while parsing and read only when the command runs; `con_uscita` is set
// afterwards from whether -o was given.
struct opzioni_serve {
  opzioni_giro giro;
  std::string uscita;
  std::string host = "127.0.0.1";
  int porta = 8417;
  std::string editor = "vscode://file/{path}:{line}:{column}";
  bool apri = false;
  bool con_uscita = false;
};

// True for any dotted address starting with "127." or for "::1"; any other text, a host name
// included, counts as reachable from elsewhere.
bool di_questa_macchina(const std::string& h) {
  return h.rfind("127.", 0) == 0 || h == "::1";
}

// Returns 2 on any usage or listening error before the loop starts, and 0 once the loop ends.
int esegui_serve(const opzioni_serve& o, std::ostream& out, std::ostream& err) {
  auto uso = [&err, &o](const std::string& perche) {
    return uso_sbagliato(voce_serve, perche, {err, err, lingua_dei_testi(o.giro.testi)});
  };
  const std::vector<std::string>& testi = o.giro.testi.percorsi;
  if (const std::optional<std::string> perche = testi_sbagliati(o.giro.testi, "served")) return uso(*perche);
  // Checked before the cast to uint16_t below, so the cast keeps the value; 0 lets the system pick
  // a port.
  if (o.porta < 0 || o.porta > 65535) return uso("--port takes 0 to 65535, not " + std::to_string(o.porta));
  // The editor template must carry {path}, or a message could not link to its file.
  if (o.editor.find("{path}") == std::string::npos) return uso(uso_editor);
  impostazioni_watch s;
  if (const std::optional<std::string> perche = imposta_giro(o.giro, s)) return uso(*perche);
  std::error_code ec;
  if (o.con_uscita) {
    // Only with -o is OUTDIR prepared and handed to the loop; without it nothing is written.
    if (!prepara_uscita("serve", o.uscita, err)) return 2;
    s.uscita = o.uscita;
  }

  impostazioni_anteprima ia;
  ia.modello_editor = o.editor;
  ia.severo = o.giro.severo;
  for (const std::string& t : testi) {
    // Each text's absolute, normalized, forward-slash path, keyed by the name as given, is what
    // the editor links use.
    const std::u8string u = fs::absolute(percorso_utf8(t), ec).lexically_normal().generic_u8string();
    ia.percorsi[t] = std::string(u.begin(), u.end());
  }
  stato_anteprima stato(std::move(ia));
  opzioni_server_anteprima os;
  os.indirizzo = o.host;
  os.porta = static_cast<uint16_t>(o.porta);
  // --lang sets the page's language too; without it each page follows its
  // browser's Accept-Language.
  if (const std::string& l = o.giro.testi.lingua_scelta; !l.empty()) os.lingua_pagina = lingua_del_nome(l);
  // The server only asks the state, per language, for the map of a query and for the diagnostics,
  // and never writes to it.
  server_anteprima server(os, {[&stato](std::string_view q, lingua l) { return stato.mappa(q, l); },
                               [&stato](lingua l) { return stato.diagnostiche(l); }});
  if (const fallimento perche = server.avvia()) {
    err << "scenario serve: " << *perche << "\n";
    return 2;
  }
  // On a wildcard address the preview is opened through the loopback one,
  // which the Host check answers.
  const std::string nome_host = o.host == "0.0.0.0" ? "127.0.0.1"
                                : o.host == "::"    ? "[::1]"
                                : o.host.find(':') != std::string::npos ? "[" + o.host + "]"
                                                                        : o.host;
  const std::string indirizzo = "http://" + nome_host + ":" + std::to_string(server.porta()) + "/";
  out << "serving the preview at " << indirizzo << std::endl;
  if (!di_questa_macchina(o.host)) {
    err << "scenario serve: warning: listening on " << o.host
        << ": other machines can reach the preview and read the texts' diagnostics" << std::endl;
    if (o.host == "0.0.0.0" || o.host == "::") {
      // No request names a wildcard: only the loopback names pass the Host check.
      err << "scenario serve: note: requests are answered only when addressed to 127.0.0.1, localhost or [::1];"
             " give --host this machine's own address to be reached by it"
          << std::endl;
    }
  }
  s.dopo_compilazione = [&stato](const compilazione_autore& c, bool fallito) { return stato.anticipa(c, fallito); };
  // Runs after each round: the state's record of it becomes the English event, and
  // `stato.evento(lingua::it)` supplies the Italian one for streams opened by Italian pages.
  s.dopo_giro = [&](compilazione_autore& c, const resoconto_giro& r) {
    std::string inglese = stato.registra(c, r);
    server.pubblica(std::move(inglese), stato.evento(lingua::it));
  };

  opzioni_sorveglianza w;
  // Watches exactly the files the round reads, as given by `file_del_giro`.
  w.nomi = file_del_giro(s);
  for (const std::string& f : w.nomi) w.file.push_back(percorso_utf8(f));
  std::atomic<bool> fermo{false};
  // Sets `fermo` on interruption, which ends `sorveglia` below.
  fermo_su_interruzione ctrl_c(fermo);
  if (o.apri) apri_browser(indirizzo, err);
  err << "watching " << elenco_file(w.nomi) << "; Ctrl-C stops" << std::endl;
  sorveglia(w, [&] { return !giro_watch(s, out).da_riprovare; }, fermo, err);
  // Closes every stream and joins the server thread before the state and callbacks leave scope.
  server.ferma();
  err << "stopped" << std::endl;
  return 0;
}

}  // namespace

esecuzione_comando definisci_serve(CLI::App& sub, flussi io) {
  // Shared, because the returned closure outlives this call and CLI11 writes into these fields
  // until it runs.
  auto o = std::make_shared<opzioni_serve>();
  sub.description(descrizione_serve);
  CLI::Option* uscita =
      sub.add_option("-o,--output", o->uscita, "the folder to write the binary files into")->type_name("OUTDIR");
  sub.add_option("--port", o->porta, "the port (0: any free one, printed)")
      ->type_name("N")
      ->default_val(8417);
  sub.add_option("--host", o->host, "the address to listen on (127.0.0.1: this machine)")
      ->type_name("ADDR");
  sub.add_flag("--open", o->apri, "open the preview in the default browser");
  sub.add_option("--editor-url", o->editor,
                 "a message's editor link: {path} {line} {column}")
      ->type_name("TEMPLATE")
      ->default_val(o->editor);
  definisci_opzioni_giro(sub, o->giro);
  sub.footer(piede_serve);
  return [o, io, uscita] {
    // A count above zero means -o was given on the command line.
    o->con_uscita = uscita->count() > 0;
    return esegui_serve(*o, io.out, io.err);
  };
}

const voce_comando voce_serve = {"serve", "watch the texts and show each compile live in the browser",
                                 "serve LINE_TEXT TRAIN_TEXT [-o OUTDIR] [--port N] [options]", definisci_serve};
