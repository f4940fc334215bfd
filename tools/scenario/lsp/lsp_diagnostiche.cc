/*
 * Turns one compilation of a line text and its train text into LSP diagnostics. compila_coppia
 * takes the texts of the editor's open documents. A train text without its line, a refused
 * preparation and a failed run each give a single diagnostic. Otherwise the compilation is kept,
 * and diagnostiche_della_compilazione maps its warnings and errors to editor ranges, related notes
 * and quick fixes. contesto_lsp bundles what that mapping reads: the compilation, the column unit
 * and the path-to-URI function. diagnostiche_del_testo later picks the stored diagnostics of one
 * file.
 */
#include "scenario/lsp/lsp_diagnostiche.h"

#include "scenario/compilazione/parole_uscite.h"

#include "scenario/compilazione/avvisi_danni.h"
#include "scenario/base/parole_autore.h"
#include "text/codifica.h"
#include "model/nomi_file.h"

namespace {

// The characters a field takes from `colonna` in its line (Windows-1252):
// up to the next comma or the line's end, without the blanks after it; at
// least one.
int32_t larghezza_campo(const std::string& riga, int32_t colonna) {
  // colonna is 1-based; a message with no column still gets one character.
  if (colonna < 1) return 1;
  size_t i = static_cast<size_t>(colonna - 1);
  size_t fine = i;
  while (fine < riga.size() && riga[fine] != ',') ++fine;
  while (fine > i && (riga[fine - 1] == ' ' || riga[fine - 1] == '\t')) --fine;
  // In "velocita,  60  ,x" at column 12 the scan stops at the comma (index 15) and backs over two
  // blanks, giving width 2.
  return fine > i ? static_cast<int32_t>(fine - i) : 1;
}

// Holds references only; it must not outlive the compilation or uri_di it was built from.
struct contesto_lsp {
  const compilazione_lsp& cl;
  unita_colonna u;
  const std::function<std::string(const std::string&)>& uri_di;

  const testo_compilato* testo(const std::string& file) const { return testo_del_percorso(cl, file); }

  // The span of `larghezza` characters at a message's place.
  intervallo_editor dove(const testo_compilato& t, int32_t riga, int32_t colonna, int32_t larghezza) const {
    // A message without a line (riga 0 or less) gets the default range.
    if (riga <= 0) return {};
    return {posizione_del_carattere(t.utf8, riga, colonna, u),
            posizione_del_carattere(t.utf8, riga, colonna + larghezza, u)};
  }

