#include "scenario/osserva/osserva.h"
#include "scenario/comandi/comandi.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "tools/aiuti_prova.h"

#if defined(SCENARIO_EXE) && !defined(_WIN32)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

prova::uscita esegui(const std::string& nome, const std::vector<std::string>& argomenti) {
  return prova::esegui([&nome](const std::vector<std::string>& a, std::ostream& out,
                               std::ostream& err) { return esegui_comando(nome, a, out, err); },
                       argomenti);
}

std::string leggi(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void scrivi(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary | std::ios::trunc) << s; }

// The built-in texts in a folder, and a watch of them into its "out".
struct banco_watch {
  prova::cartella_temporanea dir;
  fs::path linea, treno, uscita, mappa;
  std::string testo_linea;

  banco_watch() {
    EXPECT_EQ(esegui("init", {dir.percorso().string()}).stato, 0);
    linea = dir.percorso() / "Morsalo_Torvia_linea.txt";
    treno = dir.percorso() / "Morsalo_Torvia_R20417-.txt";
    uscita = dir.percorso() / "out";
    mappa = dir.percorso() / "mappa.svg";
    testo_linea = leggi(linea);
  }

  impostazioni_watch impostazioni() const {
    impostazioni_watch s;
    s.richiesta.percorso_linea = linea.string();
    s.richiesta.percorso_treno = treno.string();
    s.uscita = uscita.string();
    s.mappa = mappa.string();
    fs::create_directories(uscita);
    return s;
  }

  // The line text with its line length spoiled: error 26, no grid.
  std::string senza_lunghezza() const { return std::regex_replace(testo_linea, std::regex("lunghezza"), "lungh"); }
};

TEST(Watch, EachRoundPrintsItsVerdictAndKeepsTheLastGoodFiles) {
  banco_watch b;
  impostazioni_watch s = b.impostazioni();
  std::ostringstream out;
  esito_giro e = giro_watch(s, out);
  EXPECT_TRUE(e.compilato && !e.fallito && e.mappa_scritta);
  EXPECT_EQ(e.file_scritti, 3u);
  EXPECT_TRUE(std::regex_match(out.str(), std::regex("\\d\\d:\\d\\d:\\d\\d compiled, 0 errors, 0 warnings, 3 files and "
                                                     "the map written in \\d+ ms\n")))
      << out.str();
  const std::string sim = leggi(b.uscita / "Morsalo_Torvia_R20417.sim");

  // An error (the misspelt key of the length, and the error 26 it causes):
  // the files stay, the map says so.
  scrivi(b.linea, b.senza_lunghezza());
  out.str("");
  e = giro_watch(s, out);
  EXPECT_TRUE(e.compilato && e.fallito && e.mappa_scritta);
  EXPECT_EQ(e.file_scritti, 0u);
  EXPECT_NE(out.str().find(" compiled, 2 errors, "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("error 26"), std::string::npos) << out.str();
  EXPECT_EQ(leggi(b.uscita / "Morsalo_Torvia_R20417.sim"), sim);
  EXPECT_NE(leggi(b.mappa).find("id=\"compile-error\""), std::string::npos);

  // A text that cannot be read: said, nothing else done.
  fs::remove(b.linea);
  out.str("");
  e = giro_watch(s, out);
  EXPECT_FALSE(e.compilato);
  EXPECT_NE(out.str().find(" not compiled: cannot read "), std::string::npos) << out.str();

  // An error in a compile that leaves a grid: with --write-on-error its
  // files are written, and its map drawn with the error in the title.
  std::string con_errore = b.testo_linea;
  const size_t curve = con_errore.find("[curve]");
  ASSERT_NE(curve, std::string::npos);
  con_errore.insert(curve, "[segnali]\nsegnale, -5, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0\n");
  scrivi(b.linea, con_errore);
  s.scrivi_con_errore = true;
  out.str("");
  e = giro_watch(s, out);
  EXPECT_TRUE(e.compilato) << out.str();
  if (e.fallito) {
    EXPECT_EQ(e.file_scritti, 3u) << out.str();
    EXPECT_NE(leggi(b.mappa).find("(compiled with an error)"), std::string::npos);
  }
}

// The train's data file is read by every round and watched with the texts:
// the one --train-data names, or the one beside the train text.
TEST(Watch, TheTrainDataFileIsReadAndWatchedWithTheTexts) {
  banco_watch b;
  impostazioni_watch s = b.impostazioni();
  const fs::path accanto = b.dir.percorso() / "Morsalo_Torvia_R20417.toml";
  ASSERT_TRUE(fs::exists(accanto)) << "init writes the starter's data file";
  EXPECT_EQ(file_del_giro(s), (std::vector<std::string>{b.linea.string(), b.treno.string(), accanto.string()}));
  fs::remove(accanto);
  EXPECT_EQ(file_del_giro(s), (std::vector<std::string>{b.linea.string(), b.treno.string()}));
  EXPECT_EQ(elenco_file(file_del_giro(s)), b.linea.string() + " and " + b.treno.string());

  // The file named is the one read, and its error stops the round at its place.
  const fs::path dati = b.dir.percorso() / "treno.toml";
  scrivi(dati, "[prestazioni]\nmassa_kg = 180000\n");
  s.richiesta.percorso_dati_treno = dati.string();
  EXPECT_EQ(file_del_giro(s), (std::vector<std::string>{b.linea.string(), b.treno.string(), dati.string()}));
  std::ostringstream out;
  esito_giro e = giro_watch(s, out);
  EXPECT_FALSE(e.compilato);
  EXPECT_NE(out.str().find(dati.string() + ":2:1: error: "), std::string::npos) << out.str();
  scrivi(dati, "[prestazioni]\nmassa_t = 200\n");
  out.str("");
  e = giro_watch(s, out);
  EXPECT_TRUE(e.compilato && !e.fallito) << out.str();

  // Both commands take the option: what stops them is the usage, not it.
  prova::uscita u = esegui("watch", {b.linea.string(), b.treno.string(), "--train-data", dati.string()});
  EXPECT_EQ(u.stato, 2);
  EXPECT_NE(u.err.find("no output folder given"), std::string::npos) << u.err;
  u = esegui("serve", {b.linea.string(), "--train-data", dati.string()});
  EXPECT_EQ(u.stato, 2);
  EXPECT_NE(u.err.find("a line text and a train text are needed"), std::string::npos) << u.err;
}

TEST(Watch, UsageErrors) {
  const struct {
    std::vector<std::string> argomenti;
    std::string errore;
  } casi[] = {
      {{"a_linea.txt"}, "scenario watch: a line text and a train text are needed"},
      {{"a_linea.txt", "a_T-.txt"}, "scenario watch: no output folder given (-o OUTDIR)"},
      {{"a_linea.txt", "a_T-.txt", "-o", "x", "--encoding", "ebcdic"},
       "scenario watch: --encoding: unknown encoding 'ebcdic' (auto, windows-1252 or utf-8)"},
      {{"a_linea.txt", "a_T-.txt", "-o", "x", "--map", "./a_T-.txt"},
       "scenario watch: --map ./a_T-.txt is the text a_T-.txt being watched"},
  };
  for (const auto& c : casi) {
    prova::uscita r = esegui("watch", c.argomenti);
    EXPECT_EQ(r.stato, 2) << c.errore;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.errore);
  }
}

