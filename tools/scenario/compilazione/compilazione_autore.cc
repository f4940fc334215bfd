#include "scenario/compilazione/compilazione_autore.h"

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "core/file_binari.h"
#include "model/errore_esecuzione.h"
#include "scenario/compilazione/avvisi_danni.h"
#include "scenario/compilazione/avvisi_marcia.h"
#include "scenario/compilazione/errori_successivi.h"
#include "scenario/base/json.h"
#include "scenario/base/percorsi.h"
#include "scenario/base/sostituzione_insieme.h"
#include "scenario/documenti/dati_documenti.h"
#include "scenario/marcia/file_toml.h"
#include "text/codifica.h"

namespace fs = std::filesystem;

namespace {

// A source text larger than this is not a source text.
constexpr uintmax_t testo_massimo = 64u << 20;

// The refusals' sentences, as the catalogue keys them.
constexpr const char* rifiuto_ctx = "rifiuto";
constexpr const char* r_cartella = "cannot read {percorso}: it is a folder";
constexpr const char* r_troppo = "cannot read {percorso}: larger than {mib} MiB, too large for a source text";
constexpr const char* r_sistema = "cannot read {percorso}: {motivo}";
constexpr const char* r_carattere =
    "the character {carattere}({punto}) has no Windows-1252 byte, and the simulator reads Windows-1252 texts: write "
    "it with a character Windows-1252 holds (the text was read as {codifica})";
constexpr const char* r_non_valido = "the text is not valid {codifica}: {perche}";
constexpr const char* r_non_valido_utf8 =
    "the text is not valid {codifica}: {perche}; give --encoding windows-1252 for a Windows-1252 text";

// A refusal made of a sentence and its values, its English filled in.
rifiuto_compilazione rifiuto(const char* modello, argomenti valori) {
  rifiuto_compilazione r;
  r.messaggio = con_valori(modello, valori);
  r.modello = modello;
  r.valori = std::move(valori);
  return r;
}

// The whole of a source text, or why it cannot be read. A pipe or a device
// is read too, up to the size a text may have.
std::optional<std::string> leggi_sorgente(const std::string& percorso, rifiuto_compilazione& no) {
  const fs::path p = percorso_utf8(percorso);
  const rifiuto_compilazione troppo =
      rifiuto(r_troppo, {{"percorso", percorso}, {"mib", std::to_string(testo_massimo >> 20)}});
  std::error_code ec;
  const fs::file_status s = fs::status(p, ec);
  if (fs::is_directory(s)) {
    no = rifiuto(r_cartella, {{"percorso", percorso}});
    return std::nullopt;
  }
  if (fs::is_regular_file(s) && fs::file_size(p, ec) > testo_massimo && !ec) {
    no = troppo;
    return std::nullopt;
  }
  std::string dati;
  int numero = 0;
  switch (leggi_file_intero(p, testo_massimo, dati, numero)) {
    case esito_lettura::letto:
      return dati;
    case esito_lettura::troppo_grande:
      no = troppo;
      return std::nullopt;
    default:
      no = rifiuto(r_sistema, {{"percorso", percorso}, {"motivo", std::strerror(numero)}});
      return std::nullopt;
  }
}

std::string punto_u(uint32_t cp) {
  char b[16];
  std::snprintf(b, sizeof b, "U+%04X", static_cast<unsigned>(cp));
  return b;
}

std::string nome_leggibile(codifica_letta c) {
  switch (c) {
    case codifica_letta::utf_8:
      return "UTF-8";
    case codifica_letta::utf_16_le:
      return "UTF-16 (little-endian)";
    case codifica_letta::utf_16_be:
      return "UTF-16 (big-endian)";
    default:
      return "Windows-1252";
  }
}

// Why a text could not become Windows-1252, at the text's place.
rifiuto_compilazione rifiuto_codifica(const testo_codificato& t, const std::string& percorso) {
  const errore_codifica& e = *t.errore;
  rifiuto_compilazione r;
  if (e.punto_codice != 0 || !e.carattere.empty()) {
    std::string mostrato = e.punto_codice < 0x20 ? std::string() : "\"" + e.carattere + "\" ";
    r = rifiuto(r_carattere, {{"carattere", mostrato},
                              {"punto", punto_u(e.punto_codice)},
                              {"codifica", nome_leggibile(t.codifica)}});
  } else {
    const bool utf8 = t.codifica == codifica_letta::utf_8 && !t.con_marca;
    r = rifiuto(utf8 ? r_non_valido_utf8 : r_non_valido,
                {{"codifica", nome_leggibile(t.codifica)}, {"perche", e.perche}});
  }
  r.con_luogo = true;
  r.file = percorso;
  r.luogo = e.luogo;
  return r;
}

// The order of a place in the texts: the line text, then the train text,
// then what has no place.
std::tuple<int, int32_t, int32_t> ordine(const luogo_messaggio& l, const compilazione_autore& c) {
  const int testo = l.file == c.linea.percorso ? 0 : l.file == c.treno.percorso ? 1 : 2;
  return {testo, l.riga, l.colonna};
}

// A place as the three keys file, line and column, each null when not known.
void metti_luogo(json& j, const luogo_messaggio& l) {
  j["file"] = l.file.empty() ? json(nullptr) : json(l.file);
  j["line"] = l.riga > 0 ? json(l.riga) : json(nullptr);
  j["column"] = l.riga > 0 ? json(l.colonna) : json(nullptr);
}

// A warning's arguments by name: a text, or a list of texts for a name given
// more than once.
json json_argomenti(const argomenti& valori) {
  json r = json::object();
  for (const argomento& a : valori) {
    const std::string v = cp1252_a_utf8(a.valore);
    if (!r.contains(a.nome)) {
      r[a.nome] = v;
    } else {
      if (!r[a.nome].is_array()) r[a.nome] = json::array({r[a.nome]});
      r[a.nome].push_back(v);
    }
  }
  return r;
}

json json_note(const std::vector<nota_messaggio>& note, lingua l) {
  json j = json::array();
  for (const nota_messaggio& n : note) {
    json v;
    metti_luogo(v, n.luogo);
    v["message"] = testo_nota(n, l);
    j.push_back(std::move(v));
  }
  return j;
}

// A warning, or an error of what the texts lose: its place, words, code,
// notes and arguments.
json json_avviso(const messaggio_avviso& a, lingua l) {
  json w;
  metti_luogo(w, a.luogo);
  w["message"] = riassunto_avviso(a, l);
  w["code"] = a.genere->codice;
  w["notes"] = json_note(a.note, l);
  w["arguments"] = json_argomenti(a.valori);
  return w;
}

json json_codifica(const testo_autore& t, const lettura_testo& l) {
  json j;
  j["file"] = t.percorso;
  j["encoding"] = nome_codifica(l.codifica);
  j["mark"] = l.con_marca;
  j["converted"] = l.codifica != codifica_letta::windows_1252;
  return j;
}

}  // namespace