  intervallo_editor dove(const luogo_messaggio& l, int32_t larghezza) const {
    const testo_compilato* t = testo(l.file);
    if (!t) return {};
    // A width of 0 measures the field in the message's source line.
    return dove(*t, l.riga, l.colonna, larghezza > 0 ? larghezza : larghezza_campo(l.sorgente, l.colonna));
  }
};

json note_json(const contesto_lsp& x, const std::vector<nota_messaggio>& note, const std::string& file,
               const intervallo_editor& dove, lingua l) {
  json r = json::array();
  for (const nota_messaggio& n : note) {
    // A note in a file outside this compilation is shown at the message's own place and file
    // instead.
    const bool propria = x.testo(n.luogo.file) != nullptr;
    const std::string f = propria ? n.luogo.file : file;
    r.push_back(json{{"location", {{"uri", x.uri_di(f)}, {"range", json_intervallo(propria ? x.dove(n.luogo, 0) : dove)}}},
                     {"message", testo_nota(n, l)}});
  }
  return r;
}

diagnostica_lsp nuova(const std::string& file, const intervallo_editor& dove, int gravita, json codice,
                      const std::string& messaggio) {
  diagnostica_lsp d;
  d.percorso = file;
  d.dove = dove;
  d.voce = json{{"range", json_intervallo(dove)}, {"severity", gravita}};
  // The code is added only when not null; the failure paths of compila_coppia pass json(nullptr).
  if (!codice.is_null()) d.voce["code"] = std::move(codice);
  d.voce["source"] = "scenario";
  d.voce["message"] = messaggio;
  return d;
}

// The titles of the quick fixes, as the editor lists them.
constexpr const char* contesto_correzione = "correzione";
// "{testo}" is filled by componi after translation, so the Italian may place it anywhere.
constexpr const char* scrivi_sostituzione = "Write \"{testo}\"";
constexpr const char* chiudi_con_fine = "End the text with \"[fine]\"";

std::string titolo_sostituzione(lingua l, const std::string& testo) {
  return componi(traduci(l, contesto_correzione, scrivi_sostituzione), [&](std::string_view n) -> std::optional<std::string> {
    if (n == "testo") return testo;
    return std::nullopt;
  });
}

void diagnostiche_della_compilazione(compilazione_lsp& cl, const contesto_lsp& x) {
  const compilazione_autore& c = *cl.c;
  const lingua l = c.lingua_messaggi;
  // The warnings, then the error, in the order `check` prints them.
  for (const messaggio_avviso& a : c.avvisi) {
    if (!x.testo(a.luogo.file)) continue;
    // The span covers the warning's field; an empty field still marks one character.
    const auto larghezza = static_cast<int32_t>(a.campo.size());
    const intervallo_editor dove = x.dove(a.luogo, larghezza > 0 ? larghezza : 1);
    // LSP severity: 1 (Error) when errore_dell_autore counts the warning as an author's error,
    // else 2 (Warning).
    diagnostica_lsp d = nuova(a.luogo.file, dove, errore_dell_autore(a) ? 1 : 2, a.genere->codice, titolo_avviso(a, l));
    if (!a.note.empty()) d.voce["relatedInformation"] = note_json(x, a.note, a.luogo.file, dove, l);
    for (const std::string& s : a.sostituzioni) {
      // The replacements are Windows-1252 bytes; the editor edits UTF-8 text.
      d.correzioni.push_back({titolo_sostituzione(l, cp1252_a_utf8(s)), dove, cp1252_a_utf8(s)});
    }
    if (a.genere == &avviso_ultimo_campo && distanza_modifiche(a.campo, "[fine]") <= 2) {
      // A misspelt end: the field itself becomes "[fine]".
      d.correzioni.push_back({titolo_sostituzione(l, "[fine]"), dove, "[fine]"});
    } else if (a.genere == &avviso_ultimo_campo) {
      // The text ends with "[fine]" on a line of its own.
      const testo_compilato& t = *x.testo(a.luogo.file);
      // A text with any CR LF gets CR LF in the inserted lines as well.
      const std::string a_capo = t.utf8.find("\r\n") != std::string::npos ? "\r\n" : "\n";
      const bool con_a_capo = !t.utf8.empty() && (t.utf8.back() == '\n' || t.utf8.back() == '\r');
      const posizione_editor fine = posizione_dell_offset(t.utf8, t.utf8.size(), x.u);
      // The fix inserts at the very end of the text. A text ending in "[curve]" with CR LF endings
      // gets "\r\n[fine]\r\n", while one already ending in a line break gets only "[fine]" and a
      // break.
      d.correzioni.push_back({traduci(l, contesto_correzione, chiudi_con_fine), {fine, fine}, (con_a_capo ? "" : a_capo) + "[fine]" + a_capo});
    }
    cl.diagnostiche.push_back(std::move(d));
  }
  // The first error, then those found after it.
  std::vector<const messaggio_errore*> errori;
  // A codice of 0 means there is no first error.
  if (c.errore.codice != 0) errori.push_back(&c.errore);
  for (const messaggio_errore& e : c.errori_dopo) errori.push_back(&e);
  for (const messaggio_errore* e : errori) {
    luogo_messaggio l = e->luogo;
    // An error of no text stands at the start of the line text.
    if (!x.testo(l.file)) l = luogo_messaggio{cl.linea.percorso.empty() ? cl.treno.percorso : cl.linea.percorso, 0, 0, {}};
    const intervallo_editor dove = x.dove(l, 0);
    diagnostica_lsp d = nuova(l.file, dove, 1, e->codice, titolo_errore(*e, c.lingua_messaggi));
    if (!e->note.empty()) d.voce["relatedInformation"] = note_json(x, e->note, l.file, dove, c.lingua_messaggi);
    cl.diagnostiche.push_back(std::move(d));
  }
}

}  // namespace

