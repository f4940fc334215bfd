// How long the running of the train takes (`scenario timing` without its
// printing): the line taken from a compile, the ceiling, the braking and
// traction curves and the times, metre by metre. Beside it, the compile of
// the same texts in memory, which the 1000 km run must take less than.

#include <benchmark/benchmark.h>

#include <string>

#include "ambiente_bench.h"
#include "core/memorizza_percorso.h"
#include "model/diagnostica.h"
#include "scenari_generati.h"
#include "scenario/marcia/orario_marcia.h"
#include "text/archivio.h"

namespace {

// The texts of state.range(0) km, 0 for the built-in scenario.
testi_scenario testi_di(int64_t chilometri) {
  return chilometri == 0 ? testi_incorporati() : testi_generati(static_cast<int32_t>(chilometri));
}

modello modello_di(int64_t chilometri) {
  if (chilometri != 0) return modello_generato();
  modello m;
  m.nome_scenario = "Morsalo_Torvia";
  m.codice_treno = "R20417";
  return m;
}

void BM_marcia(benchmark::State& state) {
  const testi_scenario testi = testi_di(state.range(0));
  archivio_memoria a;
  modello m = modello_di(state.range(0));
  deposita_testi(m, a, testi);
  diagnostica d;
  m.traccia = &d;
  memorizza_percorso(m, a, 0);
  m.traccia = nullptr;
  if (m.numero_errore != 0) fallisce("the texts did not compile cleanly");
  prestazioni_lette dati;
  dati.vetture = m.punti[punto_treno].posizione;
  dati.p = prestazioni_regionali(dati.vetture, m.punti[punto_treno].inizio);
  double metri = 0, secondi_tot = 0;
  for (auto _ : state) {
    const auto inizio = orologio::now();
    const auto l = linea_della_compilazione(m, d);
    orario_marcia o;
    if (!l) fallisce("no line to run on");
    if (auto perche = calcola_orario(*l, dati, o)) fallisce(*perche);
    benchmark::DoNotOptimize(o.totale);
    const double s = secondi(inizio, orologio::now());
    state.SetIterationTime(s);
    secondi_tot += s;
    metri += static_cast<double>(o.c.velocita.size());
  }
  state.counters["ns_per_metro"] = secondi_tot * 1e9 / metri;
}
BENCHMARK(BM_marcia)->Arg(0)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The compile of the same texts in memory, line profile included.
void BM_compilazione_in_memoria(benchmark::State& state) {
  const testi_scenario testi = testi_di(state.range(0));
  for (auto _ : state) {
    archivio_memoria a;
    modello m = modello_di(state.range(0));
    deposita_testi(m, a, testi);
    memorizza_percorso(m, a, 1);
    benchmark::DoNotOptimize(a.file);
  }
}
BENCHMARK(BM_compilazione_in_memoria)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
