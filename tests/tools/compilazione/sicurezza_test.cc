// What keeps an author's work safe: failed compiles that keep the good files,
// `check`, --strict, and texts saved in other encodings.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "scenario/compilazione/compila.h"
#include "scenario/comandi/comandi.h"
#include "scenario/compilazione/verifica.h"
#include "text/codifica.h"
#include "tools/aiuti_prova.h"
#include "tools/json_prova.h"

namespace {

namespace fs = std::filesystem;
using prova::leggi_file;
using prova::modifiche;

// Two texts in a folder of their own, and a folder for the output.
struct testi {
  // The temporary folder holds both texts under testi/ and the output under out, so the output
  // folder sits beside the texts' folder and never inside it.
  prova::cartella_temporanea t;
  // The constructor does not create the output folder; prodotti treats a missing folder as holding
  // no files, and the check test relies on it never appearing.
  std::string linea, treno, uscita;

  // scrivi returns the full path of each text, and that path is what the commands receive and what
  // the expected messages name.
  testi(const std::string& l, const std::string& tr) {
    linea = t.scrivi("testi/Morsalo_Torvia_linea.txt", l);
    treno = t.scrivi("testi/Morsalo_Torvia_R20417-.txt", tr);
    uscita = t / "out";
  }
  // With both replacement lists empty this writes the built-in texts unchanged, which every test
  // here treats as compiling cleanly.
  explicit testi(const modifiche& l = {}, const modifiche& tr = {})
      : testi(prova::modificato(prova::testo_linea_incorporato(), l),
              prova::modificato(prova::testo_treno_incorporato(), tr)) {}

  // Extra options go after the two texts and "-o OUT", so a call such as compila({"--json"}) runs
  // compile on line, train, -o, out, --json.
  prova::uscita compila(std::vector<std::string> opzioni = {}) const {
    std::vector<std::string> a = {linea, treno, "-o", uscita};
    a.insert(a.end(), opzioni.begin(), opzioni.end());
    return prova::esegui(comando_compile, a);
  }
  // check receives no -o at all, so it has no folder it could write to.
  prova::uscita controlla(std::vector<std::string> opzioni = {}) const {
    std::vector<std::string> a = {linea, treno};
    a.insert(a.end(), opzioni.begin(), opzioni.end());
    return prova::esegui(comando_check, a);
  }

  // Maps each file name in the output folder to its bytes; comparing two such maps checks the set
  // of names and every byte of every file at once.
  std::map<std::string, std::string> prodotti() const {
    std::map<std::string, std::string> f;
    if (!fs::exists(uscita)) return f;
    for (const auto& e : fs::directory_iterator(uscita)) f[e.path().filename().string()] = leggi_file(e.path());
    return f;
  }

