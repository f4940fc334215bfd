#ifndef SCENARIO_FORMAT_CODIFICHE_H
#define SCENARIO_FORMAT_CODIFICHE_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/modello.h"

// How each value of the texts is stored in the compiled files, and how the
// stored form reads back in the author's units: an encode and a decode side
// by side for every stored value. The compile writes through the encoders
// (one that fails throws errore_esecuzione, as the compile does); the tool
// reads through the decoders.

// --- Profiles along the cells ---------------------------------------------

// A speed limit (km/h) is a fifth of itself, rounded half to even, in a byte;
// outside -2 to 1277 it fails.
uint8_t codifica_velocita(int32_t kmh);
inline int32_t decodifica_velocita(uint8_t b) { return b * 5; }

// A gradient (per mille) is stored plus 100, its low 8 bits.
uint8_t codifica_pendenza(int32_t pendenza);
inline int32_t decodifica_pendenza(uint8_t b) { return b - 100; }

// An adhesion is stored as its low 8 bits.
uint8_t codifica_aderenza(int32_t aderenza);
inline int32_t decodifica_aderenza(uint8_t b) { return b; }

// A value of an object kept in a 16-bit field: its low 16 bits.
int16_t codifica_16(int32_t v);
inline int32_t decodifica_16(int16_t v) { return v; }

// --- Signals ----------------------------------------------------------------

// One of a signal's three pairs: the left value in the tens, the right one in
// the units. Read back as two decimal digits; a negative pair reads as none.
int16_t codifica_coppia(int32_t sinistra, int32_t destra);
struct coppia_segnale {
  int32_t sinistra = 0, destra = 0;
  bool leggibile = true;
};
coppia_segnale decodifica_coppia(int16_t v);

// valore_4 of a signal: rapp x 10 + sx x 3 + dx. Read back as rapp from the
// tens and up, and the units split into sx (thirds) and dx (the rest); the
// simulator reads a negative value as none (not `leggibile`), and the figures
// are then those the same arithmetic gives, for showing.
int16_t codifica_lati(int32_t rapp, int32_t lati);
struct lati_segnale {
  int32_t rapp = 0, sx = 0, dx = 0;
  bool leggibile = true;
};
lati_segnale decodifica_lati(int16_t v);
// sx x 3 + dx: the sides in one number (`lati` above), also the base of
// the warning codes.
int32_t lati_in_uno(int32_t sx, int32_t dx);
// The b-th warning code before a signal (b = 1 nearest): sides x 10 + b, low 8 bits.
uint8_t codice_avviso(int32_t lati, int32_t b);
// The other way: the sides, modulo 128, whose b-th warning code is `codice`;
// none when no sides give it (10 x sides is even, so codice - b must be).
std::optional<int32_t> lati_del_codice(uint8_t codice, int32_t b);

// The hold time: 1 to 100 is lengthened to 101 (0 is no hold); only a signal
// of kind sx 2 keeps it, as its low 8 bits.
int32_t tempo_allungato(int32_t tempo);
uint8_t codifica_tempo(int32_t sx, int32_t tempo);
inline int32_t decodifica_tempo(uint8_t b) { return b; }

// --- Maximum-speed indicator boards ---------------------------------------

// One of a board's three figures: CInt(side s x 20 + side d / 5), so 100 x
// (s / 5) + d / 5 for multiples of 5 below 500. Read back as s from the
// hundreds and d from the last two digits, times 5; a negative value reads
// as none (the figures are still the arithmetic's). Fails outside 16 bits.
int16_t codifica_figura(int32_t lato_s, int32_t lato_d);
struct figura_indicatore {
  int32_t lato_s = 0, lato_d = 0;
  bool leggibile = true;
};
figura_indicatore decodifica_figura(int16_t v);

// The stripes: side s x 10 + side d on their low 16 bits, kept to 16 bits;
// read back as the tens and the units (none, for a negative value).
int16_t codifica_strisce(int32_t strisce_s, int32_t strisce_d);
struct strisce_indicatore {
  int32_t strisce_s = 0, strisce_d = 0;
  bool leggibile = true;
};
strisce_indicatore decodifica_strisce(int16_t v);

// --- Stations ---------------------------------------------------------------

// The option bytes the compile clears: the fourth (5th value) on a station
// shorter than 600 m, the third (6th value) on kinds 5 to 8; both on the
// first station.
bool azzera_opzione_4(int32_t numero_stazione, int32_t lunghezza);
bool azzera_opzione_3(int32_t numero_stazione, int32_t tipo);

// A scheduled time of hours, minutes and seconds is one count of seconds.
int32_t codifica_orario(int32_t ore, int32_t minuti, int32_t secondi);

// A station of a kind below 25, but 5 and 6, marks its approach: the code
// 80 + k (the warning code of sides 8) in cell CLng(fine / 50 - k - 1), for
// k = 1 to 4 where that is above 1, in that order.
struct segno_avvicinamento {
  int32_t cella = 0;
  uint8_t codice = 0;
};
inline bool stazione_con_segni(int32_t tipo) { return tipo < 25 && tipo != 5 && tipo != 6; }
// A station of a kind below 25 has a stop cell, CLng(fine / 50 - 1) (cella_fine).
inline bool stazione_con_fermata(int32_t tipo) { return tipo < 25; }
std::vector<segno_avvicinamento> segni_avvicinamento(int32_t fine);

// --- Slowdowns ---------------------------------------------------------------

// A slowdown beyond the first 1500 m has an advance warning 1200 m before it,
// and the boards its f_ta asks for; one within them has neither.
inline bool rallentamento_con_avviso(int32_t x) { return x > 1500; }
constexpr int32_t distanza_avviso_rallentamento = 1200;

