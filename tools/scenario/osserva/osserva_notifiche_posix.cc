// inotify, on Linux; other systems get the polling fallback.
#include "scenario/osserva/osserva_notifiche.h"

#include <algorithm>
#include <string>
#include <thread>

#if defined(__linux__)
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using orologio = std::chrono::steady_clock;

#if defined(__linux__)
namespace {

// One mask for a folder and for a folder above one that is away: inotify
// keeps one watch per folder, and a second call would replace its mask.
constexpr uint32_t maschera = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                              IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

class notifiche_inotify : public notifiche_cartelle {
 public:
  static std::unique_ptr<notifiche_inotify> apri(const std::vector<fs::path>& file) {
    std::unique_ptr<notifiche_inotify> n(new notifiche_inotify);
    n->fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (n->fd_ < 0) return nullptr;
    for (const auto& [percorso, nomi] : cartelle_dei_file(file)) {
      cartella c;
      c.percorso = percorso;
      for (const fs::path& nome : nomi) c.nomi.insert(nome.string());
      n->cartelle_.push_back(std::move(c));
    }
    n->riaggancia();
    // A folder that cannot be watched even through one above it: no inotify.
    for (const cartella& c : n->cartelle_) {
      if (c.wd < 0) return nullptr;
    }
    return n;
  }

  ~notifiche_inotify() override {
    if (fd_ >= 0) close(fd_);
  }

  bool attendi(milliseconds attesa) override {
    const auto fine = orologio::now() + attesa;
    for (;;) {
      const auto ora = orologio::now();
      if (ora >= prossimo_ricontrollo_) {
        prossimo_ricontrollo_ = ora + ricontrollo_cartelle;
        if (riaggancia()) return true;
      }
      const auto resto =
          std::chrono::duration_cast<milliseconds>(std::min(fine, prossimo_ricontrollo_) - orologio::now());
      pollfd p{fd_, POLLIN, 0};
      const int pronti = poll(&p, 1, static_cast<int>(std::max<milliseconds::rep>(resto.count(), 0)));
      if (pronti > 0 && leggi_eventi()) return true;
      if (orologio::now() >= fine) return false;
      if (pronti < 0) std::this_thread::sleep_for(milliseconds(1));  // a signal came: look again
    }
  }

  const char* genere() const override { return "inotify"; }

 private:
  struct cartella {
    fs::path percorso;
    std::set<std::string> nomi;
    int wd = -1;          // the watch of the folder, or of the folder above that stands for it
    bool propria = false;  // wd is the folder's own
  };

  notifiche_inotify() = default;

  // Watches each folder at its path now, or the nearest folder above it
  // while it is away; true when a folder changed what watches it (gone, back,
  // or another folder now at its path).
  bool riaggancia() {
    bool cambiato = false;
    for (cartella& c : cartelle_) {
      const int vecchio = c.wd;
      const bool era_propria = c.propria;
      int wd = inotify_add_watch(fd_, c.percorso.c_str(), maschera);
      bool propria = wd >= 0;
      if (!propria) {
        for (fs::path p = c.percorso.parent_path(); wd < 0; p = p.parent_path()) {
          wd = inotify_add_watch(fd_, p.c_str(), maschera);
          if (p == p.parent_path()) break;
        }
        // The folder may have come back while the one above was being
        // watched: its creation would then go untold.
        const int di_nuovo = inotify_add_watch(fd_, c.percorso.c_str(), maschera);
        if (di_nuovo >= 0) {
          wd = di_nuovo;
          propria = true;
        }
      }
      c.wd = wd;
      c.propria = propria;
      if (wd != vecchio || propria != era_propria) {
        cambiato = true;
        lascia_se_orfano(vecchio);
      }
    }
    return cambiato;
  }

  // Stops a watch that no folder uses any longer: a folder moved away says
  // nothing more.
  void lascia_se_orfano(int wd) {
    if (wd < 0) return;
    for (const cartella& c : cartelle_) {
      if (c.wd == wd) return;
    }
    inotify_rm_watch(fd_, wd);
  }

  // Takes every event waiting; true when one concerns a watched file, a
  // watched folder itself (its permissions), or a folder's coming or going.
  bool leggi_eventi() {
    alignas(inotify_event) char blocco[16384];
    bool cambiato = false;
    bool da_riagganciare = false;
    for (;;) {
      const ssize_t letti = read(fd_, blocco, sizeof blocco);
      if (letti <= 0) break;
      for (ssize_t i = 0; i < letti;) {
        const auto* e = reinterpret_cast<const inotify_event*>(blocco + i);
        i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        if (e->mask & IN_Q_OVERFLOW) {
          cambiato = da_riagganciare = true;
          continue;
        }
        for (const cartella& c : cartelle_) {
          if (c.wd != e->wd) continue;
          if (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
            da_riagganciare = true;
          } else if (!c.propria) {
            // Something came or went in a folder above one that is away.
            da_riagganciare = true;
          } else if (e->len == 0) {
            if (e->mask & IN_ATTRIB) cambiato = true;  // the folder readable again, or no longer
          } else if (c.nomi.count(e->name)) {
            cambiato = true;
          }
        }
      }
    }
    if (da_riagganciare && riaggancia()) cambiato = true;
    return cambiato;
  }

  int fd_ = -1;
  std::vector<cartella> cartelle_;
  orologio::time_point prossimo_ricontrollo_ = orologio::now() + ricontrollo_cartelle;
};

}  // namespace
#endif

std::unique_ptr<notifiche_cartelle> apri_notifiche_piattaforma(const std::vector<fs::path>& file) {
#if defined(__linux__)
  return notifiche_inotify::apri(file);
#else
  (void)file;
  return nullptr;
#endif
}
