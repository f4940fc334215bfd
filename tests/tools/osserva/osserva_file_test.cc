#include "scenario/osserva/osserva_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "tools/aiuti_prova.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string contenuto(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The watch loop run on a thread over two texts of a temporary folder; each
// compile records what it read.
class banco_sorveglianza {
 public:
  // The texts in `sottocartella` of a temporary folder ("": in it).
  explicit banco_sorveglianza(bool solo_scansione, const std::string& sottocartella = "") {
    const std::string dove = sottocartella.empty() ? "" : sottocartella + "/";
    linea_ = dir_.scrivi(dove + "L_linea.txt", "linea 0");
    treno_ = dir_.scrivi(dove + "L_T-.txt", "treno 0");
    opzioni_sorveglianza o;
    o.file = {linea_, treno_};
    o.nomi = {"L_linea.txt", "L_T-.txt"};
    // Longer than the pauses of the saves below, even on a busy machine.
    o.assestamento = 80ms;
    o.passo_controllo = 20ms;
    o.solo_scansione = solo_scansione;
    filo_ = std::thread([this, o] {
      sorveglia(
          o,
          [this] {
            std::lock_guard<std::mutex> l(m_);
            letti_.push_back(contenuto(linea_) + "|" + contenuto(treno_));
            return true;
          },
          fermo_, err_);
    });
    EXPECT_TRUE(attendi_compilazioni(1));
  }

  ~banco_sorveglianza() { ferma(); }

  void ferma() {
    fermo_ = true;
    if (filo_.joinable()) filo_.join();
  }

  bool attendi_compilazioni(size_t n) {
    for (auto fine = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < fine;) {
      if (compilazioni() >= n) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }

  size_t compilazioni() {
    std::lock_guard<std::mutex> l(m_);
    return letti_.size();
  }

  std::string ultimo() {
    std::lock_guard<std::mutex> l(m_);
    return letti_.empty() ? "" : letti_.back();
  }

  const fs::path& linea() const { return linea_; }
  const fs::path& treno() const { return treno_; }
  const prova::cartella_temporanea& dir() const { return dir_; }
  std::string messaggi() const { return err_.str(); }  // once stopped

 private:
  prova::cartella_temporanea dir_;
  fs::path linea_, treno_;
  std::atomic<bool> fermo_{false};
  std::mutex m_;
  std::vector<std::string> letti_;
  std::ostringstream err_;
  std::thread filo_;
};

void scrivi_adesso(const fs::path& p, const std::string& s) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << s;
}

// The ways editors save a text, each leaving `nuovo` in it.
struct stile_salvataggio {
  const char* nome;
  void (*salva)(const fs::path& p, const std::string& nuovo);
};

const stile_salvataggio stili[] = {
    {"in place", [](const fs::path& p, const std::string& s) {
       {
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.write(s.data(), static_cast<std::streamsize>(s.size()));
       }
       fs::resize_file(p, s.size());
     }},
    {"truncated, then written in two pieces", [](const fs::path& p, const std::string& s) {
       std::ofstream f(p, std::ios::binary | std::ios::trunc);
       f.flush();
       std::this_thread::sleep_for(10ms);
       f << s.substr(0, s.size() / 2);
       f.flush();
       std::this_thread::sleep_for(10ms);
       f << s.substr(s.size() / 2);
     }},
    {"temporary file renamed over", [](const fs::path& p, const std::string& s) {
       fs::path t = p;
       t += ".swp";
       scrivi_adesso(t, s);
       fs::rename(t, p);
     }},
    {"deleted, then created", [](const fs::path& p, const std::string& s) {
       fs::remove(p);
       std::this_thread::sleep_for(10ms);
       scrivi_adesso(p, s);
     }},
    {"a burst of saves", [](const fs::path& p, const std::string& s) {
       for (int k = 0; k < 5; ++k) {
         scrivi_adesso(p, s.substr(0, s.size() - 1) + std::to_string(k));
         std::this_thread::sleep_for(5ms);
       }
       scrivi_adesso(p, s);
     }},
};

void prova_stili(bool solo_scansione) {
  banco_sorveglianza b(solo_scansione);
  size_t attese = 1;
  int versione = 1;
  for (const stile_salvataggio& st : stili) {
    const std::string nuovo = "linea salvata " + std::to_string(versione++) + " " + std::string(200, 'x') + "!";
    st.salva(b.linea(), nuovo);
    ++attese;
    ASSERT_TRUE(b.attendi_compilazioni(attese)) << st.nome;
    // Exactly one compile, of the whole saved text.
    std::this_thread::sleep_for(250ms);
    EXPECT_EQ(b.compilazioni(), attese) << st.nome;
    EXPECT_EQ(b.ultimo(), nuovo + "|treno 0") << st.nome;
  }
  // Files beside the texts, like the compiled ones, start no compile.
  b.dir().scrivi("L_T.sim", "compiled");
  b.dir().scrivi("mappa.svg", "drawn");
  std::this_thread::sleep_for(250ms);
  EXPECT_EQ(b.compilazioni(), attese);
  b.ferma();
  EXPECT_EQ(b.messaggi(), "");
}

TEST(Sorveglianza, EverySaveStyleGivesOneCompileOfTheSavedText) { prova_stili(false); }

TEST(Sorveglianza, PollingFallbackSeesTheSameSaves) {
#ifdef _WIN32
  // Under Wine the scan by size and time misses some saves of equal size made
  // within one tick of the file times; on Windows the folder notification
  // (the test above) is what the watch uses.
  GTEST_SKIP() << "the polling fallback is checked natively only";
#endif
  prova_stili(true);
}