// --- Mountains and "abbattimento" ----------------------------------------

// A mountain kind above 10 is lit and stored less 10; a stretch that follows
// the one before it within 150 m is of kind 3 whatever it says. The cells
// hold its low 8 bits; read back with 10 added again when lit.
struct tipo_montagna {
  int32_t tipo = 0;
  bool illuminata = false;
};
tipo_montagna codifica_montagna(int32_t tipo, bool vicina_alla_precedente);
inline int32_t decodifica_montagna(uint8_t b, bool illuminata) { return b + (illuminata ? 10 : 0); }
// The other way: a kind a text may give for the stored byte b, lit or not
// (a lit 0 is 266, whose low 8 bits after the 10 are 0; an unlit byte above
// 10 is the negative kind with the same low 8 bits).
int32_t montagna_scritta(uint8_t b, bool illuminata);

// An "abbattimento" value above 0 is kept as its low 16 bits in an object of
// kind 12; any other gives an object of kind 13, without a value (read as 0).
inline bool abbattimento_con_valore(int32_t w) { return w > 0; }
// The other way: a value a text may give for a marker's stored 16 bits
// (itself above 0; one of 0 or below comes from that value plus 65536).
int32_t abbattimento_scritto(int16_t v);

// --- The kilometre progressive ----------------------------------------------

// A progressive whose direction flag is 1 has its figure raised by 100.
int32_t codifica_progressiva(int32_t cifra, int32_t bandiera);
inline int64_t decodifica_progressiva(int32_t v, int32_t bandiera) { return bandiera == 1 ? int64_t{v} - 100 : v; }

// The kilometre post of line position p, in metres: the figure of the
// progressive in force there (the one of largest position not past p) less
// the metres run since it, the figure counting down along the line. None
// where the line gives no progressive, or p lies before every one.
std::optional<int64_t> metri_progressive(const modello& m, int64_t p);
// The same from a point table alone (a compiled .sim keeps the progressives).
std::optional<int64_t> metri_progressive(const std::array<punto, numero_punti>& punti, int64_t p);

// --- Positions and cells -----------------------------------------------------

// An object (signal, slowdown, indicator board, sign): cell CLng(p / 50 + 1);
// the cell k stands for the metre (k - 1) x 50.
int32_t cella_oggetto(int32_t p);
inline int64_t posizione_oggetto(int64_t k) { return (k - 1) * 50; }

// A profile record (speed, adhesion, gradient), an "abbattimento" item and a
// mountain's first cell: cell CLng(p / 50); the cell k stands for k x 50.
int32_t cella_tratto(int32_t p);
inline int64_t posizione_tratto(int64_t k) { return k * 50; }

// A station's stop cell and a mountain's last cell: CLng(fine / 50 - 1); the
// cell k stands for an end at (k + 1) x 50.
int32_t cella_fine(int32_t fine);
inline int64_t posizione_fine(int64_t k) { return (k + 1) * 50; }

// Every position that one of these rules puts into cell k, from `da` to `a`:
// the 50 m about the metre the cell stands for, a half metre at either end
// going to the even cell (CLng rounds halves to even). `spostamento` is the
// rule's 1 (objects), 0 (profile records) or -1 (stop cells).
struct metri_cella {
  int64_t da = 0, a = 0;
};
metri_cella metri_della_cella(int64_t k, int32_t spostamento);

// The rules by their `spostamento`, and the rule of each cell kind: the stop
// cell's for a stop, the profile records' for an "abbattimento" item, the
// objects' for the rest; none for mountain fill or an empty cell, which no
// position of a text puts there by itself.
constexpr int32_t regola_oggetto = 1, regola_tratto = 0, regola_fine = -1;
std::optional<int32_t> regola_del_tipo(uint8_t tipo);

// The cell rule `regola` puts position p in, for any p: CLng(p / 50 + regola).
int64_t cella_della_regola(int64_t p, int32_t regola);

// --- Naming a place -------------------------------------------------------------

// A place along the line is named one way in every output: the position the
// text gives, the cell its rule puts it in and every position that rule puts
// in that cell; where only the cell is known, the cell and those positions;
// where a number stands for the cell (its reported metre, k x 50, as listings
// and the compile's errors give it), that number said as such:
//   at 7000 m (cell 141, which takes 6976 to 7024 m)
//   cell 321, which takes 15976 to 16024 m
//   cell 321, reported as 16050 m, takes 15976 to 16024 m of the text
// Under a stop cell's rule the positions are those of an end ("an end at").
// A position given beside a cell its rule does not put it in (a station's,
// beside its stop cell) is said apart: "at 25900 m; cell 522, which ...".
struct luogo {
  int64_t cella = 0;
  std::optional<int32_t> regola;   // none: say the cell alone
  std::optional<int64_t> scritto;  // the position the text gives
  bool riportato = false;          // say the cell's reported metre
};
luogo luogo_scritto(int64_t p, int32_t regola);
luogo luogo_della_cella(int64_t k, std::optional<int32_t> regola, bool riportato = false);
// Its words are the tool's (nome_del_luogo, scenario/base/parole_autore.h).

// --- The plan of the line -----------------------------------------------------

// The turn per metre of a curve of class 1 to 6 (a radius of about 1 / it).
double curvatura_della_classe(int classe);
constexpr int classi_curva = 6;

// A curve's keyword gives its class, the smallest of the digits 1 to 6 it
// holds (0 for none), and its side: s when it holds an "s" in either case.
int classe_della_curva(std::string_view chiave);
bool curva_lato_s(std::string_view chiave);

#endif
