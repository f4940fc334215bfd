// The ways a long-running command is asked to end, in process: the signal
// only marks the end, and a replacement of the files under way is finished.
#include "scenario/base/segnali.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "scenario/base/sostituzione_insieme.h"
#include "tools/aiuti_prova.h"

#ifndef _WIN32
#include <signal.h>
#endif

namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
TEST(Segnali, EndingSignalsDuringAReplacementLetItFinish) {
  for (const int segnale : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(segnale);
    prova::cartella_temporanea t;
    archivio_disco disco(t.percorso());
    const std::vector<std::string> nomi = {"A_linea.dat", "A_T.sim", "A_T.dat"};
    for (const std::string& n : nomi) t.scrivi(n, "vecchio");
    std::vector<file_insieme> nuovi;
    for (const std::string& n : nomi) nuovi.push_back(file_di_byte(n, "nuovo"));
    std::atomic<bool> fermo{false};
    {
      fermo_su_interruzione f(fermo);
      // The signal comes between the first rename and the second: without
      // a handler it ends the process there, the set half replaced.
      const fallimento perche = sostituisci_insieme(disco, nuovi, -1, [&](size_t i) {
        if (i == 1) raise(segnale);
      });
      EXPECT_EQ(perche, std::nullopt);
      EXPECT_TRUE(fermo.load());
    }
    std::map<std::string, std::string> visti;
    for (const auto& e : fs::directory_iterator(t.percorso())) {
      visti[e.path().filename().string()] = prova::leggi_file(e.path());
    }
    const std::map<std::string, std::string> attesi = {{nomi[0], "nuovo"}, {nomi[1], "nuovo"}, {nomi[2], "nuovo"}};
    EXPECT_EQ(visti, attesi);
  }
  // The earlier handling is back once the object is gone.
  struct sigaction ora {};
  sigaction(SIGTERM, nullptr, &ora);
  EXPECT_EQ(ora.sa_handler, SIG_DFL);
}

TEST(Segnali, FileSizeLimitIsAFailedWriteNotAnEnd) {
  struct sigaction prima {};
  sigaction(SIGXFSZ, nullptr, &prima);
  ignora_limite_dimensione_file();
  struct sigaction ora {};
  sigaction(SIGXFSZ, nullptr, &ora);
  EXPECT_EQ(ora.sa_handler, SIG_IGN);
  sigaction(SIGXFSZ, &prima, nullptr);
}
#endif

}  // namespace