rifiuto_compilazione rifiuto_dati(std::vector<errore_dati_treno> errori, const std::string& percorso) {
  in_ordine_del_file(errori);
  std::vector<rifiuto_compilazione> r;
  for (const errore_dati_treno& e : errori) {
    rifiuto_compilazione x{false, e.messaggio, true, percorso, {e.riga, e.colonna}};
    x.modello = e.modello;
    for (const valore_dati& v : e.valori) x.valori.push_back({v.nome, v.valore});
    r.push_back(std::move(x));
  }
  rifiuto_compilazione primo = std::move(r.front());
  primo.seguenti.assign(std::make_move_iterator(r.begin() + 1), std::make_move_iterator(r.end()));
  return primo;
}

namespace {

// The train's data file: the one named, or NAME_CODE.toml beside the train
// text when it exists. Its errors stand at their line and column.
std::optional<rifiuto_compilazione> leggi_dati_treno(const richiesta_compilazione& r, compilazione_autore& c) {
  std::string percorso;
  if (r.percorso_dati_treno) {
    percorso = *r.percorso_dati_treno;
  } else {
    const std::string nome = cp1252_a_utf8(c.nomi.nome_scenario + "_" + c.nomi.codice_treno) + ".toml";
    const fs::path accanto = percorso_utf8(r.percorso_treno).parent_path() / percorso_utf8(nome);
    std::error_code ec;
    if (!fs::is_regular_file(accanto, ec)) return std::nullopt;
    percorso = testo_percorso(accanto);
  }
  rifiuto_compilazione no;
  std::optional<std::string> byte = leggi_sorgente(percorso, no);
  if (!byte) return no;
  // The crew documents' table is checked by every command that reads the
  // file, so a wrong key shows at the first check, not at the documents.
  // Both tables' errors are shown, in the file's order.
  prestazioni prova;
  std::vector<errore_dati_treno> errori, altri;
  if (auto e = leggi_prestazioni(*byte, prova, nullptr, &altri)) {
    // A file TOML refuses has nothing more to say in [documenti].
    if (e->modello == dati_toml) return rifiuto_dati({std::move(*e)}, percorso);
    errori.push_back(std::move(*e));
    errori.insert(errori.end(), altri.begin(), altri.end());
  }
  dati_documenti documenti;
  if (auto e = leggi_documenti(*byte, documenti, &altri)) {
    errori.push_back(std::move(*e));
    errori.insert(errori.end(), altri.begin(), altri.end());
  }
  if (!errori.empty()) return rifiuto_dati(errori, percorso);
  c.percorso_dati = percorso;
  c.testo_dati = std::move(*byte);
  return std::nullopt;
}

}  // namespace

