/*
 * Tests the watch command in three ways: one round at a time in this process through giro_watch,
 * its usage errors through esegui_comando, and, when SCENARIO_EXE is defined and the system is not
 * Windows, the built program spawned and fed edits while it runs. banco_watch makes a temporary
 * folder, has `init` fill it with the built-in texts, and keeps the paths of the line text, train
 * text, output folder and map. impostazioni turns those paths into watch settings and makes the
 * output folder. The rounds of the first test run in order, and each one checks what the round
 * before it left on disk.
 */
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

// Runs a subcommand by name through prova::esegui, which returns its exit status and what it wrote
// to its streams. The name is captured by reference, which holds because the lambda only runs
// inside this call.
prova::uscita esegui(const std::string& nome, const std::vector<std::string>& argomenti) {
  return prova::esegui([&nome](const std::vector<std::string>& a, std::ostream& out,
                               std::ostream& err) { return esegui_comando(nome, a, out, err); },
                       argomenti);
}

// Reads the whole file as bytes. A missing file gives an empty string, because the unopened stream
// yields no characters.
std::string leggi(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// before the next line reads it or the watch sees it.
void scrivi(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary | std::ios::trunc) << s; }

// The built-in texts in a folder, and a watch of them into its "out".
struct banco_watch {
  prova::cartella_temporanea dir;
  fs::path linea, treno, uscita, mappa;
  std::string testo_linea;

  // `init` must succeed first: the paths below are the names it writes. testo_linea keeps the
  // unspoiled line text so a test can put it back after spoiling the file.
  banco_watch() {
    EXPECT_EQ(esegui("init", {dir.percorso().string()}).stato, 0);
    linea = dir.percorso() / "Morsalo_Torvia_linea.txt";
    treno = dir.percorso() / "Morsalo_Torvia_R20417-.txt";
    uscita = dir.percorso() / "out";
    mappa = dir.percorso() / "mappa.svg";
    testo_linea = leggi(linea);
  }

  // The output folder is made each time settings are asked for, so a round always has a folder to
  // write into.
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

// The first round on the texts from init must compile clean and write three files and the map. Its
// verdict is matched whole, with the clock time and the milliseconds, so any extra output fails
// the match.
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
  // Kept to show that the failing round below leaves the last good .sim exactly as it was.
  const std::string sim = leggi(b.uscita / "Morsalo_Torvia_R20417.sim");

