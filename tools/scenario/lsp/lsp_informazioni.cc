/*
 * Builds three editor features from a compile: the hover for the field under the cursor, the
 * outline of a text grouped under its section headers, and keyword completions. The hover maps the
 * editor position to the compile's row and column and scans the recorded fields for the one whose
 * span covers it. It then joins markdown from the reference entry, the cells the record placed and
 * any stored-value warning. Every phrase is a catalogue template under the "lsp" context, filled
 * by frase. testi_da_tradurre_delle_informazioni must list exactly these templates. Hover and
 * outline give nothing when the text is not in the pair or the compile is null.
 */
#include "scenario/lsp/lsp_informazioni.h"

#include "formato/codifiche.h"

#include <algorithm>
#include <cmath>

#include "model/modello.h"
#include "scenario/base/formato.h"
#include "scenario/base/parole_autore.h"
#include "scenario/riferimento/riferimento.h"
#include "text/codifica.h"

namespace {

// The hover's words, as the catalogue keys them; the record's own
// description comes from the reference.
constexpr const char* hover_ctx = "lsp";
// Indexed by (km ? 2 : 0) + (qui ? 0 : 1): even entries when the record's own position placed the
// cell, the last two when a kilometre is known.
constexpr const char* h_posto[] = {
    "Placed {luogo}.",
    "Placed in {luogo}.",
    "Placed {luogo}; km {km} by the kilometre progressives.",
    "Placed in {luogo}; km {km} by the kilometre progressives.",
};
constexpr const char* h_intestazione = "**{campo}**: a section header";
// Indexed by (suggestion ? 2 : 0) + (train text ? 1 : 0); an unknown train key with a suggestion
// gives entry 3.
constexpr const char* h_sconosciuto[] = {
    "**{campo}** matches no record of the line text and is passed over",
    "**{campo}** matches no record of the train text and is passed over",
    "**{campo}** matches no record of the line text and is passed over; did you mean **{simile}**?",
    "**{campo}** matches no record of the train text and is passed over; did you mean **{simile}**?",
};
constexpr const char* h_valori = "Values, in order:";
constexpr const char* h_valore = "**{valore}** of **{record}**: {significato}\n\nFaithful range: {intervallo}\n\nRead: `{letto}`";
// Entry 0 when the value has a name from the record's kind, entry 1 numbering it from 1 otherwise.
constexpr const char* h_valore_senza[] = {"**{valore}**\n\nRead: `{letto}`", "**value {n}**\n\nRead: `{letto}`"};
constexpr const char* h_memorizzato = "Stored: {avviso}";


// The reference entry of a record read: the kind the compile read it as, in
// the text it stands in.
const record_testo* voce_del_record(const record_letto& r, testo_sorgente t) {
  // The first reference entry for the key's text that belongs to the same kind of text wins; a key
  // unknown in that text gives null.
  const testo_di td = t == testo_linea ? testo_di::linea : testo_di::treno;
  for (const record_testo* v : record_per_campo(r.chiave.testo)) {
    if (v->testo == td) return v;
  }
  return nullptr;
}

std::string con_unita(const valore_record& v, lingua l) {
  std::string s = nel_riferimento(l, v.nome);
  // The unit is added in parentheses only when its string is not empty, so "speed (km/h)" but a
  // bare "name".
  if (*v.unita) s += std::string(" (") + v.unita + ")";
  return s;
}

// The kilometre of a line position by the progressives, as the texts write it.
std::optional<std::string> chilometro(const modello& m, int64_t p) {
  const std::optional<int64_t> metri = metri_progressive(m, p);
  if (!metri) return std::nullopt;
  return testo_chilometri(*metri);
}

// The cells record r placed its object in: at the position it gives when
// that position's rule puts it there, or else by the cell alone (the other
// cells of a slowdown, a station's stop cell from its extent's end).
std::string celle_del_record(const compilazione_autore& c, int32_t r) {
  // Goes through every cell whose origin is record r, skipping those marked dalla_passata, and
  // writes one placement sentence for each.
  std::string s;
  const diagnostica& d = c.traccia;
  const record_letto& x = d.record[static_cast<size_t>(r)];
  const bool con_numero = !x.valori.empty() && x.valori[0].numerico;
  const int64_t scritto = con_numero ? x.valori[0].numero : 0;
  for (size_t k = 0; k < d.origine_celle.size(); ++k) {
    if (d.origine_celle[k].record != r || d.origine_celle[k].dalla_passata) continue;
    const auto kk = static_cast<int64_t>(k);
    // Cells past the model's cell list have no rule and are placed by the cell alone.
    const std::optional<int32_t> regola = k < c.m.celle.size() ? regola_del_tipo(c.m.celle[k].tipo) : std::nullopt;
    // qui holds only when the first value is numeric and the rule maps that number to this very
    // cell.
    const bool qui = regola && con_numero && cella_della_regola(scritto, *regola) == kk;
    const luogo l = qui ? luogo_scritto(scritto, *regola) : luogo_della_cella(kk, regola);
    // The kilometre of the position given, or else of the metre the cell's rule centres on.
    const int64_t metro = qui ? scritto : (kk - regola.value_or(0)) * 50;
    argomenti v = {{"luogo", luogo_in_parole(l, c.lingua_messaggi)}};
    const std::optional<std::string> km = chilometro(c.m, metro);
    if (km) v.push_back({"km", *km});
    s += "\n\n" + frase(c.lingua_messaggi, hover_ctx, h_posto[(km ? 2 : 0) + (qui ? 0 : 1)], v);
  }
  return s;
}

std::string hover_chiave(const record_letto& r, testo_sorgente t, lingua l) {
  const std::string campo = cp1252_a_utf8(r.chiave.testo);
  // A section header is described as such before any reference lookup.
  if (campo_di_sezione(r.chiave.testo)) return frase(l, hover_ctx, h_intestazione, {{"campo", campo}});
  const record_testo* v = voce_del_record(r, t);
  if (!v) {
    const std::string simile = parola_suggerita(t, r.chiave.testo);
    const size_t k = (simile.empty() ? 0 : 2) + (t == testo_linea ? 0 : 1);
    return frase(l, hover_ctx, h_sconosciuto[k], {{"campo", campo}, {"simile", cp1252_a_utf8(simile)}});
  }
  // A known record shows its name, its text kind, where it goes, what it becomes, and then its
  // values numbered from 1 with units.
  std::string s = "**" + std::string(v->nome) + "** (" + nome_testo(v->testo, l) + ", " + nel_riferimento(l, v->dove) +
                  ")\n\n" + nel_riferimento(l, v->diventa);
  if (!v->valori.empty()) {
    s += "\n\n";
    s += traduci(l, hover_ctx, h_valori);
    for (size_t i = 0; i < v->valori.size(); ++i) {
      s += '\n';
      s += std::to_string(i + 1);
      s += ". ";
      s += con_unita(v->valori[i], l);
    }
  }
  return s;
}

std::string hover_valore(const compilazione_autore& c, const record_letto& r, testo_sorgente t, size_t n) {
  const lingua l = c.lingua_messaggi;
  const campo_letto& f = r.valori[n];
  const record_testo* v = voce_del_record(r, t);
  std::string s;
  // The reference describes the value only when n is within its list. Otherwise the name comes
  // from the record's first kind, if it has one.
  if (v && n < v->valori.size()) {
    const valore_record& x = v->valori[n];
    s = frase(l, hover_ctx, h_valore,
              {{"valore", con_unita(x, l)}, {"record", v->nome}, {"significato", nel_riferimento(l, x.significato)},
               {"intervallo", nel_riferimento(l, x.intervallo)}, {"letto", cp1252_a_utf8(f.testo)}});
  } else {
    std::string nome = r.generi.empty() ? std::string() : nome_del_valore(r.generi[0], static_cast<int32_t>(n));
    s = frase(l, hover_ctx, h_valore_senza[nome.empty() ? 1 : 0],
              {{"valore", nome}, {"n", std::to_string(n + 1)}, {"letto", cp1252_a_utf8(f.testo)}});
  }
  // A value that changes when stored has a warning at its place.
  for (const messaggio_avviso& a : c.avvisi) {
    // A warning matches by row, column and the file of this half; every matching warning adds its
    // own paragraph.
    if (a.luogo.riga == f.luogo.riga && a.luogo.colonna == f.luogo.colonna &&
        a.luogo.file == (t == testo_linea ? c.linea.percorso : c.treno.percorso)) {
      std::string detto = "\"";
      detto += cp1252_a_utf8(a.campo);
      detto += '"';
      detto += seguito_avviso(a, l);
      s += "\n\n" + frase(l, hover_ctx, h_memorizzato, {{"avviso", detto}});
    }
  }
  return s;
}

// The span includes one column past the text, so a cursor just after the field still hits it. An
// empty field counts as one wide: a field "abc" at column 5 covers columns 5 to 8.
bool nel_campo(const campo_letto& f, testo_sorgente t, int32_t riga, int32_t colonna) {
  if (f.luogo.testo != t || f.luogo.riga != riga) return false;
  const auto larghezza = std::max<int32_t>(static_cast<int32_t>(f.testo.size()), 1);
  return colonna >= f.luogo.colonna && colonna <= f.luogo.colonna + larghezza;
}

// The position a record is placed at, by its first value.
std::string posizione_del_record(const record_letto& r) {
  // A record with no values has no position, so its detail carries none.
  return r.valori.empty() ? std::string() : cp1252_a_utf8(r.valori[0].testo) + " m";
}

}  // namespace

