#include "scenario/compilazione/avvisi_plausibili.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formato/codifiche.h"
#include "formato/schema.h"
#include "text/codifica.h"

namespace {

// Speeds above this are no train's, and look like a position in the
// speed's place; a position below `posizione_bassa` with a speed of
// `velocita_migliaia` or more looks like the two the wrong way round.
constexpr int64_t velocita_massima_plausibile = 400;
constexpr int64_t posizione_bassa = 100;
constexpr int64_t velocita_migliaia = 1000;

std::string n(int64_t v) { return std::to_string(v); }

// "1st", "2nd", "11th".
std::string ordinale(int64_t v) {
  const int64_t d = v % 10, c = v % 100;
  const char* s = c >= 11 && c <= 13 ? "th" : d == 1 ? "st" : d == 2 ? "nd" : d == 3 ? "rd" : "th";
  return n(v) + s;
}

// The place among record x's values of the first value of kind `genere`, or
// -1 when x was not read as that kind.
int inizio_del_genere(const record_letto& x, const char* genere) {
  for (size_t i = 0; i < x.generi.size() && i < x.inizi.size(); ++i) {
    if (std::string_view(x.generi[i]) == genere) return x.inizi[i];
  }
  return -1;
}

// The speed limit a record put into the cells: what was stored of it, else
// the number read.
std::optional<int64_t> limite_scritto(const analisi_avvisi& a, int32_t r, int i) {
  const record_letto& x = a.record(r);
  if (i < 0 || static_cast<size_t>(i) >= x.valori.size() || !x.valori[static_cast<size_t>(i)].numerico) {
    return std::nullopt;
  }
  const campo_letto& f = x.valori[static_cast<size_t>(i)];
  return f.memorizzato.presente ? f.memorizzato.valore : f.numero;
}

// A speed limit record of the train text, by where its cells begin.
struct record_limite {
  int32_t record;
  int inizio;     // its first value among the record's values
  int64_t cella;  // the first cell it fills
};

std::vector<record_limite> record_dei_limiti(const analisi_avvisi& a) {
  std::vector<record_limite> v;
  for (int32_t r = 0; r < static_cast<int32_t>(a.d.record.size()); ++r) {
    const int i = inizio_del_genere(a.record(r), "velocita");
    if (i < 0) continue;
    const auto p = a.numero(r, i + valore::posizione);
    if (p && limite_scritto(a, r, i + 1)) v.push_back({r, i, cella_tratto(static_cast<int32_t>(*p))});
  }
  return v;
}

// The record whose limit fills cell k: the last one read whose cells begin
// at k or before, when the limit it stored is the one the cell holds.
const record_limite* limite_della_cella(const analisi_avvisi& a, const std::vector<record_limite>& limiti,
                                        int64_t k, int64_t in_cella) {
  const record_limite* chi = nullptr;
  for (const record_limite& l : limiti) {
    if (l.cella <= k) chi = &l;
  }
  if (!chi || limite_scritto(a, chi->record, chi->inizio + 1) != in_cella) return nullptr;
  return chi;
}

// The speed limit the cells hold at cell k.
int64_t limite_in_cella(const modello& m, int64_t k) {
  return decodifica_velocita(m.celle[static_cast<size_t>(k)].velocita);
}

// --- A speed or a position that cannot be meant ----------------------------

// A speed limit or a slowdown: a speed above any train's, or a position of a
// few metres with a speed in the thousands. True when it warned.
bool velocita_implausibile(analisi_avvisi& a, int32_t r) {
  const record_letto& x = a.record(r);
  const char* genere = di_genere(x, "velocita") ? "velocita" : di_genere(x, "rallentamento") ? "rallentamento" : nullptr;
  if (!genere) return false;
  const auto p = a.numero(r, valore::posizione), v = a.numero(r, 1);
  if (!p || !v) return false;
  if (*p >= 0 && *p < posizione_bassa && *v >= velocita_migliaia) {
    a.avvisa_valore(avviso_valori_scambiati, r, valore::posizione,
                    {{"genere", genere}, {"posizione", x.valori[0].testo}, {"velocita", x.valori[1].testo}});
    return true;
  }
  // A speed limit too wide for its byte fails the compile, and its error says so.
  const bool fallito = a.m.numero_errore != 0 && a.d.errore.campo.record == r;
  if (*v > velocita_massima_plausibile && !fallito) {
    a.avvisa_valore(avviso_velocita_oltre_400, r, 1, {{"genere", genere}, {"velocita", n(*v)}});
    return true;
  }
  return false;
}

// --- Slowdowns and speed limits against the cells -------------------------

void rallentamento_non_sotto(analisi_avvisi& a, int32_t r, const std::vector<record_limite>& limiti) {
  if (!di_genere(a.record(r), "rallentamento")) return;
  const auto x = a.numero(r, valore::posizione), v = a.numero(r, valore::rallentamento_v);
  if (!x || !v) return;
  const int64_t k = cella_oggetto(static_cast<int32_t>(*x));
  if (k < 0 || static_cast<size_t>(k) >= a.m.celle.size()) return;
  const int64_t limite = limite_in_cella(a.m, k);
  // A limit of 0 has its own warning.
  if (limite == 0 || *v < limite) return;
  argomenti g = {{"velocita", n(*v)}, {"limite", n(limite)}, {"posizione", n(*x)}};
  if (const record_limite* chi = limite_della_cella(a, limiti, k, limite)) g.push_back({"dove", a.dove(chi->record)});
  a.avvisa_valore(avviso_rallentamento_non_sotto, r, valore::rallentamento_v, std::move(g));
}

// Every stretch of cells with a limit of 0 km/h between the first station
// and the last, once for the record that set it; a record whose values
// already look swapped gets no second warning here.
void limiti_zero(analisi_avvisi& a, const std::vector<record_limite>& limiti, const std::vector<bool>& implausibili) {
  int32_t prima_stazione = nessuno;
  int64_t da = 0, ultima = 0;
  for (int32_t r = 0; r < static_cast<int32_t>(a.d.record.size()); ++r) {
    const int i = inizio_del_genere(a.record(r), "stazione");
    const auto p = i < 0 ? std::nullopt : a.numero(r, i + valore::posizione);
    if (!p) continue;
    if (prima_stazione == nessuno) ultima = *p;
    if (prima_stazione == nessuno || *p < da) {
      prima_stazione = r;
      da = *p;
    }
    ultima = std::max(ultima, *p);
  }
  if (prima_stazione == nessuno || ultima <= da) return;
  // The train stops at the last station: its own cell need not be run.
  const int64_t fine =
      std::min<int64_t>(cella_tratto(static_cast<int32_t>(ultima)), static_cast<int64_t>(a.m.celle.size()));
  std::vector<int32_t> avvisati;
  for (int64_t k = std::max<int64_t>(cella_tratto(static_cast<int32_t>(da)), 0); k < fine; ++k) {
    if (limite_in_cella(a.m, k) != 0) continue;
    const int64_t inizio = k;
    while (k + 1 < fine && limite_in_cella(a.m, k + 1) == 0) ++k;
    argomenti g = {{"da", n(posizione_tratto(inizio))},
                   {"a", n(posizione_tratto(k + 1))},
                   {"prima_stazione", n(da)},
                   {"ultima_stazione", n(ultima)}};
    if (const record_limite* chi = limite_della_cella(a, limiti, inizio, 0)) {
      if (std::find(avvisati.begin(), avvisati.end(), chi->record) != avvisati.end() ||
          implausibili[static_cast<size_t>(chi->record)]) {
        continue;
      }
      avvisati.push_back(chi->record);
      g.push_back({"come", "record"});
      a.avvisa_valore(avviso_limite_zero, chi->record, chi->inizio + 1, std::move(g));
    } else if (!limiti.empty()) {
      // Before the first speed limit none is in force: the cells hold 0.
      const auto primo = std::min_element(limiti.begin(), limiti.end(), [](const record_limite& x, const record_limite& y) {
        return x.cella < y.cella;
      });
      if (primo->cella <= inizio || implausibili[static_cast<size_t>(primo->record)]) continue;
      g.push_back({"come", "prima"});
      a.avvisa_valore(avviso_limite_zero, primo->record, primo->inizio + valore::posizione, std::move(g));
    } else {
      g.push_back({"come", "nessuno"});
      a.avvisa_valore(avviso_limite_zero, prima_stazione, inizio_del_genere(a.record(prima_stazione), "stazione"),
                      std::move(g));
      return;
    }
  }
}

// --- A curve's side letter --------------------------------------------------

// A curve keyword without an "s" turns to side d whatever follows "curva":
// a letter there that is neither s nor d is no side.
void lato_curva_ignoto(analisi_avvisi& a, int32_t r) {
  const record_letto& x = a.record(r);
  if (!letto_come(x, "curva") || campo_di_sezione(x.chiave.testo)) return;
  const std::string chiave = minuscolo_cp1252(x.chiave.testo);
  // An "s" anywhere makes it side s; a misplaced one has its own warning.
  if (curva_lato_s(chiave)) return;
  const int classe = classe_della_curva(chiave);
  if (classe == 0) return;
  size_t i = chiave.find("curva") + 5;
  while (i < chiave.size() && (chiave[i] == ' ' || chiave[i] == '\t')) ++i;
  if (i < chiave.size() && chiave[i] == 'd') return;
  const std::string c(1, static_cast<char>('0' + classe));
  argomenti g = {{"classe", c}};
  const bool lettera = i < chiave.size() && chiave[i] >= 'a' && chiave[i] <= 'z';
  // The letter as written, in its own case.
  if (lettera) g.push_back({"lettera", std::string(1, x.chiave.testo[i])});
  // The side the compile took first.
  a.avvisa(avviso_lato_curva_ignoto, x.chiave.luogo, x.chiave.testo, std::move(g)).sostituzioni = {"curvad" + c,
                                                                                                     "curvas" + c};
}

// --- A line's values against its record's ---------------------------------

bool stessa_riga(const luogo_sorgente& x, const luogo_sorgente& y) { return x.testo == y.testo && x.riga == y.riga; }

void numero_valori(analisi_avvisi& a, int32_t r, const std::vector<bool>& sconosciuti) {
  const record_letto& x = a.record(r);
  if (x.generi.size() != 1 || campo_di_sezione(x.chiave.testo) || x.chiave.luogo.riga <= 0) return;
  const record_schema* k = schema_del_genere(x.generi[0]);
  if (!k || k->valori.empty()) return;
  const size_t attesi = k->valori.size();
  argomenti g = {{"genere", k->genere}, {"attesi", n(static_cast<int64_t>(attesi))}};

  // Too few: a value was taken from a later line.
  for (size_t i = 0; i < x.valori.size() && i < attesi; ++i) {
    if (stessa_riga(x.valori[i].luogo, x.chiave.luogo) || x.valori[i].luogo.testo != x.chiave.luogo.testo) continue;
    g.push_back({"scritti", n(static_cast<int64_t>(i))});
    a.avvisa(avviso_numero_valori, x.chiave.luogo, x.chiave.testo, std::move(g),
             {nota_con_modello(a.luogo(x.valori[i].luogo), nota_valore_dalla_riga_dopo,
                               {{"ordinale", ordinale(static_cast<int64_t>(i) + 1)}})});
    return;
  }

  // Too many: fields after the last value on its line, read as keyword
  // fields that match no record. A text value runs to its end, and a
  // station's name cut at a comma is told elsewhere.
  if (x.valori.size() != attesi || k->valori.back().larghezza == larghezza_valore::testo) return;
  const luogo_sorgente& ultimo = x.valori.back().luogo;
  if (!stessa_riga(ultimo, x.chiave.luogo)) return;
  int32_t primo = nessuno;
  size_t in_piu = 0;
  for (int32_t s = r + 1; s < static_cast<int32_t>(a.d.record.size()); ++s) {
    const record_letto& y = a.record(s);
    if (!y.generi.empty() || !y.valori.empty() || !stessa_riga(y.chiave.luogo, ultimo)) break;
    if (!sconosciuti[static_cast<size_t>(s)]) continue;
    // A field another warning already explains is left to it.
    if (a.spiegati[static_cast<size_t>(s)]) return;
    if (primo == nessuno) primo = s;
    ++in_piu;
  }
  if (primo == nessuno) return;
  for (int32_t s = primo; s < static_cast<int32_t>(a.d.record.size()) && stessa_riga(a.record(s).chiave.luogo, ultimo);
       ++s) {
    a.spiegati[static_cast<size_t>(s)] = true;
  }
  g.push_back({"scritti", n(static_cast<int64_t>(attesi + in_piu))});
  const record_letto& y = a.record(primo);
  a.avvisa(avviso_numero_valori, y.chiave.luogo, y.chiave.testo, std::move(g));
}

}  // namespace