std::string parole_rifiuto(const rifiuto_compilazione& r, lingua l) {
  // A unit ("tonnes") has words of its own.
  return r.modello ? frase(l, rifiuto_ctx, r.modello, valori_tradotti(r.valori, l)) : r.messaggio;
}

std::string testo_rifiuto(const rifiuto_compilazione& r, const std::string& comando, lingua l) {
  if (!r.con_luogo) return comando + ": " + parole_rifiuto(r, l);
  std::string s = r.file + ":" + std::to_string(r.luogo.riga) + ":" + std::to_string(r.luogo.colonna) + ": " +
                  traduci(l, "cornice", "error: ") + parole_rifiuto(r, l);
  for (const rifiuto_compilazione& x : r.seguenti) {
    s += '\n';
    s += testo_rifiuto(x, comando, l);
  }
  return s;
}

std::vector<testo_da_tradurre> testi_da_tradurre_dei_rifiuti() {
  std::vector<testo_da_tradurre> t;
  for (const char* x : {r_cartella, r_troppo, r_sistema, r_carattere, r_non_valido, r_non_valido_utf8}) {
    t.push_back({rifiuto_ctx, x});
  }
  for (const char* x : testi_degli_errori_dei_dati()) t.push_back({rifiuto_ctx, x});
  for (const char* x : testi_degli_errori_dei_documenti()) t.push_back({rifiuto_ctx, x});
  for (const char* x : unita_degli_errori_dei_dati()) t.push_back({"unita", x});
  return t;
}

std::optional<rifiuto_compilazione> prepara_compilazione(const richiesta_compilazione& r, compilazione_autore& c) {
  c.linea = {r.percorso_linea, {}};
  c.treno = {r.percorso_treno, {}};
  c.lingua_messaggi = r.lingua_messaggi;
  if (fallimento f = deriva_nomi(r.percorso_linea, r.percorso_treno, r.scenario, r.codice_treno, c.nomi)) {
    return rifiuto_compilazione{true, std::move(*f), false, {}, {}};
  }

  // Both texts are read, and converted, before anything else happens.
  for (auto [t, l, dati] : {std::tuple{&c.linea, &c.letta_linea, &r.dati_linea},
                            std::tuple{&c.treno, &c.letta_treno, &r.dati_treno}}) {
    rifiuto_compilazione no;
    std::optional<std::string> byte = *dati ? *dati : leggi_sorgente(t->percorso, no);
    if (!byte) return no;
    testo_codificato letto = leggi_codifica(*byte, *dati ? r.codifica_dati : r.codifica);
    if (letto.errore) return rifiuto_codifica(letto, t->percorso);
    t->byte = std::move(letto.byte);
    *l = {letto.codifica, letto.con_marca};
  }
  c.m.nome_scenario = c.nomi.nome_scenario;
  c.m.codice_treno = c.nomi.codice_treno;
  c.con_marcia = r.con_marcia;
  return leggi_dati_treno(r, c);
}

