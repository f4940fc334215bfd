/*
 * Checks that the reference tables behind `explain` agree with what the compile does, with what
 * the command prints, and with the pages kept on disk. compila stores a line text and a train text
 * from memory and reports the error code and the keys of the warned records. compila_esempio
 * places one table example into the smallest texts that can hold it. The later tests run
 * comando_explain through prova::esegui and compare its output with the tables, with the English
 * and Italian doc pages, with the cells of the built-in scenario, and with the Italian catalogue.
 * lingua_ambiente sets SCENARIO_LANG for a block and restores the earlier value when the block
 * ends.
 */
#include "scenario/riferimento/spiega.h"
#include "scenario/base/formato.h"
#include "scenario/compilazione/registro_avvisi.h"
#include "scenario/comandi/comandi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/memorizza_percorso.h"
#include "formato/codifiche.h"
#include "model/diagnostica.h"
#include "model/errori.h"
#include "model/modello.h"
#include "scenario/compilazione/rapporto.h"
#include "scenario/riferimento/riferimento.h"
#include "scenario/riferimento/spiega_avvisi.h"
#include "scenario/lingua/catalogo.h"
#include "scenario/lingua/lingua.h"
#include "text/archivio.h"
#include "text/codifica.h"
#include "text/lettore_campi.h"
#include "tools/aiuti_prova.h"
#include "tools/file_di_prova.h"