std::optional<json> hover_del_campo(const compilazione_lsp& c, const std::string& percorso, posizione_editor p,
                                    unita_colonna u) {
  testo_sorgente t = nessun_testo;
  const testo_compilato* testo = testo_del_percorso(c, percorso, &t);
  if (!testo || !c.c) return std::nullopt;
  int32_t riga = 0, colonna = 0;
  // Hit tests use the compile's row and column, not the editor's units.
  carattere_della_posizione(testo->utf8, p, u, riga, colonna);
  const diagnostica& d = c.c->traccia;
  for (size_t i = 0; i < d.record.size(); ++i) {
    const record_letto& r = d.record[i];
    const auto ri = static_cast<int32_t>(i);
    const campo_letto* f = nullptr;
    std::string s;
    // Records are scanned in order and the first covering field wins. A key is tested before its
    // values, and only the key and the first value show the placed cells.
    if (nel_campo(r.chiave, t, riga, colonna)) {
      f = &r.chiave;
      s = hover_chiave(r, t, c.c->lingua_messaggi) + celle_del_record(*c.c, ri);
    } else {
      for (size_t n = 0; n < r.valori.size() && !f; ++n) {
        if (!nel_campo(r.valori[n], t, riga, colonna)) continue;
        f = &r.valori[n];
        s = hover_valore(*c.c, r, t, n);
        if (n == 0) s += celle_del_record(*c.c, ri);
      }
    }
    if (!f) continue;
    const posizione_editor a = posizione_del_carattere(testo->utf8, f->luogo.riga, f->luogo.colonna, u);
    const posizione_editor b = posizione_del_carattere(
        testo->utf8, f->luogo.riga, f->luogo.colonna + static_cast<int32_t>(f->testo.size()), u);
    return json{{"contents", {{"kind", "markdown"}, {"value", s}}}, {"range", json_intervallo({a, b})}};
  }
  return std::nullopt;
}