  // Expected messages are written with {L}, {T} and {O} because the temporary folder changes from
  // run to run; this puts the real paths in their place.
  std::string con_percorsi(const std::string& s) const {
    return prova::sostituisci(prova::sostituisci(prova::sostituisci(s, "{L}", linea), "{T}", treno), "{O}", uscita);
  }
};

// Dropping the class digit after "curvad" is what these tests use to make a compile fail, and they
// expect it to be reported as error 103.
const modifiche curva_senza_classe = {{"curvad4,  550,", "curvad,  550,"}};

// A good compile, then one that records an error into the same folder: the
// good files stay, byte for byte, and the author is told so.
TEST(FileConservati, AFailedCompileKeepsTheFilesOfTheLastGoodOne) {
  testi d;
  // This first compile fills the folder with three files; they are the baseline that the failed
  // compiles below must leave untouched.
  ASSERT_EQ(d.compila().stato, 0);
  const auto buoni = d.prodotti();
  ASSERT_EQ(buoni.size(), 3u);

  // The line text is rewritten at the same path, so the failing compile targets the very folder
  // the good one filled.
  prova::scrivi_file(d.linea, prova::modificato(prova::testo_linea_incorporato(), curva_senza_classe));
  prova::uscita u = d.compila();
  EXPECT_EQ(u.stato, 1);
  EXPECT_EQ(u.out, "");
  EXPECT_NE(u.err.find("error 103"), std::string::npos) << u.err;
  // The last line of stderr names the recorded error and the output folder, telling the author the
  // files there are from an earlier compile.
  EXPECT_TRUE(u.err.ends_with(d.con_percorsi(
      "\nno file written: error 103 recorded; the files in {O} are those of an earlier compile\n")))
      << u.err;
  EXPECT_TRUE(d.prodotti() == buoni);

  // JSON says what was written: nothing.
  u = d.compila({"--json"});
  EXPECT_EQ(u.stato, 1);
  const auto j = prova::leggi_json(u.out);
  ASSERT_TRUE(j.has_value()) << u.out;
  ASSERT_TRUE(j->contains("files"));
  // "files" lists what this run wrote, here nothing, and "kept" says the earlier files were left
  // in place.
  EXPECT_TRUE((*j)["files"].empty());
  ASSERT_TRUE(j->contains("kept"));
  EXPECT_TRUE((*j)["kept"].get<bool>());
  EXPECT_TRUE(d.prodotti() == buoni);

  // Asked for, the partial files are written as the builder writes them.
  u = d.compila({"--write-on-error", "--json"});
  EXPECT_EQ(u.stato, 1);
  const auto k = prova::leggi_json(u.out);
  ASSERT_TRUE(k.has_value());
  EXPECT_EQ((*k)["files"].size(), 3u);
  EXPECT_FALSE((*k)["kept"].get<bool>());
  EXPECT_FALSE(d.prodotti() == buoni);
}

TEST(FileConservati, AnEmptyFolderIsSaidToHoldNoEarlierFiles) {
  // With no earlier compile to keep, the closing line says the folder holds no earlier files, and
  // the folder stays empty or absent.
  testi d(curva_senza_classe);
  const prova::uscita u = d.compila();
  EXPECT_EQ(u.stato, 1);
  EXPECT_TRUE(u.err.ends_with(d.con_percorsi("no file written: error 103 recorded; {O} holds no files of an earlier compile\n")))
      << u.err;
  EXPECT_TRUE(d.prodotti().empty());
}

// A gradient stored otherwise than written is a warning: with --strict it
// fails the compile and the check alike.
TEST(Severo, WarningsCountAsErrors) {
  // A gradient of 200 only raises a warning, so this compile succeeds and leaves files for the
  // --strict run to keep.
  testi d(modifiche{{"pendenza,  16600,   -4", "pendenza,  16600,   200"}});
  ASSERT_EQ(d.compila().stato, 0);
  const auto prima = d.prodotti();
  // The text changes to 201, which still gives a single warning; the closing message counts it as
  // "1 warning".
  prova::scrivi_file(d.linea, prova::modificato(prova::testo_linea_incorporato(), {{"pendenza,  16600,   -4", "pendenza,  16600,   201"}}));

  prova::uscita u = d.compila({"--strict"});
  EXPECT_EQ(u.stato, 1);
  EXPECT_TRUE(u.err.ends_with(
      d.con_percorsi("no file written: 1 warning counted as an error (--strict); the files in {O} are those of an "
                     "earlier compile\n")))
      << u.err;
  EXPECT_TRUE(d.prodotti() == prima);

  // Without --strict the same warning leaves check at status 0; --strict turns it into status 1,
  // and a later compile without --strict still succeeds.
  EXPECT_EQ(d.controlla().stato, 0);
  EXPECT_EQ(d.controlla({"--strict"}).stato, 1);
  EXPECT_EQ(d.compila().stato, 0);
}

TEST(Controllo, WritesNothingAndReportsInTheOrderOfTheTexts) {
  testi d(modifiche{{"pendenza,  16600,   -4", "pendenza,  16600,   200"}},
          modifiche{{"segnale,    9450,", "segnale,    9550,"}});
  const prova::uscita u = d.controlla();
  EXPECT_EQ(u.stato, 1);
  EXPECT_EQ(u.out, "");
  // Both positions are found in one stderr; avviso before errore shows that the line text's report
  // comes ahead of the train text's.
  const size_t avviso = u.err.find(d.linea + ":32:21: warning:");
  const size_t errore = u.err.find(d.treno + ":39:13: error 16 at 9550 m:");
  EXPECT_NE(avviso, std::string::npos) << u.err;
  EXPECT_NE(errore, std::string::npos) << u.err;
  EXPECT_LT(avviso, errore);
  // check never creates the output folder, even though the texts hold an error.
  EXPECT_FALSE(fs::exists(d.uscita));

  const prova::uscita j = d.controlla({"--json"});
  EXPECT_EQ(j.stato, 1);
  const auto v = prova::leggi_json(j.out);
  ASSERT_TRUE(v.has_value()) << j.out;
  EXPECT_EQ((*v)["numero_errore"].get<int>(), 16);
  // Unlike compile's JSON, check's JSON carries no "files" key, since check writes nothing.
  EXPECT_FALSE(v->contains("files"));
  EXPECT_EQ((*v)["warnings"].size(), 1u);

  testi buono;
  // With this data file beside the good texts, check prints nothing on either stream.
  buono.t.scrivi(std::string("testi/") + prova::nome_dati_treno, prova::dati_treno_rapido);
  const prova::uscita b = buono.controlla();
  EXPECT_EQ(b.stato, 0);
  EXPECT_EQ(b.err, "");
  EXPECT_EQ(b.out, "");

  // Status 2 marks a usage error: a single text, a train text that does not exist, and an encoding
  // name that is not accepted.
  EXPECT_EQ(prova::esegui(comando_check, {buono.linea}).stato, 2);
  EXPECT_EQ(prova::esegui(comando_check, {buono.linea, buono.t / "nessuno.txt"}).stato, 2);
  EXPECT_EQ(buono.controlla({"--encoding", "latin9"}).stato, 2);
}

// Builds a UTF-16 text from Windows-1252 bytes: the mark FE FF for big-endian or FF FE for
// little-endian, then each unit as two bytes in that order; 'A' (U+0041) becomes 00 41 big-endian
// and 41 00 little-endian.
std::string utf16(const std::string& cp1252, bool grande) {
  std::string out = grande ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t u : cp1252_a_utf16(cp1252)) {
    const char alto = static_cast<char>(u >> 8), basso = static_cast<char>(u & 0xFF);
    out += grande ? alto : basso;
    out += grande ? basso : alto;
  }
  return out;
}

