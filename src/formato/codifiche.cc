/*
 * Pairs an encoder with a decoder for each value the compiled files store, using whole-number
 * arithmetic and the conversion helpers of conversioni.h. Positions become 50 m cells by three
 * rules that differ only by an offset. cella_della_regola computes any of these rules for 64-bit
 * positions, and metri_della_cella gives back the metres a cell takes. metri_progressive turns a
 * position into a kilometre figure from the point table.
 */
#include "formato/codifiche.h"

#include "model/conversioni.h"

// 100 km/h stores 20; 12 km/h gives 2.4, stored as 2 and read back as 10.
uint8_t codifica_velocita(int32_t kmh) { return CByte(kmh / 5.0); }

uint8_t codifica_pendenza(int32_t pendenza) { return bassi_8(somma(pendenza, 100)); }

uint8_t codifica_aderenza(int32_t aderenza) { return bassi_8(aderenza); }

int16_t codifica_16(int32_t v) { return bassi_16(v); }

int16_t codifica_coppia(int32_t sinistra, int32_t destra) { return bassi_16(somma(prodotto(sinistra, 10), destra)); }

coppia_segnale decodifica_coppia(int16_t v) {
  if (v < 0) return {0, 0, false};
  return {v / 10 % 10, v % 10, true};
}

int32_t lati_in_uno(int32_t sx, int32_t dx) { return somma(prodotto(sx, 3), dx); }

int16_t codifica_lati(int32_t rapp, int32_t lati) { return bassi_16(somma(prodotto(rapp, 10), lati)); }

// Division truncates toward zero, so 25 reads as rapp 2, sx 1, dx 2, and -25 as rapp -2, sx -1, dx
// -2, unreadable.
lati_segnale decodifica_lati(int16_t v) { return {v / 10, v % 10 / 3, v % 10 % 3, v >= 0}; }

uint8_t codice_avviso(int32_t lati, int32_t b) { return bassi_8(somma(prodotto(lati, 10), b)); }

std::vector<segno_avvicinamento> segni_avvicinamento(int32_t fine) {
  std::vector<segno_avvicinamento> r;
  for (int k = 1; k <= 4; ++k) {
    // For fine 175, k 1 gives 1.5, above 1, so CLng puts code 81 in cell 2; each later k gives
    // less and adds nothing.
    const double y = fine / 50.0 - k - 1;
    if (y > 1) r.push_back({CLng(y), codice_avviso(8, k)});
  }
  return r;
}

std::optional<int32_t> lati_del_codice(uint8_t codice, int32_t b) {
  // Kept in 0 to 255 even when codice is below b. Codice 81 with b 1: d is 80, 40 x 77 = 3080, and
  // 3080 mod 128 = 8.
  const int32_t d = ((codice - b) % 256 + 256) % 256;
  if (d % 2 != 0) return std::nullopt;
  // 10 w = 2 d' (mod 256) gives 5 w = d' (mod 128); 77 is the inverse of 5.
  return d / 2 * 77 % 128;
}

int32_t tempo_allungato(int32_t tempo) { return tempo >= 1 && tempo <= 100 ? 101 : tempo; }

uint8_t codifica_tempo(int32_t sx, int32_t tempo) { return sx == 2 ? bassi_8(tempo_allungato(tempo)) : 0; }

int16_t codifica_figura(int32_t lato_s, int32_t lato_d) { return CInt(prodotto(lato_s, 20) + lato_d / 5.0); }

figura_indicatore decodifica_figura(int16_t v) { return {v / 100 * 5, v % 100 * 5, v >= 0}; }

int16_t codifica_strisce(int32_t strisce_s, int32_t strisce_d) {
  return bassi_16(bassi_16(strisce_s) * 10 + bassi_16(strisce_d));
}

strisce_indicatore decodifica_strisce(int16_t v) { return {v / 10, v % 10, v >= 0}; }

bool azzera_opzione_4(int32_t numero_stazione, int32_t lunghezza) { return lunghezza < 600 || numero_stazione == 1; }

bool azzera_opzione_3(int32_t numero_stazione, int32_t tipo) {
  return (tipo >= 5 && tipo <= 8) || numero_stazione == 1;
}

int32_t codifica_orario(int32_t ore, int32_t minuti, int32_t secondi) {
  // 12:43:30 gives (12 x 60 + 43) x 60 + 30 = 45810.
  return somma(prodotto(somma(prodotto(ore, 60), minuti), 60), secondi);
}