json schema_del_testo(const compilazione_lsp& c, const std::string& percorso, unita_colonna u) {
  json sezioni = json::array();
  testo_sorgente t = nessun_testo;
  const testo_compilato* testo = testo_del_percorso(c, percorso, &t);
  if (!testo || !c.c) return sezioni;
  struct genere_schema {
    const char* genere;
    int simbolo;  // the protocol's SymbolKind
  };
  // The numbers are protocol SymbolKinds. When a record was read as several kinds, the later entry
  // in this table wins, since the loop keeps overwriting g.
  static const genere_schema generi[] = {
      {"stazione", 5}, {"segnale", 24}, {"rallentamento", 14}, {"velocita", 16},
      {"curva", 12},   {"cartello_indicatore", 15}, {"indicatori_vmax", 15},
  };
  auto fine_record = [&](const record_letto& r) {
    const campo_letto& ultimo = r.valori.empty() ? r.chiave : r.valori.back();
    // A record whose values run onto another row ends at a very large column on the key's row, not
    // at its last value.
    if (ultimo.luogo.riga != r.chiave.luogo.riga) {
      return posizione_del_carattere(testo->utf8, r.chiave.luogo.riga, 1 << 30, u);
    }
    return posizione_del_carattere(testo->utf8, ultimo.luogo.riga,
                                   ultimo.luogo.colonna + static_cast<int32_t>(ultimo.testo.size()), u);
  };
  json* sezione = nullptr;
  // What the compile read, then what the compiles after its first error read
  // past its stop.
  std::vector<const record_letto*> letti;
  // Records from the compile come first, then those read past its first error, so the outline also
  // covers the rest of the text.
  for (const record_letto& r : c.c->traccia.record) letti.push_back(&r);
  for (const record_letto& r : c.c->record_oltre) letti.push_back(&r);
  for (const record_letto* x : letti) {
    const record_letto& r = *x;
    // Records of the other text, and those with no row, are left out.
    if (r.chiave.luogo.testo != t || r.chiave.luogo.riga <= 0) continue;
    const posizione_editor a = posizione_del_carattere(testo->utf8, r.chiave.luogo.riga, r.chiave.luogo.colonna, u);
    const posizione_editor chiave_fine = posizione_del_carattere(
        testo->utf8, r.chiave.luogo.riga, r.chiave.luogo.colonna + static_cast<int32_t>(r.chiave.testo.size()), u);
    // A header read as no kind opens a new top-level section; the records after it become its
    // children.
    if (campo_di_sezione(r.chiave.testo) && r.generi.empty()) {
      sezioni.push_back(json{{"name", cp1252_a_utf8(r.chiave.testo)},
                             {"kind", 3},
                             {"range", json_intervallo({a, chiave_fine})},
                             {"selectionRange", json_intervallo({a, chiave_fine})},
                             {"children", json::array()}});
      // The pointer stays valid: once it is set, sezioni only grows by a new header, and that
      // resets it at once.
      sezione = &sezioni.back();
      continue;
    }
    const genere_schema* g = nullptr;
    for (const genere_schema& x : generi) {
      if (letto_come(r, x.genere)) g = &x;
    }
    if (!g) continue;
    std::string nome = cp1252_a_utf8(r.chiave.testo);
    // A station by its name, a sign by its text.
    const std::string genere = g->genere;
    // Only a station or sign with two or more values takes its last value as its name; an empty
    // name falls back to the kind.
    if ((genere == "stazione" || genere == "cartello_indicatore") && r.valori.size() > 1) {
      nome = cp1252_a_utf8(r.valori.back().testo);
    }
    const posizione_editor b = fine_record(r);
    json simbolo{{"name", nome.empty() ? std::string(g->genere) : nome},
                 {"detail", std::string(g->genere) + (r.valori.empty() ? "" : " at " + posizione_del_record(r))},
                 {"kind", g->simbolo},
                 {"range", json_intervallo({a, b})},
                 {"selectionRange", json_intervallo({a, chiave_fine})}};
    // Records before any header stay at the top level.
    if (sezione) {
      (*sezione)["children"].push_back(std::move(simbolo));
      // A section reaches to its last record.
      (*sezione)["range"]["end"] = json_posizione(b);
    } else {
      sezioni.push_back(std::move(simbolo));
    }
  }
  return sezioni;
}