namespace {

bool ha(const std::string& testo, const std::string& parte) { return testo.find(parte) != std::string::npos; }

// What compiling a line text and a train text left: the error code and the
// keyword fields that matched nothing.
struct compilato {
  // m.numero_errore after storing; the tests take 0 as a clean compile.
  int32_t errore = 0;
  // The key text of each record the diagnostics flagged as a warning, in the order the warnings
  // were raised.
  std::vector<std::string> avvisi;
};

// The scenario name "Prova" and train code "T1" give the texts the same naming pattern init uses
// (scenario_linea.txt, scenario_train-.txt). m.traccia points at the local d, and d is read before
// the function returns.
compilato compila(const std::string& linea, const std::string& treno) {
  modello m;
  m.nome_scenario = "Prova";
  m.codice_treno = "T1";
  diagnostica d;
  m.traccia = &d;
  archivio_memoria a;
  a.scrivi("Prova_linea.txt", linea);
  a.scrivi("Prova_T1-.txt", treno);
  memorizza_percorso(m, a, 1);
  compilato c;
  c.errore = m.numero_errore;
  for (int32_t r : d.avvisi) c.avvisi.push_back(d.record[static_cast<size_t>(r)].chiave.testo);
  return c;
}

// A record's example line set into the smallest texts that hold it.
compilato compila_esempio(const record_testo& r, const std::string& riga) {
  // Every line text starts with a [generale] section giving a length of 62000, because a line text
  // without its length fails with error 26.
  const std::string linea_base = "[generale]\r\nlunghezza percorso, 62000\r\n";
  // A train record's example goes into the train's [generale], and the line text is then only the
  // base and [fine]. Every line ends in "\r\n".
  if (r.testo == testo_di::treno) return compila(linea_base + "[fine]\r\n", "[generale]\r\n" + riga + "\r\n[fine]\r\n");
  // A line record whose `dove` starts with "general" (rfind at 0 is a prefix test) goes before
  // [corpo]; any other goes inside [corpo].
  const bool generale = std::string(r.dove).rfind("general", 0) == 0;
  if (generale) return compila(linea_base + riga + "\r\n[corpo]\r\n[fine]\r\n", "[generale]\r\n[fine]\r\n");
  return compila(linea_base + "[corpo]\r\n" + riga + "\r\n[fine]\r\n", "[generale]\r\n[fine]\r\n");
}

// Uppercases byte by byte. The cast to unsigned char keeps bytes above 127 from reaching toupper
// as negative values.
std::string maiuscolo(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The tables say what the compile does: each example compiles clean, and its
// keyword in capitals is still recognised exactly when letter case is ignored.
TEST(Riferimento, EveryExampleIsRecognisedByTheCompileAsItsTableSays) {
  for (const record_testo& r : record_dei_testi()) {
    SCOPED_TRACE(r.nome);
    // Each example must compile with error 0 and no warnings. The streamed message is built only
    // when the check fails, so front() is reached only when there is a warning.
    const compilato c = compila_esempio(r, r.esempio);
    EXPECT_EQ(c.errore, 0);
    EXPECT_TRUE(c.avvisi.empty()) << c.avvisi.front();

    const std::string riga = r.esempio;
    const size_t virgola = riga.find(',');
    // Only the keyword, the text before the first comma, is uppercased. A warning must then appear
    // exactly when the table says letter case matters.
    const compilato m = compila_esempio(r, maiuscolo(riga.substr(0, virgola)) + riga.substr(virgola));
    EXPECT_EQ(m.avvisi.empty(), !r.maiuscole_contano);

    // The example names its own kind and no other.
    const std::vector<const record_testo*> trovati = record_per_campo(riga.substr(0, virgola));
    // The keyword must match one record, and that record must be r itself.
    ASSERT_EQ(trovati.size(), 1u);
    EXPECT_EQ(trovati[0], &r);
    // One value per entry of the table: the fields after the keyword.
    size_t campi = 0;
    // The values are everything after the first comma.
    const std::string valori = riga.substr(virgola + 1);
    lettore_campi l(valori);
    // If the last value's width is "text", the values before it are read as longs and the rest as
    // one text; otherwise longs are read until the reader ends. For example, "rallentamento, 4500,
    // 40, 100, 0, 1, 0" has six values, so its table must list six.
    if (r.valori.back().larghezza == std::string("text")) {
      for (size_t i = 0; i + 1 < r.valori.size(); ++i, ++campi) l.leggi_long();
      l.leggi_testo();
      ++campi;
    } else {
      while (!l.fine()) {
        l.leggi_long();
        ++campi;
      }
    }
    EXPECT_TRUE(l.fine());
    EXPECT_EQ(campi, r.valori.size());
  }
}

// Every keyword fragment the two compiles test names exactly one entry.
TEST(Riferimento, EveryKeywordOfTheCompilesHasItsEntry) {
  // The final size check makes this list as long as the record table, so a new record needs its
  // keyword added here.
  const char* const chiavi[] = {
      "lunghezza percorso", "progressiva chilometrica uno", "progressiva chilometrica due",
      "progressiva chilometrica tre", "sfondo uno", "sfondo due", "sfondo tre", "ripetizione segnali 9 codici",
      "pendenza", "curvad3", "montagna", "indicatori_vmax", "cartello_indicatore", "percentuale massa frenata",
      "numero vetture", "velocita", "aderenza", "orologio", "sabbia", "segnale", "rallentamento",
      "abbattimento", "stazione"};
  for (const char* c : chiavi) {
    SCOPED_TRACE(c);
    EXPECT_EQ(record_per_campo(c).size(), 1u);
  }
  EXPECT_EQ(record_dei_testi().size(), std::size(chiavi));
  // And every keyword field of the built-in texts.
  for (const std::vector<std::string>& testo : {elenco_linea(), elenco_treno()}) {
    for (const std::string& riga : testo) {
      const size_t virgola = riga.find(',');
      if (virgola == std::string::npos) continue;
      EXPECT_EQ(record_per_campo(riga.substr(0, virgola)).size(), 1u) << riga;
    }
  }
}

// The remedies must run parallel to the error table: the same length and the same code at each
// index. Each code must then be explained with status 0, nothing on stderr, its "error N:
// description" heading and a "what to change:" line.
TEST(Riferimento, EveryErrorCodeHasWhatToChangeAndEveryRecordItsCodes) {
  int quante = 0;
  const voce_errore* e = tabella_errori(&quante);
  ASSERT_EQ(rimedi_errori().size(), static_cast<size_t>(quante));
  for (int i = 0; i < quante; ++i) {
    SCOPED_TRACE(e[i].codice);
    EXPECT_EQ(rimedi_errori()[static_cast<size_t>(i)].codice, e[i].codice);
    const prova::uscita u = prova::esegui(comando_explain, {std::to_string(e[i].codice)});
    EXPECT_EQ(u.stato, 0);
    EXPECT_EQ(u.err, "");
    EXPECT_TRUE(ha(u.out, "error " + std::to_string(e[i].codice) + ": " + e[i].descrizione)) << u.out;
    EXPECT_TRUE(ha(u.out, "what to change: ")) << u.out;
  }
  // Every error code a record says it can raise must be in the error table.
  for (const record_testo& r : record_dei_testi()) {
    for (int32_t c : r.errori) EXPECT_NE(cerca_errore(c), nullptr) << r.nome << " " << c;
  }
}

// A record's explanation must start with its name and the text it belongs to, quote its example
// and name every value. A reading rule's explanation must start with its title on a line of its
// own. rfind(x, 0) == 0 is the prefix test.
TEST(Explain, EveryKeywordAndRuleByName) {
  for (const record_testo& r : record_dei_testi()) {
    const prova::uscita u = prova::esegui(comando_explain, {r.nome});
    EXPECT_EQ(u.stato, 0) << r.nome;
    EXPECT_EQ(u.out.rfind(std::string(r.nome) + ": " + nome_testo(r.testo), 0), 0u) << u.out;
    EXPECT_TRUE(ha(u.out, std::string("example: ") + r.esempio)) << u.out;
    for (const valore_record& v : r.valori) EXPECT_TRUE(ha(u.out, v.nome)) << r.nome << " " << v.nome;
  }
  for (const regola_lettura& r : regole_di_lettura()) {
    const prova::uscita u = prova::esegui(comando_explain, {r.argomento});
    EXPECT_EQ(u.stato, 0) << r.argomento;
    EXPECT_EQ(u.out.rfind(std::string(r.titolo) + "\n", 0), 0u) << u.out;
  }
}

// A topic is found as the compile would read it as a keyword field.
TEST(Explain, AFieldAsWrittenNamesItsRecord) {
  struct caso {
    const char* argomento;
    const char* inizio;
  };
  // Arguments are matched as the compile reads a keyword field. "curvas6" finds curva, letter case
  // is ignored, the accented UTF-8 spelling finds velocita, the extra "DI" still finds
  // "percentuale massa frenata", and a section name with or without brackets finds the rule about
  // headers.
  const caso casi[] = {
      {"curvas6", "curva: line text"},
      {"SEGNALE", "segnale: train text"},
      {"velocit\xc3\xa0", "velocita: train text"},
      {"PERCENTUALE DI MASSA FRENATA", "percentuale massa frenata: train text"},
      {"[segnali]", "Section headers\n"},
      {"segnali", "Section headers\n"},
      {"[fine]", "The last field is never read\n"},
      {"[Generale]", "Where reading starts"},
      {"generale", "Where reading starts"},
  };
  for (const caso& c : casi) {
    const prova::uscita u = prova::esegui(comando_explain, {c.argomento});
    EXPECT_EQ(u.stato, 0) << c.argomento;
    EXPECT_EQ(u.out.rfind(c.inizio, 0), 0u) << u.out;
  }
}

TEST(Explain, AloneListsEveryTopic) {
  // With no topic, explain lists every topic. Wrapped lines continue after a newline and four
  // spaces, so these are joined back into one space before searching.
  const prova::uscita u = prova::esegui(comando_explain, {});
  EXPECT_EQ(u.stato, 0);
  std::string unito = prova::sostituisci(u.out, "\n    ", " ");
  for (const record_testo& r : record_dei_testi()) EXPECT_TRUE(ha(unito, r.nome)) << r.nome;
  for (const regola_lettura& r : regole_di_lettura()) EXPECT_TRUE(ha(unito, r.argomento)) << r.argomento;
  int quante = 0;
  const voce_errore* e = tabella_errori(&quante);
  // Error codes are listed with commas and the last one ends the line. With codes 1 to N, the
  // checks look for " 1,", " 2," and so on, and " N\n" for the last.
  for (int i = 0; i < quante; ++i) EXPECT_TRUE(ha(unito, " " + std::to_string(e[i].codice) + (i + 1 < quante ? "," : "\n")));
}

// Every case exits with status 2. Option errors add the usage line, while unknown topics do not.
TEST(Explain, UnknownTopicsAndBadOptions) {
  struct caso {
    std::vector<std::string> argomenti;
    std::string errore;
  };
  const caso casi[] = {
      {{"14"}, "scenario explain: no topic '14'; 'scenario explain' lists the topics\n"},
      {{"binario"}, "scenario explain: no topic 'binario'; 'scenario explain' lists the topics\n"},
      {{"--page", "station"},
       "scenario explain: --page is 'line', 'train' or 'errors', not 'station'\n"
       "usage: scenario explain [TOPIC...]  (see 'scenario explain --help')\n"},
      {{"--page", "line", "16"},
       "scenario explain: --page takes no topic\nusage: scenario explain [TOPIC...]  (see 'scenario explain --help')\n"},
      {{"--pages"},
       "scenario explain: The following argument was not expected: --pages\nusage: scenario explain [TOPIC...]  (see 'scenario explain --help')\n"},
  };
  for (const caso& c : casi) {
    const prova::uscita u = prova::esegui(comando_explain, c.argomenti);
    EXPECT_EQ(u.stato, 2);
    EXPECT_EQ(u.err, c.errore);
  }
  // A known topic among unknown ones is still explained.
  const prova::uscita u = prova::esegui(comando_explain, {"binario", "16"});
  EXPECT_EQ(u.stato, 2);
  EXPECT_TRUE(ha(u.out, "error 16: "));
}

TEST(Explain, LinesAreWrappedAtTheirWidthAndKeepParagraphs) {
  // The width counts the first-line prefix: "> uno due" is 9 characters, so "tre" wraps and takes
  // the continuation prefix "  ". After a blank line, the next paragraph also starts with the
  // continuation prefix, not the first one.
  EXPECT_EQ(spezza_righe("uno due tre quattro", 9, "> ", "  "), "> uno due\n  tre\n  quattro\n");
  EXPECT_EQ(spezza_righe("uno\n\ndue", 20, "", "  "), "uno\n\n  due\n");
  // A word longer than the line stands alone.
  EXPECT_EQ(spezza_righe("a lunghissima b", 5, "", ""), "a\nlunghissima\nb\n");
}

}  // namespace

namespace {

// The pages of doc/ are what `explain --page` makes of the tables today.
TEST(PagineRiferimento, DocPagesAreTheTablesOfToday) {
  // Each page must equal its file under SCENARIO_DOC_DIR byte for byte. The failure message gives
  // the command that writes the file again.
  const struct {
    const char* pagina;
    const char* file;
  } pagine[] = {{"line", "testo_linea.md"}, {"train", "testo_treno.md"}, {"errors", "codici_errore.md"}};
  for (const auto& p : pagine) {
    const prova::uscita u = prova::esegui(comando_explain, {"--page", p.pagina});
    ASSERT_EQ(u.stato, 0);
    EXPECT_TRUE(prova::leggi_file(std::filesystem::path(SCENARIO_DOC_DIR) / p.file) == u.out)
        << "doc/" << p.file << " is out of date: run 'scenario explain --page " << p.pagina << " > doc/"
        << p.file << "'";
  }
}

// The worked example of the train page is what the compile makes of the held
// signal of the built-in train.
TEST(PagineRiferimento, TheWorkedSignalIsWhatTheCompileMakes) {
  // Cell 190 of the built-in scenario holds the signal the train page works through. Its four
  // values and its tempo are pinned to the figures the page prints.
  const modello m = prova::scenario_incorporato();
  const cella& c = m.celle[190];
  EXPECT_EQ(c.tipo, segnale);
  EXPECT_EQ(c.valore, 52);
  EXPECT_EQ(c.valore_2, 11);
  EXPECT_EQ(c.valore_3, 0);
  EXPECT_EQ(c.valore_4, 8);
  EXPECT_EQ(c.tempo, 250);
  // Every second cell from 188 down to 182 carries preavviso 81 to 84, the numbers the page cites.
  EXPECT_EQ(m.celle[188].preavviso, 81);
  EXPECT_EQ(m.celle[186].preavviso, 82);
  EXPECT_EQ(m.celle[184].preavviso, 83);
  EXPECT_EQ(m.celle[182].preavviso, 84);
  // The positions the page gives for cell 190, and no others.
  for (int32_t p : {9424, 9425, 9450, 9475, 9476}) EXPECT_EQ(cella_oggetto(p) == 190, p >= 9425 && p <= 9475) << p;
  const std::string pagina = prova::esegui(comando_explain, {"--page", "train"}).out;
  // The page must quote these fragments exactly, × sign and column spacing included, so a change
  // of layout fails as a change of numbers does.
  for (const char* parte : {"segnale,    9450,   2, 5, 1,  0, 0,    2,  2,1,0, 250", "valore = s1 × 10 + d1 = 52",
                            "valore_2 = s2 × 10 + d2 = 11", "valore_3 = s3 × 10 + d3 = 0",
                            "valore_4 = rapp × 10 + sx × 3 + dx = 8", "81 in cell 188, 82 in cell 186, 83 in cell 184 and 84 in cell 182",
                            "tempo is 250", "from 9425 m to 9475 m"}) {
    EXPECT_TRUE(ha(pagina, parte)) << parte;
  }
}

}  // namespace

namespace {

// Every kind of warning is a topic; the sentences on what to change name
// kinds that exist.
TEST(Explain, EveryWarningCode) {
  // The topic list, with wrapped lines joined, for checking that each warning code appears in it.
  const std::string elenco = prova::sostituisci(prova::esegui(comando_explain, {}).out, "\n    ", " ");
  // Each kind of warning, with its lines continued by two spaces joined, must start with "warning
  // CODE: description" and be listed among the topics.
  for (const genere_avviso* g : generi_avviso()) {
    SCOPED_TRACE(g->codice);
    const prova::uscita u = prova::esegui(comando_explain, {g->codice});
    EXPECT_EQ(u.stato, 0);
    const std::string unito = prova::sostituisci(u.out, "\n  ", " ");
    EXPECT_EQ(unito.rfind(std::string("warning ") + g->codice + ": " + g->descrizione + "\n", 0), 0u) << u.out;
    EXPECT_TRUE(ha(elenco, g->codice)) << elenco;
  }
  // Each code that has a remedy sentence must be the code of an existing kind of warning.
  for (const std::string& c : codici_rimedi_avvisi()) {
    bool c_e = false;
    for (const genere_avviso* g : generi_avviso()) c_e = c_e || c == g->codice;
    EXPECT_TRUE(c_e) << c;
  }
  EXPECT_TRUE(ha(prova::esegui(comando_explain, {"record_sconosciuto"}).out, "what to change: "));
}

}  // namespace

namespace {

// Sets SCENARIO_LANG for a block; the tests' own setting comes back after.
class lingua_ambiente {
 public:
  // The earlier value is copied, because the pointer getenv returns may not survive the next
  // change of the environment.
  explicit lingua_ambiente(const char* valore) {
    if (const char* v = std::getenv("SCENARIO_LANG")) prima_ = v;
    metti(valore);
  }
  // Puts the earlier value back, or passes null when the variable was not set before.
  ~lingua_ambiente() { metti(prima_ ? prima_->c_str() : nullptr); }
  // Copying is deleted so only one object restores the variable.
  lingua_ambiente(const lingua_ambiente&) = delete;
  lingua_ambiente& operator=(const lingua_ambiente&) = delete;