int32_t montagna_scritta(uint8_t b, bool illuminata) {
  if (illuminata) return b == 0 ? 266 : b + 10;
  return b <= 10 ? b : b - 256;
}

int32_t abbattimento_scritto(int16_t v) { return v > 0 ? v : v + 65536; }

tipo_montagna codifica_montagna(int32_t tipo, bool vicina_alla_precedente) {
  tipo_montagna t{tipo, false};
  if (tipo > 10) t = {tipo - 10, true};
  // The override sets only the kind and keeps the lit flag: a 13 near the previous stretch becomes
  // kind 3, lit.
  if (vicina_alla_precedente) t.tipo = 3;
  return t;
}

int32_t codifica_progressiva(int32_t cifra, int32_t bandiera) { return bandiera == 1 ? somma(cifra, 100) : cifra; }

int32_t cella_oggetto(int32_t p) { return CLng(p / 50.0 + 1); }

int32_t cella_tratto(int32_t p) { return CLng(p / 50.0); }

int32_t cella_fine(int32_t fine) { return CLng(fine / 50.0 - 1); }

metri_cella metri_della_cella(int64_t k, int32_t spostamento) {
  const int64_t centro = (k - spostamento) * 50;
  // For k 141 under the objects' rule the centre is 7000; an odd cell keeps 24 m each way, since
  // its half metres at 6975 and 7025 round to the even neighbours, giving 6976 to 7024.
  const int64_t mezzo = k % 2 == 0 ? 25 : 24;
  return {centro - mezzo, centro + mezzo};
}

std::optional<int32_t> regola_del_tipo(uint8_t tipo) {
  switch (tipo) {
    case vuota:
    case riempimento_montagna: return std::nullopt;
    case fermata: return regola_fine;
    case abbattimento:
    case abbattimento_zero: return regola_tratto;
    default: return regola_oggetto;
  }
}

int64_t cella_della_regola(int64_t p, int32_t regola) {
  // In whole numbers, so that no p overflows: q + r / 50 is p / 50, and a
  // half goes to the even cell.
  int64_t q = p / 50, r = p % 50;
  // Floor division: p -30 gives q 0, r -30, then q -1, r 20.
  if (r < 0) {
    q -= 1;
    r += 50;
  }
  const int64_t k = q + regola;
  // p 7025 under the objects' rule: q 140, r 25, k 141 is odd, so cell 142.
  return r > 25 || (r == 25 && k % 2 != 0) ? k + 1 : k;
}

luogo luogo_scritto(int64_t p, int32_t regola) { return {cella_della_regola(p, regola), regola, p, false}; }

luogo luogo_della_cella(int64_t k, std::optional<int32_t> regola, bool riportato) {
  return {k, regola, std::nullopt, riportato};
}

double curvatura_della_classe(int classe) {
  static const double curvature[classi_curva] = {0.0001, 0.0002, 0.0004, 0.001, 0.002, 0.003};
  return classe >= 1 && classe <= classi_curva ? curvature[classe - 1] : 0;
}

int classe_della_curva(std::string_view chiave) {
  for (int classe = 1; classe <= classi_curva; ++classe) {
    if (chiave.find(static_cast<char>('0' + classe)) != std::string_view::npos) return classe;
  }
  return 0;
}

bool curva_lato_s(std::string_view chiave) { return chiave.find_first_of("sS") != std::string_view::npos; }

std::optional<int64_t> metri_progressive(const modello& m, int64_t p) { return metri_progressive(m.punti, p); }

std::optional<int64_t> metri_progressive(const std::array<punto, numero_punti>& punti, int64_t p) {
  const punto* scelto = nullptr;
  for (int k : {progressiva_tre, progressiva_due, progressiva_uno}) {
    const punto& q = punti[static_cast<size_t>(k)];
    if (q.fine == 0 && q.inizio == 0) continue;
    // The strict comparison makes the first scanned of equal starts win, in the order three, two,
    // one.
    if (q.inizio <= p && (!scelto || q.inizio > scelto->inizio)) scelto = &q;
  }
  if (!scelto) return std::nullopt;
  // A point whose fine is 148900 and posizione 0, starting at 2000, gives 147900 at p 3000.
  return decodifica_progressiva(scelto->fine, scelto->posizione) - (p - scelto->inizio);
}