namespace {

// The first compile stopped at its error; a later one, with the culprits set
// aside, read on. What it read past that stop is the author's too: its
// records (for the outline) and the warnings the analyses find in them.
void avvisi_oltre_il_primo_errore(compilazione_autore& c, const errori_dopo_la_prima& dopo) {
  const fine_della_lettura letta = fine_lettura(c.traccia);
  for (const record_letto& r : dopo.traccia.record) {
    if (oltre_la_lettura(letta, r.chiave.luogo)) c.record_oltre.push_back(r);
  }
  std::vector<bool> spiegati;
  std::vector<messaggio_avviso> danni = avvisi_dei_danni(dopo.m, dopo.traccia, c.linea, c.treno, spiegati);
  std::vector<messaggio_avviso> avvisi = avvisi_della_compilazione(dopo.traccia, c.linea, c.treno, spiegati);
  avvisi.insert(avvisi.end(), std::make_move_iterator(danni.begin()), std::make_move_iterator(danni.end()));
  for (messaggio_avviso& a : avvisi) {
    // A set-aside record reads as blank fields: nothing the author wrote.
    if (a.campo.find_first_not_of(" \t") == std::string::npos) continue;
    const testo_sorgente t = a.luogo.file == c.linea.percorso ? testo_linea : testo_treno;
    if (a.luogo.riga > 0 && oltre_la_lettura(letta, {t, a.luogo.riga, a.luogo.colonna})) {
      c.avvisi.push_back(std::move(a));
    }
  }
}

}  // namespace

fallimento esegui_compilazione(compilazione_autore& c, int32_t genera_linea) {
  c.memoria = archivio_dei_testi(c.m, c.linea.byte, c.treno.byte);
  c.m.traccia = &c.traccia;
  try {
    c.esito = compila_percorso(c.m, c.memoria, genera_linea);
  } catch (const errore_esecuzione& e) {
    c.m.traccia = nullptr;
    return e.what();
  }
  c.m.traccia = nullptr;
  c.errore = messaggio_dell_errore(c.m, c.traccia, c.esito, c.linea, c.treno);
  std::vector<bool> spiegati;
  std::vector<messaggio_avviso> danni = avvisi_dei_danni(c.m, c.traccia, c.linea, c.treno, spiegati);
  c.avvisi = avvisi_della_compilazione(c.traccia, c.linea, c.treno, spiegati);
  c.avvisi.insert(c.avvisi.end(), std::make_move_iterator(danni.begin()), std::make_move_iterator(danni.end()));
  if (c.errore.codice != 0) {
    errori_dopo_la_prima dopo = errori_successivi(c.m, c.traccia, c.linea, c.treno, genera_linea);
    c.errori_dopo = std::move(dopo.errori);
    if (dopo.oltre) avvisi_oltre_il_primo_errore(c, dopo);
  }
  // The running of the train, on the defaults of the train text's coaches
  // and braked mass, with what the data file states over them.
  c.dati.vetture = c.m.punti[punto_treno].posizione;
  c.dati.p = prestazioni_regionali(c.dati.vetture, c.m.punti[punto_treno].inizio);
  // A file that states no figure (the starters' own) leaves the defaults.
  int dichiarate = 0;
  if (!c.percorso_dati.empty()) leggi_prestazioni(c.testo_dati, c.dati.p, &dichiarate);
  c.dati.da_file = dichiarate > 0;
  c.dati.percorso = c.percorso_dati;
  if (!c.con_marcia) return {};
  std::vector<messaggio_avviso> marcia = avvisi_della_marcia(c.m, c.traccia, c.linea, c.treno, c.dati);
  c.avvisi.insert(c.avvisi.end(), std::make_move_iterator(marcia.begin()), std::make_move_iterator(marcia.end()));
  return {};
}

bool file_da_scrivere(const compilazione_autore& c) { return c.esito.errore == 0; }

fallimento sostituisci_file_compilazione(const compilazione_autore& c, const archivio_disco& disco,
                                         std::vector<std::string>& scritti,
                                         const std::vector<file_insieme>& in_piu) {
  scritti.clear();
  if (!file_da_scrivere(c)) return {};
  std::vector<std::string> nomi;
  std::vector<file_insieme> insieme;
  try {
    for (file_binario& f : file_binari(c.m)) {
      nomi.push_back(f.nome);
      insieme.push_back({std::move(f.nome), std::move(f.produci)});
    }
    for (const file_insieme& f : in_piu) {
      nomi.push_back(f.nome);
      insieme.push_back(f);
    }
    if (fallimento f = sostituisci_insieme(disco, insieme, -1, {}, c.lingua_messaggi)) return f;
  } catch (const errore_esecuzione& e) {
    return e.what();
  }
  scritti = std::move(nomi);
  return {};
}

