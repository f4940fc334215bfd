#include "scenario/compilazione/errori_successivi.h"

#include <algorithm>

#include "core/memorizza_percorso.h"
#include "model/errore_esecuzione.h"
#include "text/archivio.h"
#include "text/lettore_campi.h"

namespace {

// Shows the texts as written: the source line of a place comes from the
// first compile's lines, not from the copy with records set aside.
void righe_scritte(luogo_messaggio& l, const diagnostica& prima, const testo_autore& linea,
                   const testo_autore& treno) {
  if (l.riga <= 0) return;
  const std::vector<std::string>* righe = l.file == linea.percorso   ? &prima.righe_linea
                                          : l.file == treno.percorso ? &prima.righe_treno
                                                                     : nullptr;
  if (righe && static_cast<size_t>(l.riga) <= righe->size()) l.sorgente = (*righe)[static_cast<size_t>(l.riga - 1)];
}

// An error of a text's whole shape (its length, its general section, the
// files): setting a record aside does not mend it, and one found after
// setting records aside is their consequence, not the author's mistake.
bool della_forma(int32_t codice) {
  switch (codice) {
    case 1: case 26: case 101: case 102: case 1250: case 1251: return true;
    default: return false;
  }
}

// An error of a count over the whole text (the point table, the signs, the
// mountains): each record set aside meets the same count again, so it is
// told once and the search ends there.
bool di_conteggio(int32_t codice) { return codice == 10 || codice == 27 || codice == 28; }

bool stesso_errore(const messaggio_errore& a, const messaggio_errore& b) {
  return a.codice == b.codice && a.luogo.file == b.luogo.file && a.luogo.riga == b.luogo.riga &&
         a.luogo.colonna == b.luogo.colonna;
}

}  // namespace

std::string senza_record(const std::string& byte, const record_letto& r) {
  const luogo_sorgente& da = r.chiave.luogo;
  if (da.riga <= 0) return byte;
  const campo_letto& ultimo = r.valori.empty() ? r.chiave : r.valori.back();
  if (ultimo.luogo.riga <= 0 || ultimo.luogo.testo != da.testo) return byte;
  const size_t inizio = offset_del_luogo(byte, {da.riga, da.colonna});
  // To the end of the last value's line: a record that failed part way read
  // only some of its values, and the rest of its line is its own too.
  size_t fine =
      std::min(byte.size(), offset_del_luogo(byte, {ultimo.luogo.riga, ultimo.luogo.colonna}) + ultimo.testo.size());
  while (fine < byte.size() && byte[fine] != '\r' && byte[fine] != '\n') ++fine;
  std::string out = byte;
  for (size_t i = inizio; i < fine; ++i) {
    if (out[i] != '\r' && out[i] != '\n') out[i] = ' ';
  }
  return out;
}

fine_della_lettura fine_lettura(const diagnostica& d) {
  fine_della_lettura f;
  for (const record_letto& r : d.record) {
    const auto t = static_cast<size_t>(r.chiave.luogo.testo);
    if (t < 3 && r.chiave.luogo.riga > 0) f.ultimo[t] = r.chiave.luogo;
  }
  return f;
}

bool oltre_la_lettura(const fine_della_lettura& f, const luogo_sorgente& a) {
  const auto t = static_cast<size_t>(a.testo);
  if (t >= 3 || !f.ultimo[t]) return true;
  const luogo_sorgente& u = *f.ultimo[t];
  return a.riga > u.riga || (a.riga == u.riga && a.colonna > u.colonna);
}

errori_dopo_la_prima errori_successivi(const modello& primo, const diagnostica& traccia, const testo_autore& linea,
                                       const testo_autore& treno, int32_t genera_linea, int massimo) {
  errori_dopo_la_prima esito_ricerca;
  std::vector<messaggio_errore>& trovati = esito_ricerca.errori;
  testo_autore l = linea, t = treno;
  // The trace whose error is set aside next: the first compile's, then
  // that of the last compile kept.
  const diagnostica* ultima = &traccia;
  if (della_forma(primo.numero_errore) || di_conteggio(primo.numero_errore)) return esito_ricerca;
  // A compile that read on is kept, its model and trace, and the next error
  // is looked for from it.
  auto tieni = [&](modello& m, diagnostica& nuova) {
    esito_ricerca.oltre = true;
    esito_ricerca.m = std::move(m);
    esito_ricerca.traccia = std::move(nuova);
    ultima = &esito_ricerca.traccia;
  };
  for (int n = 1; n < massimo; ++n) {
    // The record of the error just found is set aside.
    const int32_t r = ultima->errore.campo.record;
    if (r < 0 || static_cast<size_t>(r) >= ultima->record.size()) break;
    const record_letto& x = ultima->record[static_cast<size_t>(r)];
    if (x.chiave.luogo.testo != testo_linea && x.chiave.luogo.testo != testo_treno) break;
    testo_autore& dove = x.chiave.luogo.testo == testo_linea ? l : t;
    std::string senza = senza_record(dove.byte, x);
    if (senza == dove.byte) break;
    dove.byte = std::move(senza);

    modello m;
    m.nome_scenario = primo.nome_scenario;
    m.codice_treno = primo.codice_treno;
    archivio_memoria memoria = archivio_dei_testi(m, l.byte, t.byte);
    diagnostica nuova;
    m.traccia = &nuova;
    esito_compilazione esito;
    try {
      esito = compila_percorso(m, memoria, genera_linea);
    } catch (const errore_esecuzione&) {
      break;
    }
    m.traccia = nullptr;
    if (m.numero_errore == 0 && esito.errore == 0) {
      tieni(m, nuova);
      break;
    }
    messaggio_errore e = messaggio_dell_errore(m, nuova, esito, l, t);
    if (e.codice == 0 || della_forma(e.codice)) break;
    // Setting the record aside changed nothing the compile met.
    if (!trovati.empty() && stesso_errore(trovati.back(), e)) break;
    righe_scritte(e.luogo, traccia, linea, treno);
    for (nota_messaggio& k : e.note) righe_scritte(k.luogo, traccia, linea, treno);
    e.note.push_back(nota_con_modello({}, n == 1 ? nota_trovato_dopo_uno : nota_trovato_dopo_piu, {}));
    const bool fine = di_conteggio(e.codice);
    trovati.push_back(std::move(e));
    tieni(m, nuova);
    if (fine) break;
  }
  // The source lines of the trace kept are the texts as written, not the
  // copies with records set aside.
  if (esito_ricerca.oltre) {
    esito_ricerca.traccia.righe_linea = traccia.righe_linea.empty() ? righe_del_testo(linea.byte) : traccia.righe_linea;
    esito_ricerca.traccia.righe_treno = traccia.righe_treno.empty() ? righe_del_testo(treno.byte) : traccia.righe_treno;
  }
  return esito_ricerca;
}