json completamenti(const std::string& testo, bool treno, posizione_editor p, unita_colonna u) {
  json voci = json::array();
  // Only the record's first field takes a keyword: nothing but the word
  // being typed before the cursor on its line.
  const size_t fino = offset_della_posizione(testo, p, u);
  const size_t inizio = offset_della_posizione(testo, {p.riga, 0}, u);
  size_t parola = inizio;
  for (size_t i = inizio; i < fino; ++i) {
    if (testo[i] == ',') return voci;
    // The word starts after the last space or tab: on "  sta" with the cursor at 5, items replace
    // columns 2–5.
    if (testo[i] == ' ' || testo[i] == '\t') parola = i + 1;
  }
  // Each item replaces what was typed of the field, "[" included.
  const json dove = json_intervallo({posizione_dell_offset(testo, parola, u), p});
  auto segnaposto = [](std::string s) {
    std::string out;
    for (char c : s) {
      // '$', '}' and '\' are escaped so that names cannot break the snippet syntax; each value
      // becomes a numbered tab stop ${n:name}.
      if (c == '$' || c == '}' || c == '\\') out += '\\';
      out += c;
    }
    return out;
  };
  const testo_di t = treno ? testo_di::treno : testo_di::linea;
  for (const record_testo& r : record_dei_testi()) {
    if (r.testo != t) continue;
    std::string snippet = segnaposto(r.nome);
    for (size_t i = 0; i < r.valori.size(); ++i) {
      snippet += ", ${" + std::to_string(i + 1) + ":" + segnaposto(r.valori[i].nome) + "}";
    }
    std::string dettaglio;
    for (const valore_record& v : r.valori) dettaglio += (dettaglio.empty() ? "" : ", ") + con_unita(v, lingua::en);
    // Records are snippets (insertTextFormat 2) with keyword kind 14; section headers below are
    // plain text (format 1), written as "[NAME]".
    voci.push_back(json{{"label", r.nome},
                        {"kind", 14},
                        {"detail", dettaglio},
                        {"documentation", r.diventa},
                        {"insertTextFormat", 2},
                        {"textEdit", {{"range", dove}, {"newText", snippet}}}});
  }
  for (const intestazione_sezione& s : intestazioni_sezioni()) {
    if (s.testo != t) continue;
    std::string h = "[";
    h += s.nome;
    h += ']';
    voci.push_back(json{{"label", h},
                        {"kind", 14},
                        {"detail", "section header"},
                        {"insertTextFormat", 1},
                        {"textEdit", {{"range", dove}, {"newText", h}}}});
  }
  return voci;
}

// Must mirror the template arrays above, under the same context, for the catalogue to translate
// every hover phrase.
std::vector<testo_da_tradurre> testi_da_tradurre_delle_informazioni() {
  std::vector<testo_da_tradurre> t;
  for (const char* x : h_posto) t.push_back({hover_ctx, x});
  t.push_back({hover_ctx, h_intestazione});
  for (const char* x : h_sconosciuto) t.push_back({hover_ctx, x});
  t.push_back({hover_ctx, h_valori});
  t.push_back({hover_ctx, h_valore});
  for (const char* x : h_valore_senza) t.push_back({hover_ctx, x});
  t.push_back({hover_ctx, h_memorizzato});
  return t;
}