#if defined(SCENARIO_EXE) && !defined(_WIN32)
// The built program, run with `argomenti`; its output goes to files of `dir`.
struct programma {
  fs::path out, err;
  pid_t pid = 0;

  programma(const fs::path& dir, std::vector<std::string> a, const std::string& prima = "") {
    out = dir / "watch.out";
    err = dir / "watch.err";
    // `prima` runs in a shell before the program takes its place (a limit).
    if (!prima.empty()) {
      std::string comando = prima + "; exec";
      for (const std::string& x : a) comando += " '" + x + "'";
      a = {"/bin/sh", "-c", comando};
    }
    std::vector<char*> argv;
    for (std::string& x : a) argv.push_back(x.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_addopen(&azioni, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&azioni, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_EQ(posix_spawn(&pid, argv[0], &azioni, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&azioni);
  }
  ~programma() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  size_t verdetti() const {
    const std::string t = leggi(out);
    size_t n = 0;
    for (size_t i = t.find(" compiled, "); i != std::string::npos; i = t.find(" compiled, ", i + 1)) ++n;
    return n;
  }
  bool attendi(size_t n) const {
    for (auto fine = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < fine;) {
      if (verdetti() >= n) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  // Sends `segnale` (none: waits for the end); the exit status, or -1.
  int fine(int segnale) {
    if (segnale) kill(pid, segnale);
    int stato = -1;
    const pid_t p = waitpid(pid, &stato, 0);
    pid = 0;
    if (p <= 0) return -1;
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
  }
};

std::vector<std::string> comando_watch(const banco_watch& b) {
  return {SCENARIO_EXE, "watch", b.linea.string(), b.treno.string(), "-o", b.uscita.string(),
          "--map", b.mappa.string()};
}

void nessun_provvisorio(const std::vector<fs::path>& cartelle) {
  for (const fs::path& d : cartelle) {
    for (const auto& f : fs::directory_iterator(d)) {
      EXPECT_NE(f.path().extension(), ".part") << f.path();
      EXPECT_NE(f.path().extension(), ".old") << f.path();
    }
  }
}

TEST(Watch, ProgramCompilesOnEverySaveAndStopsCleanlyOnCtrlC) {
  banco_watch b;
  programma p(b.dir.percorso(), comando_watch(b));
  ASSERT_TRUE(p.attendi(1)) << leggi(p.err);
  // Saved with an error, by a temporary file renamed over the text.
  scrivi(b.dir.percorso() / "tmp.swp", b.senza_lunghezza());
  fs::rename(b.dir.percorso() / "tmp.swp", b.linea);
  ASSERT_TRUE(p.attendi(2)) << leggi(p.err);
  // Mended, in place.
  scrivi(b.linea, b.testo_linea);
  ASSERT_TRUE(p.attendi(3)) << leggi(p.err);
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(p.verdetti(), 3u);

  EXPECT_EQ(p.fine(SIGINT), 0);
  const std::string testo = leggi(p.out);
  EXPECT_TRUE(std::regex_search(testo, std::regex(" compiled, 2 errors, \\d+ warnings?, no file written \\(the last good "
                                                   "files stay\\), the map drawn in \\d+ ms\n")))
      << testo;
  EXPECT_EQ(testo.rfind(" compiled, 0 errors, 0 warnings, 3 files and the map written"), testo.rfind(" compiled, "));
  EXPECT_EQ(leggi(p.err).substr(leggi(p.err).size() - 8), "stopped\n");
  EXPECT_EQ(leggi(b.mappa).find("compile-error"), std::string::npos);
  nessun_provvisorio({b.uscita, b.dir.percorso()});
}

// A service manager's stop and a closed terminal end it as Ctrl-C does.
TEST(Watch, ProgramStopsCleanlyOnSigtermAndSighup) {
  for (const int segnale : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(segnale);
    banco_watch b;
    programma p(b.dir.percorso(), comando_watch(b));
    ASSERT_TRUE(p.attendi(1)) << leggi(p.err);
    // Saves in a row, so that the signal may come during a replacement.
    for (int i = 0; i < 5; ++i) {
      scrivi(b.linea, b.testo_linea + std::string(static_cast<size_t>(i), '\n'));
      std::this_thread::sleep_for(40ms);
    }
    EXPECT_EQ(p.fine(segnale), 0);
    EXPECT_EQ(leggi(p.err).substr(leggi(p.err).size() - 8), "stopped\n");
    nessun_provvisorio({b.uscita, b.dir.percorso()});
  }
}

// The texts' folder removed and made again, as a checkout does, and OUTDIR
// removed meanwhile: the next save compiles, and OUTDIR is made again.
TEST(Watch, ProgramFollowsTheTextsFolderAndRemakesOutdir) {
  banco_watch b;
  const fs::path mine = b.dir.percorso() / "mine";
  fs::create_directories(mine);
  for (const fs::path* t : {&b.linea, &b.treno}) fs::rename(*t, mine / t->filename());
  b.linea = mine / b.linea.filename();
  b.treno = mine / b.treno.filename();
  programma p(b.dir.percorso(), comando_watch(b));
  ASSERT_TRUE(p.attendi(1)) << leggi(p.err);
  fs::remove_all(mine);
  fs::remove_all(b.uscita);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(esegui("init", {mine.string()}).stato, 0);
  ASSERT_TRUE(p.attendi(2)) << leggi(p.err);
  std::ofstream(b.treno, std::ios::app) << "\n";
  ASSERT_TRUE(p.attendi(3)) << leggi(p.err);
  EXPECT_EQ(p.fine(SIGTERM), 0);
  EXPECT_NE(leggi(p.out).find("the output folder " + b.uscita.string() + " was gone: made again"), std::string::npos)
      << leggi(p.out);
  EXPECT_TRUE(fs::exists(b.uscita / "Morsalo_Torvia_R20417.sim"));
  const std::string err = leggi(p.err);
  EXPECT_NE(err.find("Morsalo_Torvia_linea.txt: missing"), std::string::npos) << err;
  EXPECT_NE(err.find("Morsalo_Torvia_linea.txt: back"), std::string::npos) << err;
}

// Under a file-size limit a write fails as any other does: the tool says so
// and leaves no temporary, rather than being killed by SIGXFSZ.
TEST(Watch, FileSizeLimitIsAFailedWrite) {
  banco_watch b;
  programma p(b.dir.percorso(), {SCENARIO_EXE, "compile", b.linea.string(), b.treno.string(), "-o", b.uscita.string()},
              "ulimit -f 1");
  const int stato = p.fine(0);
  EXPECT_NE(stato, 128 + SIGXFSZ) << leggi(p.err);
  EXPECT_NE(stato, 0);
  EXPECT_NE(leggi(p.err).find("No file was replaced."), std::string::npos) << leggi(p.err);
  fs::create_directories(b.uscita);
  nessun_provvisorio({b.uscita});
}
#endif

}  // namespace
