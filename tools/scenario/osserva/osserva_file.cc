/*
 * Runs the watch loop, and supplies a polling fallback for when the platform gives no change
 * notification. sorveglia opens a notifier before the first compile. It then waits in short steps:
 * after a change, it waits until the files have been quiet for the settle time, checks that every
 * file exists, and compiles only when all are there. A compile that asks to be retried runs again
 * after riprova, with or without a save. The fallback compares each file's existence, size and
 * modification time with what it last saw.
 */
#include "scenario/osserva/osserva_file.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

#include "scenario/osserva/osserva_notifiche.h"

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using orologio = std::chrono::steady_clock;

// Paths are made absolute and normalized, so one folder spelled two ways gives one entry; a name
// given twice collapses in the set.
std::map<fs::path, std::set<fs::path>> cartelle_dei_file(const std::vector<fs::path>& file) {
  std::map<fs::path, std::set<fs::path>> c;
  for (const fs::path& f : file) {
    const fs::path assoluto = fs::absolute(f).lexically_normal();
    c[assoluto.parent_path()].insert(assoluto.filename());
  }
  return c;
}

namespace {

// ---- The polling fallback ----------------------------------------------------

// What a look at a file sees: whether it is there, its size and its time.
struct firma_file {
  bool esiste = false;
  std::uintmax_t dimensione = 0;
  fs::file_time_type ora{};
  bool operator==(const firma_file&) const = default;
};

// Any error reading the status counts as the file being missing; the size is read only for regular
// files.
firma_file firma_di(const fs::path& p) {
  std::error_code ec;
  firma_file f;
  const fs::file_status s = fs::status(p, ec);
  if (ec || !fs::exists(s)) return f;
  f.esiste = true;
  f.dimensione = fs::is_regular_file(s) ? fs::file_size(p, ec) : 0;
  f.ora = fs::last_write_time(p, ec);
  return f;
}

class scansione : public notifiche_cartelle {
 public:
  scansione(std::vector<fs::path> file, milliseconds passo) : file_(std::move(file)), passo_(passo) {
    for (const fs::path& f : file_) firme_.push_back(firma_di(f));
  }

  // All files are compared and their new signatures kept before returning, so every change seen is
  // taken at once. The sleep never passes the deadline, and a zero wait looks only once.
  bool attendi(milliseconds attesa) override {
    const auto fine = orologio::now() + attesa;
    for (;;) {
      bool cambiato = false;
      for (size_t i = 0; i < file_.size(); ++i) {
        firma_file f = firma_di(file_[i]);
        if (!(f == firme_[i])) {
          firme_[i] = f;
          cambiato = true;
        }
      }
      if (cambiato) return true;
      const auto ora = orologio::now();
      if (ora >= fine) return false;
      std::this_thread::sleep_for(std::min<orologio::duration>(passo_, fine - ora));
    }
  }

  const char* genere() const override { return "polling"; }

 private:
  std::vector<fs::path> file_;
  milliseconds passo_;
  std::vector<firma_file> firme_;
};

}  // namespace

std::unique_ptr<notifiche_cartelle> apri_scansione(const std::vector<fs::path>& file, milliseconds passo) {
  return std::make_unique<scansione>(file, passo);
}

std::unique_ptr<notifiche_cartelle> apri_notifiche(const std::vector<fs::path>& file, bool solo_scansione) {
  if (!solo_scansione) {
    if (auto n = apri_notifiche_piattaforma(file)) return n;
  }
  // With no platform notifier, or with --polling asked for, the files are looked at every 10 ms.
  return apri_scansione(file, milliseconds(10));
}

void sorveglia(const opzioni_sorveglianza& o, const std::function<bool()>& compila, const std::atomic<bool>& fermo,
               std::ostream& err) {
  // Watching starts before the first compile, so that a save during it is
  // not missed.
  std::unique_ptr<notifiche_cartelle> notifiche = apri_notifiche(o.file, o.solo_scansione);
  std::optional<orologio::time_point> riprova;  // a compile that lacked a resource, tried again then
  // A compile that returns false sets the retry time; a successful one clears it.
  auto compila_ora = [&] { riprova = compila() ? std::nullopt : std::optional(orologio::now() + o.riprova); };
  compila_ora();
  std::vector<bool> detto_mancante(o.file.size(), false);
  // Messages use the given name when there is one for that index, and the path otherwise.
  auto nome = [&o](size_t i) { return i < o.nomi.size() ? o.nomi[i] : o.file[i].string(); };
  while (!fermo.load()) {
    if (!notifiche->attendi(o.passo_controllo)) {
      // A retry runs only on a step with no change, since a change leads to a compile of its own.
      if (riprova && orologio::now() >= *riprova && !fermo.load()) compila_ora();
      continue;
    }
    // The save settles: every further change starts the quiet time again.
    while (!fermo.load() && notifiche->attendi(o.assestamento)) {
    }
    if (fermo.load()) break;
    bool manca = false;
    for (size_t i = 0; i < o.file.size(); ++i) {
      std::error_code ec;
      if (fs::exists(o.file[i], ec)) {
        if (detto_mancante[i]) err << nome(i) << ": back" << std::endl;
        detto_mancante[i] = false;
        continue;
      }
      manca = true;
      if (!detto_mancante[i]) {
        err << nome(i) << ": missing; the next compile waits for it to come back" << std::endl;
        detto_mancante[i] = true;
      }
    }
    // While a file is missing, nothing is compiled; its return is itself a change, which leads to
    // the next compile.
    if (!manca) compila_ora();
  }
}