 private:
  static void metti(const char* valore) { prova::metti_ambiente("SCENARIO_LANG", valore); }
  std::optional<std::string> prima_;
};


// Every text of explain and of the pages has its Italian in the catalogue
// (which may read as the English does: "km/h"), naming the same values and
// keeping the same paragraphs, the page's "%s" and the blanks at its ends.
TEST(ExplainItaliano, EveryTopicAndEveryEntryOfTheReferenceHasItsItalian) {
  const std::vector<testo_da_tradurre> testi = testi_da_tradurre_di_explain();
  // The list holds every table: a record's meaning, a rule, a remedy, a kind
  // of warning, a page's prose.
  auto elencato = [&](const char* contesto, const char* x) {
    return std::any_of(testi.begin(), testi.end(), [&](const testo_da_tradurre& t) {
      return std::string_view(t.contesto) == contesto && std::string_view(t.inglese) == x;
    });
  };
  // Picks the last entry of each table to check that the list draws from all of them.
  EXPECT_TRUE(elencato(riferimento_ctx, record_dei_testi().back().valori.back().significato));
  EXPECT_TRUE(elencato(riferimento_ctx, regole_di_lettura().back().testo));
  EXPECT_TRUE(elencato(riferimento_ctx, rimedi_errori().back().rimedio));
  EXPECT_TRUE(elencato(descrizione_avviso_ctx, generi_avviso().back()->descrizione));
  for (const testo_da_tradurre& t : testi) {
    SCOPED_TRACE(std::string(t.contesto) + ": " + t.inglese);
    // The catalogue must hold an entry with the same context and English and a non-empty Italian.
    const bool c_e = std::any_of(catalogo_it, catalogo_it + voci_catalogo_it, [&](const voce_catalogo& v) {
      return std::string_view(v.contesto) == t.contesto && std::string_view(v.inglese) == t.inglese && *v.italiano;
    });
    EXPECT_TRUE(c_e) << "po/it.po has no Italian for it";
    const std::string it = traduci(lingua::it, t.contesto, t.inglese);
    const std::string en = t.inglese;
    // The Italian must name the same braced placeholders as the English. After double newlines are
    // swapped for a marker byte, it may have single newlines only when the English does. It must
    // also match the English in paragraph breaks, %s, and leading and trailing spaces.
    EXPECT_EQ(prova::nomi_tra_graffe(it), prova::nomi_tra_graffe(en));
    EXPECT_EQ(prova::sostituisci(it, "\n\n", "\x01").find('\n') == std::string::npos,
              prova::sostituisci(en, "\n\n", "\x01").find('\n') == std::string::npos);
    EXPECT_EQ(ha(it, "\n\n"), ha(en, "\n\n"));
    EXPECT_EQ(ha(it, "%s"), ha(en, "%s"));
    EXPECT_EQ(it.front() == ' ', en.front() == ' ');
    EXPECT_EQ(it.back() == ' ', en.back() == ' ');
  }
  // Every error description, which explain prints too.
  int quante = 0;
  const voce_errore* e = tabella_errori(&quante);
  // Unlike other texts, each error description must have an Italian that differs from its English.
  for (int i = 0; i < quante; ++i) EXPECT_STRNE(traduci(lingua::it, "errore", e[i].descrizione), e[i].descrizione);
}

// A few topics in Italian, each with the words that show it is the Italian
// entry and not the English one; the names of the texts stay as written.
TEST(ExplainItaliano, TopicsReadInItalian) {
  const struct {
    const char* argomento;
    std::vector<const char*> parti;
  } casi[] = {
      {"16",
       {"errore 16: un segnale cade su una cella già occupata\n", "sollevato da: testo del treno\n",
        "posizione: l'errore riporta una posizione in metri\n", "record: segnale\n", "cosa cambiare: Sposta il segnale"}},
      {"102", {"errore 102: ", "posizione: nessuna\n", "cosa cambiare: Metti una riga \"[generale]\""}},
      {"rallentamento",
       {"rallentamento: testo del treno, dopo \"[generale]\"", "maiuscole e minuscole non contano.",
        "valori, in ordine:", "dove comincia il rallentamento", "cella di avviso",
        "esempio: rallentamento,    4500,    40,  100, 0,  1,  0\n"}},
      {"progressiva chilometrica uno",
       {"parola chiave: il campo contiene \"progressiva\" e \"uno\"; maiuscole e minuscole contano.",
        "la misura chilometrica in quella posizione"}},
      {"percentuale massa frenata", {"la percentuale di massa frenata del treno", "percentuale (%, long)"}},
      {"pendenza", {"pendenza (per mille, long)", "memorizzato invariato: da -100 a 155"}},
      {"comments", {"Commenti: campi con un trattino"}},
      {"[fine]", {"L'ultimo campo non viene mai letto"}},
      {"record_sconosciuto",
       {"avviso record_sconosciuto: un campo in posizione di parola chiave",
        "la compilazione prosegue: un avviso non cambia mai i file compilati\n", "cosa cambiare: Correggi"}},
  };
  // Continuation lines indented by two spaces are joined into one space, so a phrase broken across
  // lines still matches.
  for (const auto& c : casi) {
    const prova::uscita u = prova::esegui(comando_explain, {"--lang", "it", c.argomento});
    EXPECT_EQ(u.stato, 0) << c.argomento;
    const std::string unito = prova::sostituisci(u.out, "\n  ", " ");
    for (const char* parte : c.parti) EXPECT_TRUE(ha(unito, parte)) << c.argomento << ": " << parte << "\n" << u.out;
  }
  // The topic list in Italian must begin with its Italian heading and list the error codes under
  // their Italian name.
  const prova::uscita elenco = prova::esegui(comando_explain, {"--lang", "it"});
  EXPECT_EQ(elenco.out.rfind("Argomenti di 'scenario explain ARGOMENTO':\n  lettura dei testi: encoding,", 0), 0u)
      << elenco.out;
  EXPECT_TRUE(ha(elenco.out, "  codici di errore: 1, 2,")) << elenco.out;
  // An unknown topic gives the Italian message and status 2.
  const prova::uscita ignoto = prova::esegui(comando_explain, {"--lang", "it", "binario"});
  EXPECT_EQ(ignoto.stato, 2);
  EXPECT_EQ(ignoto.err, "scenario explain: nessun argomento 'binario'; 'scenario explain' elenca gli argomenti\n");
}

// --lang, then SCENARIO_LANG; a language it does not speak is a usage error.
TEST(ExplainItaliano, TheLanguageIsChosenAsForEveryCommand) {
  // The English default must equal explicit "--lang en". Inside each block below, SCENARIO_LANG
  // chooses Italian, but "--lang" still wins over it.
  const std::string inglese = prova::esegui(comando_explain, {"16"}).out;
  const std::string italiano = prova::esegui(comando_explain, {"--lang", "it", "16"}).out;
  ASSERT_EQ(inglese.rfind("error 16: ", 0), 0u);
  ASSERT_EQ(italiano.rfind("errore 16: ", 0), 0u);
  EXPECT_EQ(prova::esegui(comando_explain, {"--lang", "en", "16"}).out, inglese);
  {
    lingua_ambiente a("it");
    EXPECT_EQ(prova::esegui(comando_explain, {"16"}).out, italiano);
    EXPECT_EQ(prova::esegui(comando_explain, {"--lang", "en", "16"}).out, inglese);
  }
  {
    // A locale-style value with a region and an encoding still chooses Italian.
    lingua_ambiente a("it_IT.UTF-8");
    EXPECT_EQ(prova::esegui(comando_explain, {"16"}).out, italiano);
  }
  // An unsupported language is a usage error with status 2, and its message names --lang.
  const prova::uscita u = prova::esegui(comando_explain, {"--lang", "de", "16"});
  EXPECT_EQ(u.stato, 2);
  EXPECT_TRUE(ha(u.err, "--lang")) << u.err;
}

// The Italian pages of doc/it/ are what `explain --lang it --page` makes of
// the tables and the catalogue today; each page links to its other language.
TEST(PagineRiferimento, ItalianDocPagesAreTheTablesOfToday) {
  const struct {
    const char* pagina;
    const char* file;
  } pagine[] = {{"line", "testo_linea.md"}, {"train", "testo_treno.md"}, {"errors", "codici_errore.md"}};
  const std::filesystem::path doc(SCENARIO_DOC_DIR);
  for (const auto& p : pagine) {
    // Each Italian page must equal its file under doc/it and link back to the English page with
    // "../". The English page must in turn link to "it/".
    const prova::uscita u = prova::esegui(comando_explain, {"--lang", "it", "--page", p.pagina});
    ASSERT_EQ(u.stato, 0);
    EXPECT_TRUE(prova::leggi_file(doc / "it" / p.file) == u.out)
        << "doc/it/" << p.file << " is out of date: run 'scenario explain --lang it --page " << p.pagina
        << " > doc/it/" << p.file << "'";
    EXPECT_TRUE(ha(u.out, std::string("\n\n[English](../") + p.file + ")\n\n")) << p.file;
    EXPECT_TRUE(ha(prova::esegui(comando_explain, {"--page", p.pagina}).out,
                   std::string("\n\n[Italiano](it/") + p.file + ")\n\n"))
        << p.file;
  }
  // The worked example keeps the lines and figures of the English.
  const std::string treno = prova::esegui(comando_explain, {"--lang", "it", "--page", "train"}).out;
  // The Italian worked example keeps the signal line, indented by four spaces, and the figures of
  // the English formulas.
  for (const char* parte : {"    segnale,    9450,   2, 5, 1,  0, 0,    2,  2,1,0, 250\n", "valore = s1 × 10 + d1 = 52",
                            "81 nella cella 188, 82 nella cella 186, 83 nella cella 184 e 84 nella cella 182",
                            "## Un esempio svolto"}) {
    EXPECT_TRUE(ha(treno, parte)) << parte;
  }
}

}  // namespace