// A sign text with an accented letter, saved in each encoding, compiles to
// the bytes of the Windows-1252 text.
TEST(Codifiche, EachEncodingCompilesToTheWindows1252Files) {
  // The reference is the accented text saved as plain Windows-1252, compiled with no options; its
  // files are what every encoding below must reproduce.
  const modifiche cal = {{"(PROVINCIA)(DI TORVIA)", "(PROVINCIA)(DI CAL\xC8)"}};
  const std::string linea = prova::modificato(prova::testo_linea_incorporato(), cal);
  const std::string treno = prova::testo_treno_incorporato();
  testi riferimento(linea, treno);
  ASSERT_EQ(riferimento.compila().stato, 0);
  const auto attesi = riferimento.prodotti();

  struct caso {
    const char* nome;
    std::string linea, treno;
    const char* nota;  // on the line text; empty: no note
    std::vector<std::string> opzioni;
  };
  const std::vector<caso> casi = {
      {"windows-1252", linea, treno, "", {}},
      {"utf-8", cp1252_a_utf8(linea), treno, "read as UTF-8 and converted", {}},
      {"utf-8 with a mark", "\xEF\xBB\xBF" + cp1252_a_utf8(linea), treno,
       "read as UTF-8 (it has a byte-order mark) and converted", {}},
      {"utf-16 le", utf16(linea, false), treno, "read as UTF-16 (little-endian)", {}},
      {"utf-16 be", utf16(linea, true), utf16(treno, true), "read as UTF-16 (big-endian)", {}},
      {"utf-8 forced on both", cp1252_a_utf8(linea), cp1252_a_utf8(treno), "read as UTF-8 and converted",
       {"--encoding", "utf-8"}},
  };
  for (const caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Each case writes its own texts into a fresh temporary folder, so no case sees another's
    // output.
    testi d(c.linea, c.treno);
    const prova::uscita u = d.compila(c.opzioni);
    EXPECT_EQ(u.stato, 0) << u.err;
    const std::string nota = c.nota;
    if (nota.empty()) {
      EXPECT_EQ(u.err, "");
    } else {
      // rfind with position 0 only matches at the very start, so this checks that stderr begins
      // with the note on the line text.
      EXPECT_EQ(u.err.rfind(d.linea + ": note: " + nota, 0), 0u) << u.err;
    }
    EXPECT_TRUE(d.prodotti() == attesi);
    // The text on disk stays as it was saved: conversion happens only on what the compiler reads.
    EXPECT_EQ(leggi_file(d.linea), c.linea);
  }
}

