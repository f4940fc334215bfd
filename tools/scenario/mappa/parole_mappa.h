/*
 * Declares the English template of every word the map draws or puts in a tooltip, the name-value
 * pair that fills a template's braces, and the function that fills one in a language. parole_mappa
 * hands the English text itself to the translation lookup, so a caller must pass one of these
 * constants rather than text of its own. Changing a template's English means changing its
 * translation too. The list function gives the test every template, so a new template belongs
 * there as well.
 */
#ifndef SCENARIO_TOOLS_PAROLE_MAPPA_H
#define SCENARIO_TOOLS_PAROLE_MAPPA_H

// The words of the map in the author's language: each is English with its
// named values in braces, and its Italian is in po/it.po under the context
// "mappa". Record kinds, cell names and places keep the words the compiled
// files and inspect use.

#include <initializer_list>
#include <string>
#include <vector>

#include "scenario/compilazione/rapporto.h"
#include "scenario/lingua/lingua.h"

namespace parola_mappa {
// Each of the four group texts names n, from and to, and the caller must supply all three for the
// braces to be filled.
inline constexpr const char* gruppo_avvisi = "{n} slowdown warning points from {from} to {to}";
inline constexpr const char* gruppo_cartelli = "{n} sign boards from {from} to {to}";
inline constexpr const char* gruppo_indicatori = "{n} indicator boards from {from} to {to}";
inline constexpr const char* gruppo_segnali = "{n} signals from {from} to {to}";
inline constexpr const char* curva = "curve from {position} m ({km}), {length} m long";
inline constexpr const char* fine_linea_a = "end of line at {position} m";
inline constexpr const char* fine_linea = "end of line";
inline constexpr const char* piano_girato =
    "plan turned so that the line runs from left to right; the left of the direction of travel is up";
// The legend's entries from here on; legenda draws each only when the mark it names is on the map.
inline constexpr const char* legenda_stazione = "station";
inline constexpr const char* legenda_segnale = "signal";
inline constexpr const char* legenda_rallentamento = "slowdown and its warning point";
inline constexpr const char* legenda_cartello = "sign board";
inline constexpr const char* legenda_indicatori = "maximum-speed indicator boards";
// Used in place of legenda_rallentamento only when that entry is absent, so the two never appear
// together.
inline constexpr const char* legenda_rallentamento_grafico = "slowdown";
inline constexpr const char* legenda_gruppo = "markers that touch, drawn as one (its tooltip lists them)";
inline constexpr const char* legenda_curva = "start of a curve";
inline constexpr const char* legenda_cambio = "where a record changes the limit, gradient or adhesion";
inline constexpr const char* legenda_coda = "beyond the line's end, drawn narrow";
// The two notes of a drawing that has no plan: one for a profile that cannot be drawn, one for a
// missing file.
inline constexpr const char* profilo_illeggibile = "the line profile cannot be drawn: only the charts along the line";
inline constexpr const char* senza_profilo = "no line profile file: only the charts along the line";
// Holds non-ASCII bytes written as escapes, so the text must stay UTF-8 wherever it goes.
inline constexpr const char* nome_e_treno = "{scenario} \xE2\x80\x94 train {train}";
inline constexpr const char* riepilogo =
    "line {length} m, {cells} cells; {stations} stations, {signals} signals, {slowdowns} slowdowns, "
    "{signs} sign boards, {indicators} indicator boards";
inline constexpr const char* disegnata_da_a = "; drawn from {from} to {to}";
inline constexpr const char* errore_registrato = "this compile recorded an error: {error}";
// The singular and plural of one note; the caller picks by n, since a template cannot.
inline constexpr const char* etichetta_omessa =
    "{n} label left out for lack of room; --from KM --to KM draws a part of the line larger";
inline constexpr const char* etichette_omesse =
    "{n} labels left out for lack of room; --from KM --to KM draws a part of the line larger";
inline constexpr const char* con_errore = "{name} (compiled with an error)";
inline constexpr const char* senza_griglia = "it left no cell grid: there is nothing to draw";
// Filled by titolo_stazione from the point record with whole numbers for each of its five names.
inline constexpr const char* stazione =
    "station {number}, kind {kind}, at {position} m, extent {start} to {end} m";
// Appended to the station text only for a kind that stazione_con_fermata accepts.
inline constexpr const char* cella_di_fermata = "; stop cell: {place}";
inline constexpr const char* limite_velocita = "speed limit (km/h)";
inline constexpr const char* rallentamento = "slowdown {speed} km/h from {from} to {to}";
inline constexpr const char* pendenza = "gradient (per mille)";
inline constexpr const char* aderenza = "adhesion";
inline constexpr const char* km_lungo_la_linea = "km along the line";
inline constexpr const char* km_progressive = "km by the progressives";
inline constexpr const char* coda = "beyond the line's end: {from} to {to} ({length} m), drawn narrow";
inline constexpr const char* velocita_marcia = "speed of the earliest run (km/h)";
inline constexpr const char* frenata = "braking from {from} to {to} km/h at {position} m ({km}), {length} m";
inline constexpr const char* punto_marcia = "{position} m ({km}): {speed} km/h at {time}, under {ceiling} km/h";
inline constexpr const char* velocita = "speed";
inline constexpr const char* soffitto = "ceiling (limits, slowdowns, top speed, tail)";
inline constexpr const char* frenate = "braking starts ({n})";
inline constexpr const char* grafico_orario = "train graph: time of day along the line";
inline constexpr const char* fermata_prevista =
    "{station}: scheduled arrival {arrival}, departure {departure}; earliest {earliest}";
inline constexpr const char* transito_previsto = "{station}: scheduled passing {passing}; earliest {earliest}";
// Starts with a comma because it is appended to a stop or passing text, not shown alone.
inline constexpr const char* margine = ", margin {margin} s";
inline constexpr const char* marcia_piu_rapida = "earliest run";
inline constexpr const char* orario = "timetable (a station reached late in red)";
inline constexpr const char* marcia_non_disegnata = "the train's run is not drawn: {reason}";
inline constexpr const char* treno_assente = "the train does not run in this part";
inline constexpr const char* nessuna_compilazione = "no compile yet";
inline constexpr const char* testi_non_compilati = "the texts have not been compiled";
inline constexpr const char* errore_numero = "error {code}";
}  // namespace parola_mappa

// A value a map's words name.
struct valore_mappa {
  // Compared with each brace name as a string_view, so it must be non-null and null-terminated.
  const char* nome;
  // The text that replaces the name, already formatted by the caller.
  std::string valore;
};

// The words `modello` (one of parola_mappa's) in language `l`, with their values put in.
std::string parole_mappa(lingua l, const char* modello, std::initializer_list<valore_mappa> valori = {});

// Every word of the map, for the test that each has its Italian.
std::vector<testo_da_tradurre> testi_da_tradurre_della_mappa();

#endif