bool avviso_plausibilita(const messaggio_avviso& a) {
  for (const genere_avviso* g : {&avviso_rallentamento_non_sotto, &avviso_limite_zero, &avviso_velocita_oltre_400,
                                 &avviso_valori_scambiati, &avviso_lato_curva_ignoto, &avviso_numero_valori}) {
    if (a.genere == g) return true;
  }
  return false;
}

void avvisi_plausibili(analisi_avvisi& a) {
  // The fields the compile reported as matching no record.
  std::vector<bool> sconosciuti(a.d.record.size(), false);
  for (const int32_t r : a.d.avvisi) {
    if (r >= 0 && static_cast<size_t>(r) < sconosciuti.size()) sconosciuti[static_cast<size_t>(r)] = true;
  }
  // The cells hold every speed limit only when the compile went to its end.
  const bool celle_intere = a.m.numero_errore == 0 && a.m.griglia_presente();
  const std::vector<record_limite> limiti = record_dei_limiti(a);
  std::vector<bool> implausibili(a.d.record.size(), false);
  for (int32_t r = 0; r < static_cast<int32_t>(a.d.record.size()); ++r) {
    implausibili[static_cast<size_t>(r)] = velocita_implausibile(a, r);
    if (celle_intere && !implausibili[static_cast<size_t>(r)]) rallentamento_non_sotto(a, r, limiti);
    lato_curva_ignoto(a, r);
    numero_valori(a, r, sconosciuti);
  }
  if (celle_intere) limiti_zero(a, limiti, implausibili);
}
