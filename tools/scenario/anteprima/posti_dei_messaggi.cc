#include "scenario/anteprima/posti_dei_messaggi.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <vector>

#include "formato/schema.h"

namespace {

// The record of text `t` at (riga, colonna): the last one begun there or
// before; with column 0, the first one begun on that line, else the last
// before it. The records are in the order read, the line text's first.
int32_t record_al_luogo(const diagnostica& d, testo_sorgente t, int32_t riga, int32_t colonna) {
  const auto& v = d.record;
  const auto primo_treno = std::partition_point(
      v.begin(), v.end(), [](const record_letto& r) { return r.chiave.luogo.testo != testo_treno; });
  const auto inizio = t == testo_linea ? v.begin() : primo_treno;
  const auto fine = t == testo_linea ? primo_treno : v.end();
  const auto prima = [&](const record_letto& r) {
    const luogo_sorgente& l = r.chiave.luogo;
    return colonna > 0 ? std::tie(l.riga, l.colonna) <= std::tie(riga, colonna) : l.riga < riga;
  };
  auto dopo = std::partition_point(inizio, fine, prima);
  if (colonna <= 0 && dopo != fine && dopo->chiave.luogo.riga == riga) ++dopo;
  if (dopo == inizio) return nessuno;
  return static_cast<int32_t>(std::prev(dopo) - v.begin());
}

std::optional<int64_t> posto_del_record(const record_letto& r) {
  for (size_t g = 0; g < r.generi.size() && g < r.inizi.size(); ++g) {
    const record_schema* s = schema_del_genere(r.generi[g]);
    if (!s) continue;
    for (size_t k = 0; k < s->valori.size(); ++k) {
      if (!posto_sulla_linea(s->valori[k])) continue;
      const size_t v = static_cast<size_t>(r.inizi[g]) + k;
      if (r.inizi[g] >= 0 && v < r.valori.size() && r.valori[v].numerico) return r.valori[v].numero;
      break;
    }
  }
  return std::nullopt;
}

json posizione_json(const compilazione_autore& c, const json& messaggio) {
  const auto file = messaggio.find("file");
  const auto riga = messaggio.find("line");
  if (file == messaggio.end() || riga == messaggio.end() || !file->is_string() || !riga->is_number_integer()) {
    return nullptr;
  }
  const auto colonna = messaggio.find("column");
  const int32_t c0 = colonna != messaggio.end() && colonna->is_number_integer() ? colonna->get<int32_t>() : 0;
  const std::optional<int64_t> m = posizione_del_record(c, file->get<std::string>(), riga->get<int32_t>(), c0);
  return m ? json(*m) : json(nullptr);
}

}  // namespace

std::optional<int64_t> posizione_del_record(const compilazione_autore& c, std::string_view file, int32_t riga,
                                            int32_t colonna) {
  const testo_sorgente t = file == c.linea.percorso ? testo_linea : file == c.treno.percorso ? testo_treno
                                                                                             : nessun_testo;
  if (t == nessun_testo || riga <= 0) return std::nullopt;
  const int32_t r = record_al_luogo(c.traccia, t, riga, colonna);
  if (r == nessuno) return std::nullopt;
  // A record on another line is not the message's: a compile stopped by an
  // error read nothing past it, and the errors found after it are at records
  // its trace does not hold.
  const record_letto& x = c.traccia.record[static_cast<size_t>(r)];
  const bool sulla_riga = x.chiave.luogo.riga == riga ||
                          std::any_of(x.valori.begin(), x.valori.end(),
                                      [&](const campo_letto& v) { return v.luogo.riga == riga; });
  if (!sulla_riga) return std::nullopt;
  return posto_del_record(x);
}

void metti_posizioni_dei_record(json& diagnostiche, const compilazione_autore& c) {
  diagnostiche["record_position"] = diagnostiche.value("message", json()).is_null() ? json(nullptr)
                                                                                    : posizione_json(c, diagnostiche);
  for (const char* lista : {"errors", "warnings"}) {
    const auto l = diagnostiche.find(lista);
    if (l == diagnostiche.end() || !l->is_array()) continue;
    for (json& m : *l) m["record_position"] = posizione_json(c, m);
  }
}