bool con_errore(const compilazione_autore& c) {
  return c.m.numero_errore != 0 || c.esito.errore != 0 || errori_dell_autore(c) > 0;
}

size_t errori_dell_autore(const compilazione_autore& c) {
  return static_cast<size_t>(std::count_if(c.avvisi.begin(), c.avvisi.end(), errore_dell_autore));
}

size_t numero_errori(const compilazione_autore& c) {
  return (c.errore.codice != 0 ? 1 : 0) + c.errori_dopo.size() + errori_dell_autore(c);
}

std::optional<std::string> nota_codifica(const lettura_testo& l) {
  if (l.codifica == codifica_letta::windows_1252) return std::nullopt;
  return "read as " + nome_leggibile(l.codifica) + (l.con_marca ? " (it has a byte-order mark)" : "") +
         " and converted to Windows-1252, the encoding the simulator reads";
}

void stampa_diagnostiche(const compilazione_autore& c, std::ostream& err) {
  if (auto n = nota_codifica(c.letta_linea)) err << c.linea.percorso << ": note: " << *n << "\n";
  if (auto n = nota_codifica(c.letta_treno)) err << c.treno.percorso << ": note: " << *n << "\n";
  std::vector<std::pair<std::tuple<int, int32_t, int32_t>, std::string>> voci;
  const lingua l = c.lingua_messaggi;
  for (const messaggio_avviso& a : c.avvisi) voci.push_back({ordine(a.luogo, c), testo_avviso_autore(a, l)});
  if (c.errore.codice != 0) voci.push_back({ordine(c.errore.luogo, c), testo_errore_autore(c.errore, l)});
  for (const messaggio_errore& e : c.errori_dopo) voci.push_back({ordine(e.luogo, c), testo_errore_autore(e, l)});
  std::stable_sort(voci.begin(), voci.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& v : voci) err << v.second;
}

std::string risultato_json(const compilazione_autore& c, bool con_file, const std::vector<std::string>& scritti,
                           lingua l) {
  return testo_json(valore_risultato(c, con_file, scritti, l)) + "\n";
}

json valore_risultato(const compilazione_autore& c, bool con_file, const std::vector<std::string>& scritti,
                      lingua l) {
  const modello& m = c.m;
  json j;
  j["numero_errore"] = m.numero_errore;
  j["posizione_errore"] = m.posizione_errore;
  j["errore"] = c.esito.errore == 0 ? json(nullptr) : json(std::to_string(c.esito.errore));
  metti_luogo(j, c.errore.luogo);
  j["message"] = c.errore.codice != 0 ? json(riassunto_errore(c.errore, l)) : json(nullptr);
  j["notes"] = json_note(c.errore.note, l);
  // The errors after the first, in the same form.
  j["errors"] = json::array();
  // What the author wrote and the compile loses, counted as errors by the
  // tool: with the code of their kind, and no number of the builder.
  for (const messaggio_avviso& a : c.avvisi) {
    if (!errore_dell_autore(a)) continue;
    json v = json_avviso(a, l);
    v["numero_errore"] = nullptr;
    v["posizione_errore"] = nullptr;
    j["errors"].push_back(std::move(v));
  }
  for (const messaggio_errore& e : c.errori_dopo) {
    json v;
    v["numero_errore"] = e.codice;
    v["posizione_errore"] = e.con_posizione ? json(e.posizione) : json(nullptr);
    metti_luogo(v, e.luogo);
    v["message"] = riassunto_errore(e, l);
    v["notes"] = json_note(e.note, l);
    j["errors"].push_back(std::move(v));
  }
  if (con_file) {
    j["files"] = json::array();
    for (const std::string& f : scritti) j["files"].push_back(cp1252_a_utf8(f));
    j["kept"] = scritti.empty();
  }
  j["warnings"] = json::array();
  for (const messaggio_avviso& a : c.avvisi) {
    if (!errore_dell_autore(a)) j["warnings"].push_back(json_avviso(a, l));
  }
  j["encodings"] = json::array({json_codifica(c.linea, c.letta_linea), json_codifica(c.treno, c.letta_treno)});
  return j;
}