  // An error: the files stay, the map says so.
  scrivi(b.linea, b.senza_lunghezza());
  // Clears the captured text so each round's checks see only its own verdict.
  out.str("");
  e = giro_watch(s, out);
  // A spoiled length still gives a verdict: fallito is set and no file is written, but the map is
  // drawn and carries an element with id compile-error.
  EXPECT_TRUE(e.compilato && e.fallito && e.mappa_scritta);
  EXPECT_EQ(e.file_scritti, 0u);
  EXPECT_NE(out.str().find(" compiled, 1 error, "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("error 26"), std::string::npos) << out.str();
  EXPECT_EQ(leggi(b.uscita / "Morsalo_Torvia_R20417.sim"), sim);
  EXPECT_NE(leggi(b.mappa).find("id=\"compile-error\""), std::string::npos);

  // A text that cannot be read: said, nothing else done.
  fs::remove(b.linea);
  out.str("");
  e = giro_watch(s, out);
  // With the line text removed the round cannot read its input, so compilato is false and the
  // verdict names the unreadable file.
  EXPECT_FALSE(e.compilato);
  EXPECT_NE(out.str().find(" not compiled: cannot read "), std::string::npos) << out.str();

  // An error in a compile that leaves a grid: with --write-on-error its
  // files are written, and its map drawn with the error in the title.
  std::string con_errore = b.testo_linea;
  // A signal whose first value is -5 is inserted before the [curve] section. Whether that fails is
  // up to the compile, so the written-files checks run only when the round did fail.
  const size_t curve = con_errore.find("[curve]");
  ASSERT_NE(curve, std::string::npos);
  con_errore.insert(curve, "[segnali]\nsegnale, -5, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0\n");
  scrivi(b.linea, con_errore);
  // With scrivi_con_errore set, a failing round that still leaves a grid must write its three
  // files and mark the map's title.
  s.scrivi_con_errore = true;
  out.str("");
  e = giro_watch(s, out);
  EXPECT_TRUE(e.compilato) << out.str();
  if (e.fallito) {
    EXPECT_EQ(e.file_scritti, 3u) << out.str();
    EXPECT_NE(leggi(b.mappa).find("(compiled with an error)"), std::string::npos);
  }
}

// Each case must exit with status 2, and the first line of stderr must match exactly; later lines
// are not compared. The last case shows that --map may not name a watched text, even when written
// with a leading "./".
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
// The built program, watching; its output goes to files of the folder.
TEST(Watch, ProgramCompilesOnEverySaveAndStopsCleanlyOnCtrlC) {
  // Runs the built program as it would run in a terminal, with stdout and stderr sent to files in
  // the temporary folder so the test can poll them.
  banco_watch b;
  const fs::path out = b.dir.percorso() / "watch.out", err = b.dir.percorso() / "watch.err";
  std::vector<std::string> a = {SCENARIO_EXE, "watch", b.linea.string(), b.treno.string(), "-o", b.uscita.string(),
                                "--map", b.mappa.string()};
  // argv points into the strings of `a`, so `a` must stay alive and unchanged until posix_spawn
  // returns. The trailing null ends the list, as exec requires.
  std::vector<char*> argv;
  for (std::string& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t azioni;
  posix_spawn_file_actions_init(&azioni);
  // The file actions open descriptors 1 and 2 in the child only, truncating them, so every verdict
  // read comes from this run.
  posix_spawn_file_actions_addopen(&azioni, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&azioni, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  // ASSERT returns early on failure, before anything below waits on a pid that was never set.
  ASSERT_EQ(posix_spawn(&pid, argv[0], &azioni, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&azioni);

  // Counts verdicts by the " compiled, " each one contains. A " not compiled: " verdict has no
  // comma after "compiled", so it is not counted.
  auto verdetti = [&] {
    const std::string t = leggi(out);
    size_t n = 0;
    for (size_t i = t.find(" compiled, "); i != std::string::npos; i = t.find(" compiled, ", i + 1)) ++n;
    return n;
  };
  // Polls every 10 ms for up to 10 s until at least n verdicts are out. On timeout it returns
  // false, so the ASSERT stops the test and prints the program's stderr.
  auto attendi = [&](size_t n) {
    for (auto fine = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < fine;) {
      if (verdetti() >= n) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  };
  // The first verdict is the initial compile, before any edit, so each verdict after it belongs to
  // a save.
  ASSERT_TRUE(attendi(1)) << leggi(err);
  // Saved with an error, by a temporary file renamed over the text.
  scrivi(b.dir.percorso() / "tmp.swp", b.senza_lunghezza());
  // The text is replaced by a rename, as editors that save through a swap file do. The second
  // verdict is awaited, so the watch has to notice a file replaced this way.
  fs::rename(b.dir.percorso() / "tmp.swp", b.linea);
  ASSERT_TRUE(attendi(2)) << leggi(err);
  // Mended, in place.
  scrivi(b.linea, b.testo_linea);
  // Rewriting the file in place with the good text must give a third round.
  ASSERT_TRUE(attendi(3)) << leggi(err);
  // The pause followed by an exact count of 3 checks that no save produced a second, late round.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(verdetti(), 3u);

  // SIGINT, as Ctrl-C sends, must end the program with a normal exit and status 0, not a death by
  // the signal.
  kill(pid, SIGINT);
  int stato = -1;
  ASSERT_EQ(waitpid(pid, &stato, 0), pid);
  EXPECT_TRUE(WIFEXITED(stato));
  EXPECT_EQ(WEXITSTATUS(stato), 0);
  // The failing round's verdict says "1 error" and that the last good files stay. The rfind
  // comparison requires the last verdict of all to be the clean one.
  const std::string testo = leggi(out);
  EXPECT_TRUE(std::regex_search(testo, std::regex(" compiled, 1 error, \\d+ warnings?, no file written \\(the last good "
                                                   "files stay\\), the map drawn in \\d+ ms\n")))
      << testo;
  EXPECT_EQ(testo.rfind(" compiled, 0 errors, 0 warnings, 3 files and the map written"), testo.rfind(" compiled, "));
  // stderr must end with "stopped" on its own line. The map holds no compile-error because the
  // last round was good.
  EXPECT_EQ(leggi(err).substr(leggi(err).size() - 8), "stopped\n");
  EXPECT_EQ(leggi(b.mappa).find("compile-error"), std::string::npos);
  // Neither folder may keep a .part file after the stop.
  for (const fs::path& d : {b.uscita, b.dir.percorso()}) {
    for (const auto& f : fs::directory_iterator(d)) EXPECT_NE(f.path().extension(), ".part") << f.path();
  }
}
#endif

}  // namespace
