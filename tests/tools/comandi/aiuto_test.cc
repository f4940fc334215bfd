// The help and the usage errors, in the author's language: every word the
// help shows has its Italian, and each way of asking picks the language.
#include "scenario/comandi/aiuto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "scenario/comandi/comandi.h"
#include "scenario/lingua/catalogo.h"
#include "tools/aiuti_prova.h"

namespace {


// A new option, description or footer without its Italian fails here.
TEST(Aiuto, EveryWordOfTheHelpHasItsItalian) {
  // The help's texts are drawn from the command table itself. The non-empty check guards the loop
  // below: on an empty list it would pass without checking anything.
  const std::vector<std::string> testi = testi_da_tradurre_dell_aiuto(comandi_scenario());
  ASSERT_FALSE(testi.empty());
  for (const std::string& t : testi) {
    // A linear scan of the catalogue array. An entry counts only when its context is "aiuto" and
    // its English matches exactly, so the same English under another context does not cover the
    // help.
    const voce_catalogo* v = std::find_if(catalogo_it, catalogo_it + voci_catalogo_it, [&](const voce_catalogo& c) {
      return std::string_view(c.contesto) == "aiuto" && std::string_view(c.inglese) == t;
    });
    // find_if yields the end pointer when nothing matched. ASSERT stops at the first missing text
    // before that pointer is dereferenced.
    ASSERT_NE(v, catalogo_it + voci_catalogo_it) << "no Italian for the help's text: " << t;
    // An entry that is present but has an empty Italian still fails.
    EXPECT_NE(*v->italiano, '\0') << t;
    // The names in braces must be the same in both languages. A translation that drops or renames
    // a placeholder fails even though its entry exists.
    EXPECT_EQ(prova::nomi_tra_graffe(v->italiano), prova::nomi_tra_graffe(t)) << t;
  }
}

// Builds an argv with "scenario" put in front as the program name, runs the dispatcher in process
// on string streams and returns the status and both outputs. The words are taken by value, so the
// pointers from data() stay valid through the call. No trailing null pointer is added; argc counts
// only the words.
prova::uscita scenario(std::vector<std::string> parole) {
  parole.insert(parole.begin(), "scenario");
  std::vector<char*> argv;
  for (std::string& p : parole) argv.push_back(p.data());
  std::ostringstream out, err;
  prova::uscita u;
  u.stato = esegui_scenario(static_cast<int>(argv.size()), argv.data(), out, err);
  u.out = out.str();
  u.err = err.str();
  return u;
}

// --lang anywhere on the line (before the command too), for every command,
// and for the general help; English stays as it was.
TEST(Aiuto, TheHelpAndTheUsageErrorsSpeakTheLanguageAsked) {
  // Each case gives the words, the expected status, and one fragment that must appear in standard
  // output and one in standard error. An empty fragment is found in any string, so "" leaves that
  // stream unchecked.
  const struct {
    std::vector<std::string> parole;
    int stato;
    const char* in_out;
    const char* in_err;
  } casi[] = {
      {{"help", "compile", "--lang", "it"}, 0, "uso: scenario compile LINE_TEXT TRAIN_TEXT -o OUTDIR [opzioni]\n\nCompila", ""},
      {{"compile", "--help", "--lang=it"}, 0, "\nOpzioni:\n  -h,--help             mostra questo aiuto ed esci\n", ""},
      {{"--lang", "it", "inspect", "--help"}, 0, "\nArgomenti:\n", ""},
      {{"--lang", "it", "--help"}, 0, "uso: scenario <comando> [argomenti]\n", ""},
      {{"help", "--lang", "it"}, 0, "\ncomandi:\n  init            scrive in DIR", ""},
      {{"help", "compile", "--lang", "en"}, 0, "usage: scenario compile LINE_TEXT TRAIN_TEXT -o OUTDIR [options]\n\nCompiles", ""},
      {{"--lang", "it", "check", "a", "--bogus"}, 2, "",
       "scenario check: Questo argomento non era previsto: --bogus\n"
       "uso: scenario check LINE_TEXT TRAIN_TEXT [opzioni]  (vedi 'scenario check --help')\n"},
      // A command that speaks no message of its own still takes --lang.
      {{"diff", "--lang", "it", "--nope"}, 2, "", "uso: scenario diff"},
      {{"nope", "--lang", "it"}, 2, "", "scenario: comando sconosciuto 'nope'\n\nuso: scenario <comando>"},
      {{"--lang", "it"}, 2, "", "scenario: nessun comando indicato\n"},
      {{"help", "a", "b", "--lang", "it"}, 2, "", "scenario: help accetta al più un comando\n"},
      // The reasons of the commands of two texts.
      {{"check", "--lang", "it"}, 2, "",
       "scenario check: servono un testo di linea e un testo di treno\nuso: scenario check LINE_TEXT TRAIN_TEXT [opzioni]"},
      {{"compile", "a", "b", "--lang", "it"}, 2, "", "scenario compile: non hai indicato la cartella di uscita (-o OUTDIR)\n"},
      {{"timing", "a", "b", "c", "--lang", "it"}, 2, "",
       "scenario timing: si calcola la marcia solo di un testo di linea e di un testo di treno\n"},
      {{"check", "--bogus"}, 2, "",
       "scenario check: The following argument was not expected: --bogus\n"
       "usage: scenario check LINE_TEXT TRAIN_TEXT [options]  (see 'scenario check --help')\n"},
  };
  for (const auto& c : casi) {
    const prova::uscita u = scenario(c.parole);
    std::string riga;
    // The words are joined with spaces only for the failure messages.
    for (const std::string& p : c.parole) riga += p + " ";
    EXPECT_EQ(u.stato, c.stato) << riga << u.err;
    // Fragments are searched for rather than compared whole, so the rest of the help text may
    // change without breaking these cases.
    EXPECT_NE(u.out.find(c.in_out), std::string::npos) << riga << "\n" << u.out;
    EXPECT_NE(u.err.find(c.in_err), std::string::npos) << riga << "\n" << u.err;
  }
}

TEST(Aiuto, TheLanguageOfTheWordsIsTheLastLangGiven) {
  using v = std::vector<std::string>;
  // Both "--lang X" and "--lang=X" are read wherever they stand. When several are given, the last
  // wins: "--lang it --lang en" gives "en".
  EXPECT_EQ(lingua_degli_argomenti(v{"a", "--lang", "it"}), "it");
  EXPECT_EQ(lingua_degli_argomenti(v{"--lang=en", "x"}), "en");
  EXPECT_EQ(lingua_degli_argomenti(v{"--lang", "it", "--lang", "en"}), "en");
  // A trailing --lang with no value gives no language. "--language" is not taken as a longer
  // spelling of --lang.
  EXPECT_EQ(lingua_degli_argomenti(v{"x", "--lang"}), std::nullopt);
  EXPECT_EQ(lingua_degli_argomenti(v{"--language", "it"}), std::nullopt);
}

}  // namespace
