/*
 * Builds and checks the storage of the compiled model. It throws errore_esecuzione for an index
 * outside the cell grid or the point table, and for a text too long for a record. It sizes the
 * cell grid from the line length, then sizes the line plan from the extended length that step
 * derives. For that reason alloca_griglia must run before alloca_profilo.
 */
#include "model/modello.h"

#include <string>
#include <utility>

#include "model/conversioni.h"
#include "model/errore_esecuzione.h"

namespace {

[[noreturn]] void fuori_tabella(const char* tabella, int64_t k) {
  throw errore_esecuzione(std::string("index ") + std::to_string(k) + " outside " + tabella);
}

}  // namespace

void metti_testo(punto& p, std::string testo) {
  // The limit matches the file format, which writes a text's length in 16 bits.
  if (testo.size() > lunghezza_testo_massima) {
    throw errore_esecuzione("a text of " + std::to_string(testo.size()) +
                            " bytes; a record holds at most 32767");
  }
  p.testo = std::move(testo);
}

cella& cella_di(modello& m, int64_t k) {
  if (k < 0 || k >= static_cast<int64_t>(m.celle.size())) fuori_tabella("the cell grid", k);
  return m.celle[static_cast<size_t>(k)];
}

const cella& cella_di(const modello& m, int64_t k) {
  if (k < 0 || k >= static_cast<int64_t>(m.celle.size())) fuori_tabella("the cell grid", k);
  return m.celle[static_cast<size_t>(k)];
}

punto& punto_di(modello& m, int64_t k) {
  if (k < 0 || k >= numero_punti) fuori_tabella("the point table", k);
  return m.punti[static_cast<size_t>(k)];
}

void alloca_griglia(modello& m, int32_t lunghezza) {
  // The line is extended by 7000 m. For example, a 10000 m line gives 17000 m, which is 340 cells,
  // and a grid of 341 elements indexed 0..340.
  m.lunghezza_estesa = somma(lunghezza, 7000);
  m.numero_celle = CLng(m.lunghezza_estesa / 50.0);
  m.celle.assign(static_cast<size_t>(m.numero_celle) + 1, cella{});
}

void alloca_profilo(modello& m) {
  profilo_linea& p = m.profilo;
  p.limite = m.lunghezza_estesa;
  for (int c = 0; c < 2; ++c) {
    const auto n = static_cast<size_t>(p.limite) + 1;
    // Every element empty: the types say so; the values are left unset.
    p.tipi[c].assign(n, variante_vuota);
    // The series is replaced with an empty one first, so resize makes all n elements anew rather
    // than keeping values from an earlier plan.
    p.valori[c] = serie_coordinate();
    p.valori[c].resize(n);
  }
}

const char* nome_tipo_cella(uint8_t tipo) {
  switch (tipo) {
    case vuota: return "vuota";
    case segnale: return "segnale";
    case fine_rallentamento: return "fine_rallentamento";
    case inizio_rallentamento: return "inizio_rallentamento";
    case avviso_rallentamento: return "avviso_rallentamento";
    case tabella_rallentamento: return "tabella_rallentamento";
    case indicatore_v_max: return "indicatore_v_max";
    case fermata: return "fermata";
    case riempimento_montagna: return "riempimento_montagna";
    case abbattimento: return "abbattimento";
    case abbattimento_zero: return "abbattimento_zero";
    case cartello: return "cartello";
    // Codes 7 to 9 and any code above 14 have no name.
    default: return nullptr;
  }
}