std::unique_ptr<compilazione_lsp> compila_coppia(const coppia_testi& coppia, const documenti_aperti& aperti,
                                                 unita_colonna u,
                                                 const std::function<std::string(const std::string&)>& uri_di,
                                                 lingua l) {
  auto cl = std::make_unique<compilazione_lsp>();
  cl->coppia = coppia;
  // With no line text, nothing is compiled and only an information diagnostic is given.
  if (coppia.linea.empty()) {
    // A train text compiles only with its line text.
    cl->treno.percorso = coppia.treno;
    const documento_aperto* d = aperto_al_percorso(aperti, coppia.treno);
    cl->treno.utf8 = d ? d->testo : std::string();
    std::string nome = nome_del_percorso(coppia.treno);
    nome = nome.substr(0, nome.size() - std::string_view(coda_testo_treno).size());
    // After the train suffix is removed, the part before the last '_' is the scenario name; with
    // no '_' the line text is named "NAME" plus the suffix.
    const size_t sotto = nome.rfind('_');
    const std::string linea = (sotto == std::string::npos ? std::string("NAME") : nome.substr(0, sotto)) + coda_testo_linea;
    cl->diagnostiche.push_back(nuova(coppia.treno, {{0, 0}, posizione_del_carattere(cl->treno.utf8, 1, 1 << 30, u)}, 3,
                                     "line_text_missing",
                                     "this train text is compiled with its line text " + linea +
                                         ", which is not in its folder; create it or open it to see the messages of "
                                         "both texts"));
    return cl;
  }

  richiesta_compilazione r;
  r.lingua_messaggi = l;
  r.percorso_linea = coppia.linea;
  const bool da_sola = coppia.treno.empty();
  if (da_sola) {
    // The line text alone: the train half reads an empty text, which gives
    // no train data and no message of its own.
    r.percorso_treno = coppia.linea.substr(0, coppia.linea.size() - 10) + "_0-.txt";
    r.dati_treno = std::string();
  } else {
    r.percorso_treno = coppia.treno;
    cl->treno.percorso = coppia.treno;
  }
  cl->linea.percorso = coppia.linea;
  // A text is passed only when the editor has it open.
  if (const documento_aperto* d = aperto_al_percorso(aperti, coppia.linea)) r.dati_linea = d->testo;
  if (!da_sola) {
    if (const documento_aperto* d = aperto_al_percorso(aperti, coppia.treno)) r.dati_treno = d->testo;
  }
  const contesto_lsp x{*cl, u, uri_di};

  auto c = std::make_unique<compilazione_autore>();
  if (const std::optional<rifiuto_compilazione> no = prepara_compilazione(r, *c)) {
    // An error at a place of one of the texts stands there. One of the
    // train's data file stands at the start of the train text and names its
    // own place; one of no file (the names), at the start of the line text.
    const bool in_un_testo = no->con_luogo && (no->file == cl->linea.percorso || no->file == cl->treno.percorso);
    // A place outside both texts is blamed on the train text when there is one; otherwise the line
    // text is used.
    const bool nei_dati = no->con_luogo && !in_un_testo && !da_sola && !cl->treno.percorso.empty();
    const std::string file = in_un_testo ? no->file : nei_dati ? cl->treno.percorso : coppia.linea;
    // Only the blamed text's UTF-8 is filled, for positioning its range.
    testo_compilato& t = file == cl->linea.percorso ? cl->linea : cl->treno;
    const documento_aperto* d = aperto_al_percorso(aperti, file);
    t.utf8 = d ? d->testo : std::string();
    intervallo_editor dove;
    // Outside a text the range stays default.
    if (in_un_testo) dove = x.dove(t, no->luogo.riga, no->luogo.colonna, 1);
    // An error at a place of a text opens with "error: ", as printed.
    const std::string messaggio = in_un_testo ? traduci(l, "cornice", "error: ") + parole_rifiuto(*no, l)
                                  : no->con_luogo ? testo_rifiuto(*no, {}, l)
                                                  : parole_rifiuto(*no, l);
    cl->diagnostiche.push_back(nuova(file, dove, 1, json(nullptr), messaggio));
    return cl;
  }
  // UTF-8 copies of the bytes just read, from which editor positions are measured.
  cl->linea.utf8 = cp1252_a_utf8(c->linea.byte);
  if (!da_sola) cl->treno.utf8 = cp1252_a_utf8(c->treno.byte);
  if (const fallimento perche = esegui_compilazione(*c, 1)) {
    cl->diagnostiche.push_back(
        nuova(coppia.linea, {}, 1, json(nullptr), parole_uscita(l, uscita_fallita, {{"perche", *perche}})));
    return cl;
  }
  // The compilation must be stored before diagnostiche_della_compilazione, which reads it through
  // cl.c.
  cl->c = std::move(c);
  diagnostiche_della_compilazione(*cl, x);
  return cl;
}

json json_posizione(posizione_editor p) { return json{{"line", p.riga}, {"character", p.colonna}}; }

json json_intervallo(const intervallo_editor& i) {
  return json{{"start", json_posizione(i.inizio)}, {"end", json_posizione(i.fine)}};
}

const testo_compilato* testo_del_percorso(const compilazione_lsp& c, const std::string& percorso,
                                          testo_sorgente* t) {
  for (auto [testo, quale] : {std::pair{&c.linea, testo_linea}, std::pair{&c.treno, testo_treno}}) {
    // An empty path never matches, so a compilation with no train text answers nullptr for its
    // train.
    if (testo->percorso.empty() || testo->percorso != percorso) continue;
    if (t) *t = quale;
    return testo;
  }
  return nullptr;
}

json diagnostiche_del_testo(const compilazione_lsp& c, const std::string& percorso) {
  json r = json::array();
  for (const diagnostica_lsp& d : c.diagnostiche) {
    // Kept in the order they were added: warnings, then the first error, then the later ones.
    if (d.percorso == percorso) r.push_back(d.voce);
  }
  return r;
}

std::vector<testo_da_tradurre> testi_da_tradurre_delle_correzioni() {
  // The same constants the quick-fix titles use, so the catalogue keys match what traduci looks
  // up.
  return {{contesto_correzione, scrivi_sostituzione}, {contesto_correzione, chiudi_con_fine}};
}
