// ReadDirectoryChangesW, on Windows.
#include "scenario/osserva/osserva_notifiche.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using orologio = std::chrono::steady_clock;

namespace {

std::wstring minuscole(std::wstring s) {
  if (!s.empty()) CharLowerBuffW(s.data(), static_cast<DWORD>(s.size()));
  return s;
}

// Which folder a path names now: its volume and its index on it.
struct identita {
  DWORD volume = 0, alto = 0, basso = 0;
  bool operator==(const identita&) const = default;
};

bool identita_di(HANDLE h, identita& id) {
  BY_HANDLE_FILE_INFORMATION i{};
  if (!GetFileInformationByHandle(h, &i) || !(i.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  id = {i.dwVolumeSerialNumber, i.nFileIndexHigh, i.nFileIndexLow};
  return true;
}

// A folder and its pending request for changes. While the folder is away
// no handle is held (a handle would keep a deleted folder from being made
// again), and its path is looked at every step instead.
struct cartella_osservata {
  fs::path percorso;
  std::set<std::wstring> nomi;
  HANDLE maniglia = INVALID_HANDLE_VALUE;
  HANDLE evento = nullptr;
  OVERLAPPED sovrapposto{};
  identita id;
  alignas(DWORD) char blocco[16384];

  cartella_osservata() {
    evento = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    sovrapposto.hEvent = evento;
  }
  ~cartella_osservata() {
    lascia();
    if (evento) CloseHandle(evento);
  }
  cartella_osservata(const cartella_osservata&) = delete;
  cartella_osservata& operator=(const cartella_osservata&) = delete;

  bool presente() const { return maniglia != INVALID_HANDLE_VALUE; }

  void lascia() {
    if (!presente()) return;
    CancelIoEx(maniglia, &sovrapposto);
    DWORD n = 0;
    GetOverlappedResult(maniglia, &sovrapposto, &n, TRUE);
    CloseHandle(maniglia);
    maniglia = INVALID_HANDLE_VALUE;
    ResetEvent(evento);
  }

  HANDLE apri_percorso(DWORD accesso, DWORD extra) const {
    return CreateFileW(percorso.c_str(), accesso, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | extra, nullptr);
  }

  bool chiedi() {
    ResetEvent(evento);
    return ReadDirectoryChangesW(maniglia, blocco, sizeof blocco, FALSE,
                                 FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE |
                                     FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_CREATION |
                                     FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SECURITY,
                                 nullptr, &sovrapposto, nullptr) != 0;
  }

  // Follows the path: true when the folder there is another than the one
  // watched, or came, or went.
  bool riaggancia() {
    identita ora;
    bool c_e = false;
    const HANDLE h = apri_percorso(FILE_READ_ATTRIBUTES, 0);
    if (h != INVALID_HANDLE_VALUE) {
      c_e = identita_di(h, ora);
      CloseHandle(h);
    }
    if (c_e && presente() && ora == id) return false;
    const bool c_era = presente();
    lascia();
    if (!c_e) return c_era;
    maniglia = apri_percorso(FILE_LIST_DIRECTORY, FILE_FLAG_OVERLAPPED);
    if (presente() && (!identita_di(maniglia, id) || !chiedi())) lascia();
    return true;
  }

  // The changes that came; true when one concerns a watched file (or when
  // they were too many to be told, or the folder itself went).
  bool prendi() {
    DWORD byte = 0;
    const bool ok = GetOverlappedResult(maniglia, &sovrapposto, &byte, FALSE) != 0;
    bool cambiato = !ok || byte == 0;
    for (DWORD i = 0; ok && byte > 0;) {
      const auto* e = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(blocco + i);
      const std::wstring nome(e->FileName, e->FileNameLength / sizeof(WCHAR));
      if (nomi.count(minuscole(nome))) cambiato = true;
      if (e->NextEntryOffset == 0) break;
      i += e->NextEntryOffset;
    }
    if (!ok || !chiedi()) {
      // The folder is going (deleted, or no longer readable): its handle
      // is let go at once, so that it can be made again.
      lascia();
      cambiato = true;
    }
    return cambiato;
  }
};

class notifiche_windows : public notifiche_cartelle {
 public:
  static std::unique_ptr<notifiche_windows> apri(const std::vector<fs::path>& file) {
    std::unique_ptr<notifiche_windows> n(new notifiche_windows);
    for (const auto& [percorso, nomi] : cartelle_dei_file(file)) {
      auto c = std::make_unique<cartella_osservata>();
      if (!c->evento) return nullptr;
      c->percorso = percorso;
      for (const fs::path& nome : nomi) c->nomi.insert(minuscole(nome.wstring()));
      c->riaggancia();
      n->cartelle_.push_back(std::move(c));
    }
    return n;
  }

  bool attendi(milliseconds attesa) override {
    const auto fine = orologio::now() + attesa;
    for (;;) {
      bool assenti = false;
      for (const auto& c : cartelle_) assenti = assenti || !c->presente();
      // A folder away is looked for at every step; one there, now and then.
      const auto ora = orologio::now();
      const milliseconds passo = assenti ? passo_assente : ricontrollo_cartelle;
      auto prossimo_ricontrollo = ultimo_ricontrollo_ + passo;
      if (ora >= prossimo_ricontrollo) {
        ultimo_ricontrollo_ = ora;
        prossimo_ricontrollo = ora + passo;
        bool cambiato = false;
        for (const auto& c : cartelle_) cambiato = c->riaggancia() || cambiato;
        if (cambiato) return true;
      }
      std::vector<HANDLE> eventi;
      std::vector<cartella_osservata*> di;
      for (const auto& c : cartelle_) {
        if (!c->presente()) continue;
        eventi.push_back(c->evento);
        di.push_back(c.get());
      }
      const auto resto =
          std::chrono::duration_cast<milliseconds>(std::min(fine, prossimo_ricontrollo) - orologio::now());
      const DWORD ms = static_cast<DWORD>(std::max<milliseconds::rep>(resto.count(), 0));
      if (eventi.empty()) {
        Sleep(ms);
      } else {
        const DWORD r = WaitForMultipleObjects(static_cast<DWORD>(eventi.size()), eventi.data(), FALSE, ms);
        if (r >= WAIT_OBJECT_0 && r < WAIT_OBJECT_0 + eventi.size()) {
          if (di[r - WAIT_OBJECT_0]->prendi()) return true;
        } else if (r == WAIT_FAILED) {
          std::this_thread::sleep_for(milliseconds(1));
        }
      }
      if (orologio::now() >= fine) return false;
    }
  }

  const char* genere() const override { return "ReadDirectoryChangesW"; }

 private:
  static constexpr milliseconds passo_assente{50};
  notifiche_windows() = default;
  std::vector<std::unique_ptr<cartella_osservata>> cartelle_;
  orologio::time_point ultimo_ricontrollo_ = orologio::now();
};

}  // namespace

std::unique_ptr<notifiche_cartelle> apri_notifiche_piattaforma(const std::vector<fs::path>& file) {
  return notifiche_windows::apri(file);
}
