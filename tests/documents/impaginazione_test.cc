/*
 * Tests the text layout of the printed documents: centring in fixed boxes, the timetable card, the
 * slowdown order and the notes. Each test starts from a default data set and changes one thing. It
 * then checks either the lines the layout returns or the message of the errore_esecuzione it
 * throws. errore_di turns a throw into its message, so an empty string stands for no error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/dati_note.h"
#include "documents/dati_rallentamenti.h"
#include "documents/dati_scheda.h"
#include "documents/impaginazione.h"
#include "model/errore_esecuzione.h"

namespace {

// The message of the error `f` throws, or "" when it throws none.
template <typename F>
std::string errore_di(F f) {
  // Only errore_esecuzione is caught; any other exception escapes and fails the test.
  try {
    f();
  } catch (const errore_esecuzione& e) {
    return e.what();
  }
  return "";
}

TEST(Impaginazione, BoxesCentreWithTheOddBlankOnTheRight) {
  // The 11 blanks split as 5 on the left and 6 on the right; for "146", the 9 blanks split as 4
  // and 5.
  EXPECT_EQ(al_centro("A", 12), "     A      ");
  EXPECT_EQ(al_centro("146", 12), "    146     ");
  EXPECT_EQ(al_centro("", 3), "   ");
  EXPECT_EQ(al_centro("12345", 5), "12345");
  // Text wider than its box throws rather than being cut.
  EXPECT_NE(errore_di([] { al_centro("123456", 5); }), "");
}

TEST(Impaginazione, TheCardKeepsItsLengthWhateverItsRows) {
  const size_t lunghezza = impagina_scheda(scheda_predefinita()).size();
  for (size_t n : {size_t{0}, size_t{1}, righe_scheda_massime}) {
    scheda_treno s = scheda_predefinita();
    // New rows copy this template, and a size below the default drops rows.
    s.righe.resize(n, riga_scheda{"", "1.000", "", "X", "", "10.00+", "", ""});
    const std::vector<std::string> e = impagina_scheda(s);
    EXPECT_EQ(e.size(), lunghezza) << n;
    // The note row stays where it is, under the last row of room.
    EXPECT_EQ(e[38].substr(0, 15), " |     |   SEGU") << n;
  }
}

TEST(Impaginazione, TooManyRowsIsAnErrorNamingWhatDoesNotFit) {
  scheda_treno s = scheda_predefinita();
  s.righe.resize(righe_scheda_massime + 1);
  EXPECT_EQ(errore_di([&] { impagina_scheda(s); }),
            "the timetable card has room for 21 rows, not 22");
  ordine_rallentamento o = ordine_predefinito();
  o.rallentamenti.resize(rallentamenti_massimi + 1);
  EXPECT_EQ(errore_di([&] { impagina_rallentamenti(o); }),
            "the slowdown order has room for 8 slowdowns, not 9");
  // Exactly the maximum fits, and the order keeps its default length.
  o.rallentamenti.resize(rallentamenti_massimi);
  EXPECT_EQ(impagina_rallentamenti(o).size(), impagina_rallentamenti(ordine_predefinito()).size());
}

TEST(Impaginazione, AHeadFieldTooLongForItsBoxIsAnError) {
  struct caso {
    const char* campo;
    void (*cambia)(scheda_treno&);
  };
  const caso casi[] = {
      {"numero", [](scheda_treno& s) { s.numero = "123456789"; }},
      {"categoria", [](scheda_treno& s) { s.categoria = "123456789012345"; }},
      {"localita", [](scheda_treno& s) { s.righe[0].localita = std::string(27, 'X'); }},
      {"passaggio", [](scheda_treno& s) { s.righe[1].passaggio = "12.44+12.44+"; }},
  };
  for (const caso& c : casi) {
    scheda_treno s = scheda_predefinita();
    c.cambia(s);
    EXPECT_NE(errore_di([&] { impagina_scheda(s); }), "") << c.campo;
  }
}

TEST(Impaginazione, NotesBreakParagraphsAtBlanks) {
  note_scenario n = note_predefinite();
  // With its blank, parola plus "abcd" is exactly larghezza_note wide, so it stays on one line;
  // "abcde" makes it one too long, so that word moves to the next line.
  const std::string parola(larghezza_note - 5, 'x');
  n.paragrafi = {"uno  due", "", parola + " abcd", parola + " abcde", std::string(100, 'y')};
  n.scenari_precedenti = {};
  const std::vector<std::string> e = impagina_note(n);
  const std::vector<std::string> attese = {
      "uno due", "", parola + " abcd", parola, "abcde", std::string(100, 'y')};
  ASSERT_GE(e.size(), 6u + attese.size());
  for (size_t i = 0; i < attese.size(); ++i) EXPECT_EQ(e[6 + i], attese[i]) << i;
  EXPECT_EQ(e[6 + attese.size() + 3], "SCENARI PRECEDENTEMENTE REALIZZATI:");
  EXPECT_EQ(e.size(), 6 + attese.size() + 5 + 1);
}

}  // namespace