TEST(Sorveglianza, MissingTextIsSaidOnceAndWatchedFor) {
  banco_sorveglianza b(false);
  fs::remove(b.linea());
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(b.compilazioni(), 1u);
  scrivi_adesso(b.linea(), "di nuovo");
  ASSERT_TRUE(b.attendi_compilazioni(2));
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(b.compilazioni(), 2u);
  EXPECT_EQ(b.ultimo(), "di nuovo|treno 0");
  // Missing once more: said again.
  fs::remove(b.linea());
  std::this_thread::sleep_for(300ms);
  scrivi_adesso(b.linea(), "terza");
  ASSERT_TRUE(b.attendi_compilazioni(3));
  b.ferma();
  EXPECT_EQ(b.messaggi(), "L_linea.txt: missing; the next compile waits for it to come back\n"
                          "L_linea.txt: back\n"
                          "L_linea.txt: missing; the next compile waits for it to come back\n"
                          "L_linea.txt: back\n");
}

TEST(Sorveglianza, PlatformNotificationIsUsedWhereThereIsOne) {
  prova::cartella_temporanea dir;
  const std::string f = dir.scrivi("a.txt", "a");
#if defined(__linux__)
  EXPECT_STREQ(apri_notifiche({f})->genere(), "inotify");
#elif defined(_WIN32)
  EXPECT_STREQ(apri_notifiche({f})->genere(), "ReadDirectoryChangesW");
#endif
  EXPECT_STREQ(apri_notifiche({f}, true)->genere(), "polling");
  // A folder that is not there yet is waited for through the one above it.
  std::unique_ptr<notifiche_cartelle> n = apri_notifiche({dir.percorso() / "nuova" / "b.txt"});
  EXPECT_STREQ(n->genere(), apri_notifiche({f})->genere());
  EXPECT_FALSE(n->attendi(30ms));
  dir.scrivi("nuova/b.txt", "b");
  EXPECT_TRUE(n->attendi(1000ms));
}

void scrivi_cartella(const fs::path& cartella, const std::string& linea, const std::string& treno) {
  fs::create_directories(cartella);
  scrivi_adesso(cartella / "L_linea.txt", linea);
  scrivi_adesso(cartella / "L_T-.txt", treno);
}

// The texts are followed by their paths: their folder removed and made
// again (a checkout, an unzip), replaced by a rename, or moved away, as
// editors and tools do it.
void prova_cartella_seguita(bool solo_scansione) {
  banco_sorveglianza b(solo_scansione, "mine");
  const fs::path mine = b.linea().parent_path();
  fs::path via = mine;
  via += ".bak";
  fs::path nuova = mine;
  nuova += ".new";

  // Removed, then made again a moment later.
  fs::remove_all(mine);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(b.compilazioni(), 1u);
  scrivi_cartella(mine, "linea 1", "treno 1");
  ASSERT_TRUE(b.attendi_compilazioni(2));
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(b.ultimo(), "linea 1|treno 1");

  // Moved away, and another folder renamed into its place.
  scrivi_cartella(nuova, "linea 2", "treno 2");
  fs::rename(mine, via);
  fs::rename(nuova, mine);
  ASSERT_TRUE(b.attendi_compilazioni(3));
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(b.ultimo(), "linea 2|treno 2");

  // The folder moved away is no longer watched; the new one is.
  const size_t prima = b.compilazioni();
  scrivi_adesso(via / "L_linea.txt", "vecchia");
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(b.compilazioni(), prima);
  scrivi_adesso(b.linea(), "linea 3");
  ASSERT_TRUE(b.attendi_compilazioni(prima + 1));
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(b.ultimo(), "linea 3|treno 2");
  b.ferma();
  // Gone and back said once each for the removal.
  const std::string m = b.messaggi();
  EXPECT_EQ(m.rfind("L_linea.txt: missing; the next compile waits for it to come back\n", 0), 0u) << m;
  EXPECT_NE(m.find("L_linea.txt: back\n"), std::string::npos) << m;
}

TEST(Sorveglianza, FolderRemovedOrReplacedIsFollowedByItsPath) { prova_cartella_seguita(false); }

TEST(Sorveglianza, PollingFollowsTheFolderByItsPathToo) {
#ifdef _WIN32
  GTEST_SKIP() << "the polling fallback is checked natively only";
#endif
  prova_cartella_seguita(true);
}

#ifndef _WIN32
// A folder of the texts made unreadable and readable again is compiled at
// once, with no save: the compile waits for it no longer than that.
TEST(Sorveglianza, FolderReadableAgainIsCompiledWithoutASave) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  banco_sorveglianza b(false, "mine");
  const fs::path mine = b.linea().parent_path();
  fs::permissions(mine, fs::perms::none);
  std::this_thread::sleep_for(300ms);
  fs::permissions(mine, fs::perms::owner_all);
  ASSERT_TRUE(b.attendi_compilazioni(2));
  EXPECT_EQ(b.ultimo(), "linea 0|treno 0");
}

// A compile short of open files is tried again, with no save.
TEST(Sorveglianza, CompileShortOfAResourceIsTriedAgain) {
  prova::cartella_temporanea dir;
  opzioni_sorveglianza o;
  o.file = {dir.scrivi("L_linea.txt", "l"), dir.scrivi("L_T-.txt", "t")};
  o.riprova = 50ms;
  o.passo_controllo = 10ms;
  std::atomic<bool> fermo{false};
  std::ostringstream err;
  int volte = 0;
  sorveglia(o, [&] {
    if (++volte == 3) fermo = true;
    return volte >= 3;
  }, fermo, err);
  EXPECT_EQ(volte, 3);
}
#endif

}  // namespace