TEST(Codifiche, WhatCannotBeWindows1252IsAUsageError) {
  const std::string linea = prova::testo_linea_incorporato();
  struct caso {
    const char* nome;
    std::string byte;
    std::vector<std::string> opzioni;
    std::string err;
  };
  // One case holds a UTF-8 character with no Windows-1252 byte; the other holds a lone
  // Windows-1252 byte while UTF-8 is forced.
  const std::vector<caso> casi = {
      {"a character outside the code page",
       prova::sostituisci(linea, "(PROVINCIA)(DI TORVIA)", "(PROVINCIA)(DI \xC3\xA8\xC5\x81\xC3\xB3" "DZ)"), {},
       "{L}:61:48: error: the character \"\xC5\x81\" (U+0141) has no Windows-1252 byte, and the simulator reads "
       "Windows-1252 texts: write it with a character Windows-1252 holds (the text was read as UTF-8)\n"},
      {"a byte that is not UTF-8, UTF-8 forced", prova::sostituisci(linea, "(DI TORVIA)", "(DI CAL\xC8)"),
       {"--encoding", "utf-8"},
       "{L}:61:50: error: the text is not valid UTF-8: byte 0xC8 does not begin a valid UTF-8 character; give "
       "--encoding windows-1252 for a Windows-1252 text\n"},
  };
  for (const caso& c : casi) {
    SCOPED_TRACE(c.nome);
    testi d(c.byte, prova::testo_treno_incorporato());
    const prova::uscita u = d.compila(c.opzioni);
    EXPECT_EQ(u.stato, 2);
    EXPECT_EQ(u.err, d.con_percorsi(c.err));
    // An encoding error is a usage error: status 2, the same message from compile and from check,
    // and no files written.
    EXPECT_TRUE(d.prodotti().empty());
    const prova::uscita k = d.controlla(c.opzioni);
    EXPECT_EQ(k.stato, 2);
    EXPECT_EQ(k.err, d.con_percorsi(c.err));
  }
}

// Columns count characters as an editor shows them, not the bytes of the file.
TEST(Codifiche, ColumnsOfAConvertedTextCountCharacters) {
  // The changed record carries an accented letter before its comma and an unreadable number "3x0"
  // after it.
  const std::string treno = prova::modificato(prova::testo_treno_incorporato(), {{"sabbia,    300", "sabbia \xE8,    3x0"}});
  testi d(prova::testo_linea_incorporato(), "\xEF\xBB\xBF" + cp1252_a_utf8(treno));
  const prova::uscita u = d.controlla();
  EXPECT_EQ(u.stato, 1);
  // Column 14 counts the accented letter as one character, although UTF-8 stores it in two bytes:
  // s-a-b-b-i-a, a space, the letter, a comma and four spaces take columns 1 to 13, so "3x0"
  // starts at 14, and the caret line has 13 spaces.
  EXPECT_NE(u.err.find(d.treno + ":4:14: error 25"), std::string::npos) << u.err;
  EXPECT_NE(u.err.find("sabbia \xC3\xA8,    3x0\n             ^\n"), std::string::npos) << u.err;
}

// Mixed bytes are not UTF-8: the text is read byte for byte, as the builder does.
TEST(Codifiche, MixedBytesAreWindows1252) {
  // The replacement holds one valid UTF-8 sequence and one lone Windows-1252 byte, so the text as
  // a whole cannot be read as UTF-8.
  const std::string linea =
      prova::sostituisci(prova::testo_linea_incorporato(), "(DI TORVIA)", "(DI CAL\xC3\xA8 CAL\xE8)");
  testi d(linea, prova::testo_treno_incorporato());
  const prova::uscita u = d.compila({"--json"});
  EXPECT_EQ(u.stato, 0);
  const auto j = prova::leggi_json(u.out);
  ASSERT_TRUE(j.has_value()) << u.out;
  // "encodings" has one entry per text; the first, the line text, was read as windows-1252 and not
  // converted.
  const auto& codifiche = (*j)["encodings"];
  ASSERT_EQ(codifiche.size(), 2u);
  EXPECT_EQ(codifiche[0]["encoding"], "windows-1252");
  EXPECT_FALSE(codifiche[0]["converted"].get<bool>());
  // Forcing windows-1252 on the same text gives identical files, so the automatic choice read the
  // mixed bytes the same way.
  testi r(linea, prova::testo_treno_incorporato());
  ASSERT_EQ(r.compila({"--encoding", "windows-1252"}).stato, 0);
  EXPECT_TRUE(d.prodotti() == r.prodotti());
}

}  // namespace
