#include "line/piazzamento_linea.h"

#include <algorithm>

#include "formato/codifiche.h"
#include "model/conversioni.h"

void memo_montagna(modello& m, int32_t& inizio, int32_t& fine, int32_t& tipo) {
  // The tables hold stretches 1 to 80.
  if (m.numero_montagne >= 80) {
    m.numero_errore = 28;
    return;
  }
  m.numero_montagne += 1;
  const int32_t k = m.numero_montagne;
  m.montagne_inizio[k] = inizio;
  m.montagne_fine[k] = fine;
  const tipo_montagna t =
      codifica_montagna(tipo, k > 1 && differenza(m.montagne_inizio[k], m.montagne_fine[k - 1]) <= 150);
  const bool illuminata = t.illuminata;
  tipo = t.tipo;

  const int32_t ultima = cella_fine(fine);
  const int32_t prima = cella_tratto(inizio);
  // Clipped to the grid; the count of the lit cells still starts at the
  // stretch's own first cell.
  const int64_t da = std::max<int64_t>(prima, 0);
  const int64_t a = std::min<int64_t>(ultima, m.numero_celle);
  for (int64_t i = da; i <= a; ++i) {
    cella& c = cella_di(m, i);
    c.montagna = bassi_8(tipo);
    const int64_t n = i - prima + 1;
    if (illuminata && n % 4 == 0 && c.tipo == vuota) {
      c.tipo = riempimento_montagna;
      annota_origine(m.traccia, i);
    }
  }
}

void memo_indicatori_v_max(modello& m, int32_t posizione, int32_t& vas, int32_t& vbs,
                           int32_t& vcs, int32_t& strisces, int32_t& vad, int32_t& vbd,
                           int32_t& vcd, int32_t& strisced) {
  const int32_t k = cella_oggetto(posizione);
  cella& c = cella_di(m, k);
  if (m.traccia) m.traccia->cella_rifiutata = k;
  if (!libera(c)) {
    m.numero_errore = 21;
    return;
  }
  // tipo first: a packed value that does not fit leaves the board's kind.
  c.tipo = indicatore_v_max;
  annota_origine(m.traccia, k);
  c.valore = codifica_figura(vas, vad);
  c.valore_2 = codifica_figura(vbs, vbd);
  c.valore_3 = codifica_figura(vcs, vcd);
  c.valore_4 = codifica_strisce(strisces, strisced);
}
