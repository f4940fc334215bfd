#include "scenario/base/sostituzione_insieme.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <system_error>
#include <utility>

#include "scenario/base/percorsi.h"
#include "scenario/base/sistema_file.h"
#include "scenario/base/sostituzione_file.h"

namespace fs = std::filesystem;

namespace {

using namespace operazioni_file;

// The sentences of frasi_sostituzione, by what they say.
enum frase : size_t { in_uso, sola_lettura, non_scritto, nessuno_sostituito, non_rimessi, contenuto_precedente };

// Sentence `k` in language `l`, with the values it names.
std::string di(lingua l, frase k, std::initializer_list<std::pair<std::string_view, std::string>> valori = {}) {
  return componi(traduci(l, contesto_sostituzione, frasi_sostituzione[k]),
                 [&](std::string_view n) -> std::optional<std::string> {
                   for (const auto& [nome, v] : valori) {
                     if (nome == n) return v;
                   }
                   return std::nullopt;
                 });
}

// What the author reads when `p` cannot be written or replaced.
std::string spiega(const fs::path& p, const guasto& g, lingua l) {
  const std::string nome = testo_percorso(p);
  switch (g.tipo) {
    case causa::in_uso:
      return di(l, frase::in_uso, {{"file", nome}});
    case causa::sola_lettura:
      return di(l, frase::sola_lettura, {{"file", nome}});
    default:
      return di(l, frase::non_scritto, {{"file", nome}, {"perche", g.parole}});
  }
}

// One file of the set on its way in.
struct posto {
  fs::path finale, provvisorio, copia;
  bool c_era = false;     // an old file was there
  bool copiato = false;   // the old file has its copy
  bool sostituito = false;
};

}  // namespace

const char* const frasi_sostituzione[6] = {
    "{file} is in use by another program; close it and compile again.",
    "{file} is read-only; make it writable and compile again.",
    "cannot write {file}: {perche}.",
    " No file was replaced.",
    " The files already replaced could not all be put back: {file}.",
    " (its earlier content is in {copia})",
};

fallimento sostituisci_insieme(const archivio_disco& disco, const std::vector<file_insieme>& file,
                                int fallisci_sostituzione, const std::function<void(size_t)>& prima_di_sostituire,
                                lingua l) {
  const std::string nessuno = di(l, frase::nessuno_sostituito);
  std::vector<posto> posti;
  for (const file_insieme& f : file) {
    posto p;
    p.finale = disco.percorso(f.nome);
    p.provvisorio = p.finale;
    p.provvisorio += ".part";
    p.copia = p.finale;
    p.copia += ".old";
    posti.push_back(std::move(p));
  }
  auto sgombra = [&posti] {
    for (const posto& p : posti) {
      togli(p.provvisorio);
      if (p.copiato) togli(p.copia);
    }
  };

  // Every new file written in full, and every old one kept aside, before
  // any name changes.
  for (size_t i = 0; i < posti.size(); ++i) {
    guasto g;
    try {
      g = scrivi_file(posti[i].provvisorio, file[i].produci);
    } catch (...) {
      sgombra();
      throw;
    }
    if (g) {
      sgombra();
      return spiega(posti[i].finale, g, l) + nessuno;
    }
  }
  for (posto& p : posti) {
    p.c_era = esiste(p.finale);
    if (!p.c_era) continue;
    guasto g = protetto(p.finale);
    if (!g) g = copia(p.finale, p.copia);
    if (g) {
      sgombra();
      return spiega(p.finale, g, l) + nessuno;
    }
    p.copiato = true;
  }

  for (size_t i = 0; i < posti.size(); ++i) {
    if (prima_di_sostituire) prima_di_sostituire(i);
    guasto g = static_cast<int>(i) == fallisci_sostituzione ? altro("the replacement was made to fail")
                                                            : rinomina(posti[i].provvisorio, posti[i].finale);
    if (!g) {
      posti[i].sostituito = true;
      continue;
    }
    // Back to the earlier set: each file replaced gets its old content back.
    std::string non_ripristinati;
    for (size_t k = 0; k < i; ++k) {
      posto& p = posti[k];
      const bool ripristinato = p.c_era ? !rinomina(p.copia, p.finale) : (togli(p.finale), !esiste(p.finale));
      if (ripristinato) {
        p.copiato = false;
      } else {
        non_ripristinati += (non_ripristinati.empty() ? "" : ", ") + testo_percorso(p.finale) +
                            (p.c_era ? di(l, frase::contenuto_precedente, {{"copia", testo_percorso(p.copia)}}) : "");
      }
    }
    // Copies of files that could not be put back stay, so nothing is lost.
    for (posto& p : posti) {
      togli(p.provvisorio);
      if (p.copiato && (!p.sostituito || non_ripristinati.empty())) togli(p.copia);
    }
    if (!non_ripristinati.empty()) {
      return spiega(posti[i].finale, g, l) + di(l, frase::non_rimessi, {{"file", non_ripristinati}});
    }
    return spiega(posti[i].finale, g, l) + nessuno;
  }
  sgombra();
  return {};
}
