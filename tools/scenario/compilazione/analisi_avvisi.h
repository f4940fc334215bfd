#ifndef SCENARIO_TOOLS_ANALISI_AVVISI_H
#define SCENARIO_TOOLS_ANALISI_AVVISI_H

// What the warnings of silent damage share: the compile's records and model,
// the texts' names, the warnings found so far, and how a warning is placed at
// a record's field.

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "formato/schema.h"
#include "model/diagnostica.h"
#include "model/modello.h"
#include "scenario/compilazione/rapporto.h"

// The values of each record kind, by their place among the record's values,
// as the schema of the records gives them.
namespace valore {
inline const int posizione = 0;
inline const int pendenza = indice_del_valore("pendenza", "pendenza");
inline const int sx = indice_del_valore("segnale", "sx"), tempo = indice_del_valore("segnale", "tempo");
inline const int sosta = indice_del_valore("stazione", "sosta"), ore = indice_del_valore("stazione", "ore"),
                 minuti = indice_del_valore("stazione", "minuti"), secondi = indice_del_valore("stazione", "secondi");
inline const int rallentamento_v = indice_del_valore("rallentamento", "v"),
                 rallentamento_l = indice_del_valore("rallentamento", "l");
}  // namespace valore

// What the warnings work from: the compile's trace and model, and the texts' names.
struct analisi_avvisi {
  const modello& m;
  const diagnostica& d;
  const testo_autore& linea;
  const testo_autore& treno;
  std::vector<messaggio_avviso> avvisi;
  // By record: a warning here tells why its keyword field is no record.
  std::vector<bool> spiegati = std::vector<bool>(d.record.size(), false);

  const record_letto& record(int32_t r) const { return d.record[static_cast<size_t>(r)]; }

  luogo_messaggio luogo(const luogo_sorgente& s) const { return luogo_del_messaggio(d, linea, treno, s); }

  // "FILE:LINE" of a record, for a message that names it.
  std::string dove(int32_t r) const {
    const luogo_messaggio l = luogo(record(r).chiave.luogo);
    return l.file + ":" + std::to_string(l.riga);
  }

  luogo_sorgente luogo_valore(int32_t r, int n) const {
    const record_letto& x = record(r);
    if (n < 0 || static_cast<size_t>(n) >= x.valori.size()) return x.chiave.luogo;
    return x.valori[static_cast<size_t>(n)].luogo;
  }

  // A warning at a field: the message opens with the field's text, quoted,
  // and goes on with the kind's words for `valori`.
  messaggio_avviso& avvisa(const genere_avviso& g, const luogo_sorgente& dove_, const std::string& campo,
                           argomenti valori, std::vector<nota_messaggio> note = {}) {
    messaggio_avviso a;
    a.genere = &g;
    a.luogo = luogo(dove_);
    a.campo = campo;
    a.valori = std::move(valori);
    a.note = std::move(note);
    avvisi.push_back(std::move(a));
    return avvisi.back();
  }

  // The same at the n-th value of record r.
  messaggio_avviso& avvisa_valore(const genere_avviso& g, int32_t r, int n, argomenti valori) {
    const record_letto& x = record(r);
    const std::string campo = n >= 0 && static_cast<size_t>(n) < x.valori.size() ? x.valori[static_cast<size_t>(n)].testo
                                                                                  : x.chiave.testo;
    return avvisa(g, luogo_valore(r, n), campo, std::move(valori));
  }

  // The n-th value of record r as a number, when it was read as one.
  std::optional<int64_t> numero(int32_t r, int n) const {
    const record_letto& x = record(r);
    if (n < 0 || static_cast<size_t>(n) >= x.valori.size()) return std::nullopt;
    const campo_letto& f = x.valori[static_cast<size_t>(n)];
    if (!f.numerico) return std::nullopt;
    return f.numero;
  }
};

// A record read as exactly one kind, that kind.
inline bool di_genere(const record_letto& r, const char* genere) {
  return r.generi.size() == 1 && std::strcmp(r.generi[0], genere) == 0;
}

// The warnings of the timetable and of positions past the line's end.
void avvisi_degli_orari(analisi_avvisi& a);

#endif
