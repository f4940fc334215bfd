/*
 * Builds the Markdown reference pages from the reference tables: one page for each source text and
 * one for the error codes, in English or Italian. Every English sentence is a named constant
 * passed through `t`, which looks it up in the "riferimento" catalogue context.
 * `prosa_delle_pagine` collects those constants so that `testi_da_tradurre_delle_pagine` can hand
 * them to the catalogue. Each page is appended in a fixed order: title, link to the other
 * language, generated-file warning, intro, reading rules, then the record sections. The line page
 * splits its records into general keys and body; the train page lists all its records and ends
 * with the worked example.
 */
#include "scenario/riferimento/pagina_riferimento.h"

#include <string>

#include "model/errori.h"
#include "scenario/base/formato.h"

namespace {

// The English text is the catalogue key, so rewording any constant below changes its key. Until
// the catalogue gains the new key, that sentence falls back to English.
std::string t(lingua l, const char* x) { return nel_riferimento(l, x); }

// The page's other language, linked at its top: the English pages are in
// doc/, the Italian ones in doc/it/.
std::string altra_lingua(lingua l, const char* pagina) {
  // Links are relative to where the pages live. For example, "testo_linea.md" gives
  // "[Italiano](it/testo_linea.md)" on the English page and "[English](../testo_linea.md)" on the
  // Italian one.
  return l == lingua::en ? std::string("[Italiano](it/") + pagina + ")\n\n"
                         : std::string("[English](../") + pagina + ")\n\n";
}

const char* const titolo_linea = "# The line text";
const char* const titolo_treno = "# The train text";
const char* const titolo_errori = "# The error codes";
const char* const pre_dove = "Where: ";
const char* const pre_parola_chiave = "Keyword: ";
// Seven columns, matching the seven-cell separator row and the seven cells each value row writes
// in `sezione_record`.
const char* const testa_valori = "| # | value | unit | width | stored unchanged | goes to | meaning |";
const char* const pre_diventa = "Becomes: ";
const char* const pre_errori = "Errors: ";
const char* const pre_esempio = "Example:";
const char* const titolo_lettura = "## How the text is read";
const char* const intro_lettura =
    "The rules are the same for both texts, except where they say otherwise. `scenario explain TOPIC` prints "
    "each of them.";
const char* const intro_linea =
    "The line text, NAME_linea.txt, describes the railway line: its length, kilometre progressives and "
    "backgrounds (the general section), then its curves, gradients, mountain stretches, maximum-speed "
    "boards and signs (the body). `scenario init` writes the built-in one; `scenario compile` turns it, "
    "with a train text, into the binary files. Its companion is [the train text](testo_treno.md); the "
    "error codes are listed in [the error codes](codici_errore.md).";
const char* const intro_treno =
    "The train text, NAME_CODE-.txt (the hyphen belongs to the name), describes the train and its run "
    "over the line: its composition and braking, the clock, the adhesion and speed-limit profiles, the "
    "stations with their timetable, the slowdowns and the signals. Positions are metres from the start of "
    "the line (the line's own metres, not the kilometre figures). Its companion is [the line "
    "text](testo_linea.md); the error codes are listed in [the error codes](codici_errore.md).";
const char* const titolo_generale = "## The general section";
const char* const intro_generale =
    "The keys between \"[generale]\" and the first section header. They are tested in the order below "
    "(the progressives tre, due, uno), and every key a field matches reads its values.";
const char* const titolo_corpo = "## The body";
const char* const intro_corpo =
    "The records after the general section, in any order and under any header, tested in the order "
    "below. A sign record ends the tests of its field.";
const char* const titolo_record = "## The records";
const char* const intro_record =
    "Every record after \"[generale]\", in any order and under any header, tested in the order below; "
    "every kind a field matches reads its values. The station record's seventeen values have their own "
    "table under [`stazione`](#stazione).";
const char* const intro_errori =
    "Every code a compile records or the builder reports, with what to change in the texts. `scenario "
    "explain CODE` prints the same. The records of the [line text](testo_linea.md) and the [train "
    "text](testo_treno.md) list the codes each can raise.";
const char* const testa_errori = "| code | raised by | position | description | what to change |";
const char* const si = "yes";
const char* const no = "no";

// The `%s` is filled by `sostituisci`, not by printf, with "line", "train" or "errors", so the
// Italian form must keep `%s` too.
const char* const avvertenza =
    "<!-- Made by `scenario explain --page %s` from the tables of tools/scenario/riferimento/riferimento_*.cc; a test "
    "compares the two. Change the tables, then run the command again. -->\n\n";

std::string sostituisci(std::string s, const std::string& da, const std::string& a) {
  // The search resumes after the inserted text, so a replacement that contains `da` is not matched
  // again. Replacing "|" with "\\|" would otherwise loop forever; "a|b" becomes "a\\|b".
  for (size_t p = s.find(da); p != std::string::npos; p = s.find(da, p + a.size())) s.replace(p, da.size(), a);
  return s;
}

// A table cell: a bar would end it.
std::string cella_tabella(const char* s) { return *s ? sostituisci(s, "|", "\\|") : "–"; }

// Each code becomes a link to the anchor that `pagina_errori` writes for that code. For example,
// {16, 25} gives "[16](codici_errore.md#16), [25](codici_errore.md#25)", and an empty list gives
// an empty string.
std::string collegamenti_errori(const std::vector<int32_t>& codici) {
  std::string s;
  for (int32_t c : codici) {
    s += (s.empty() ? "" : ", ") + std::string("[") + std::to_string(c) + "](" + nome_pagina_errori() + "#" +
         std::to_string(c) + ")";
  }
  return s;
}

std::string sezione_record(const record_testo& r, lingua l) {
  // A cell of the table in the page's language.
  auto c = [&](const char* x) { return *x ? cella_tabella(t(l, x).c_str()) : cella_tabella(x); };
  std::string s = std::string("### `") + r.nome + "`\n\n";
  s += t(l, pre_dove) + t(l, r.dove) + ".\n\n";
  s += t(l, pre_parola_chiave) + regola_parola_chiave(r, l);
  s += "\n\n";
  s += t(l, testa_valori) + "\n";
  s += "|---|---|---|---|---|---|---|\n";
  // Rows are numbered from 1, in the order of the record's values.
  for (size_t i = 0; i < r.valori.size(); ++i) {
    const valore_record& v = r.valori[i];
    s += "| " + std::to_string(i + 1) + " | " + c(v.nome) + " | " + c(v.unita) + " | " + c(v.larghezza) + " | " +
         c(v.intervallo) + " | " + c(v.memorizzato) + " | " + c(v.significato) + " |\n";
  }
  s += "\n";
  s += t(l, pre_diventa) + t(l, r.diventa) + "\n\n";
  s += t(l, pre_errori) + collegamenti_errori(r.errori) + ".\n\n";
  // The four leading spaces make the example a Markdown code block. It is not translated, because
  // it is text as the source texts write it.
  s += t(l, pre_esempio) + "\n\n    " + r.esempio + "\n\n";
  // The note paragraph is optional; an empty note adds nothing.
  if (*r.note) s += t(l, r.note) + "\n\n";
  return s;
}

std::string sezione_lettura(lingua l) {
  std::string s = t(l, titolo_lettura) + "\n\n";
  s += t(l, intro_lettura) + "\n\n";
  for (const regola_lettura& r : regole_di_lettura()) {
    // The topic word goes in backticks after the translated heading, untranslated, since it is
    // what `scenario explain` is given.
    s += "### " + t(l, r.titolo) + " (`" + r.argomento + "`)\n\n";
    s += t(l, r.testo) + "\n\n";
  }
  return s;
}

// The worked example, a paragraph at a time; the line of the text between
// the first two stays as the text writes it.
const char* const esempio_titolo = "## A worked example: the held signal at 9450 m";
// The example line is written with no translation; it is kept out of `prosa_delle_pagine` because
// it never passes through `t`.
const char* const esempio_holds = "The built-in train text holds";
const char* const esempio_riga = "    segnale,    9450,   2, 5, 1,  0, 0,    2,  2,1,0, 250";
const char* const esempio_segnale =
    "that is posizione 9450, sx 2, s1 5, s2 1, s3 0, rapp 0, dx 2, d1 2, d2 1, d3 0 and tempo 250. The compile "
    "does this with it:\n\n"
    "1. The cell: k = CLng(9450 / 50 + 1) = 190. Cell 190 takes the objects written anywhere from 9425 m to "
    "9475 m; the reports of the files place it at 190 × 50 = 9500 m. The cell was free, so the signal goes "
    "there (on a taken cell the compile would stop with error 16 at 9450 m).";
const char* const esempio_passo_2 =
    "2. The values of cell 190: kind 1 (segnale); valore = s1 × 10 + d1 = 52; valore_2 = s2 × 10 + d2 = 11; "
    "valore_3 = s3 × 10 + d3 = 0; valore_4 = rapp × 10 + sx × 3 + dx = 8. Each pair keeps the left side in the "
    "tens and the right side in the units.";
const char* const esempio_passo_3 =
    "3. The hold: sx is 2, so the cell's tempo is 250 s (a tempo from 1 to 100 would be stored as 101; with "
    "another sx the cell's tempo is 0).";
const char* const esempio_passo_4 =
    "4. The warning codes: (sx × 3 + dx) × 10 + 1 to + 4, that is 81 to 84, go into the preavviso byte of the "
    "cells 100, 200, 300 and 400 m before the signal: 81 in cell 188, 82 in cell 186, 83 in cell 184 and 84 in "
    "cell 182, whatever those cells hold.";
const char* const esempio_ispeziona =
    "`scenario inspect Morsalo_Torvia_R20417.dat` lists cell 190 as a signal with left 5 1 0, right 2 1 0, sx "
    "2, dx 2, rapp 0 and tempo 250, and the four warning codes among the approach marks.";

std::string esempio_lavorato(lingua l) {
  // The numbered steps are joined by a single line break so that Markdown keeps them as one list;
  // the other parts are separated by blank lines.
  return t(l, esempio_titolo) + "\n\n" + t(l, esempio_holds) + "\n\n" + esempio_riga + "\n\n" +
         t(l, esempio_segnale) + "\n" + t(l, esempio_passo_2) + "\n" + t(l, esempio_passo_3) + "\n" +
         t(l, esempio_passo_4) + "\n\n" + t(l, esempio_ispeziona) + "\n\n";
}

// Lists the prose constants that the pages pass through `t`, so that the catalogue can hold their
// translations.
const char* const prosa_delle_pagine[] = {
    avvertenza,      titolo_linea,    titolo_treno,      titolo_errori,   pre_dove,          pre_parola_chiave,
    testa_valori,    pre_diventa,     pre_errori,        pre_esempio,     titolo_lettura,    intro_lettura,
    intro_linea,     intro_treno,     titolo_generale,   intro_generale,  titolo_corpo,      intro_corpo,
    titolo_record,   intro_record,    intro_errori,      testa_errori,    si,                no,
    esempio_titolo,  esempio_holds,   esempio_segnale,   esempio_passo_2, esempio_passo_3,   esempio_passo_4,
    esempio_ispeziona};

}  // namespace

const char* nome_pagina(testo_di testo) { return testo == testo_di::linea ? "testo_linea.md" : "testo_treno.md"; }

std::string pagina_riferimento(testo_di testo, lingua l) {
  const bool linea = testo == testo_di::linea;
  std::string s = t(l, linea ? titolo_linea : titolo_treno) + "\n\n";
  s += altra_lingua(l, nome_pagina(testo));
  // The same argument is used as in `scenario explain --page`: "line" or "train".
  s += sostituisci(t(l, avvertenza), "%s", linea ? "line" : "train");
  s += t(l, linea ? intro_linea : intro_treno) + "\n\n";
  s += sezione_lettura(l);
  if (linea) {
    s += t(l, titolo_generale) + "\n\n" + t(l, intro_generale) + "\n\n";
    for (const record_testo& r : record_dei_testi()) {
      // The prefix test uses the English `dove` before translation: records whose place starts
      // with "general" go under the general section. The second loop takes the rest, so each group
      // keeps the order of `record_dei_testi`.
      if (r.testo == testo && std::string(r.dove).rfind("general", 0) == 0) s += sezione_record(r, l);
    }
    s += t(l, titolo_corpo) + "\n\n" + t(l, intro_corpo) + "\n\n";
    for (const record_testo& r : record_dei_testi()) {
      if (r.testo == testo && std::string(r.dove).rfind("general", 0) != 0) s += sezione_record(r, l);
    }
  } else {
    s += t(l, titolo_record) + "\n\n" + t(l, intro_record) + "\n\n";
    for (const record_testo& r : record_dei_testi()) {
      if (r.testo == testo) s += sezione_record(r, l);
    }
    // The worked example appears only on the train page.
    s += esempio_lavorato(l);
  }
  return s;
}

std::string pagina_errori(lingua l) {
  std::string s = t(l, titolo_errori) + "\n\n";
  s += altra_lingua(l, nome_pagina_errori());
  s += sostituisci(t(l, avvertenza), "%s", "errors");
  s += t(l, intro_errori) + "\n\n";
  s += t(l, testa_errori) + "\n";
  s += "|---|---|---|---|---|\n";
  int quante = 0;
  // `tabella_errori` reports its entry count through `quante`.
  const voce_errore* e = tabella_errori(&quante);
  for (int i = 0; i < quante; ++i) {
    // A code with no remedy entry gets a null pointer here; its "raised by" and "what to change"
    // cells then become dashes.
    const rimedio_errore* r = cerca_rimedio(e[i].codice);
    // The anchor id is the bare code, the target of the links made by `collegamenti_errori`. The
    // description is translated in the "errore" context, not in "riferimento".
    s += "| <a id=\"" + std::to_string(e[i].codice) + "\"></a>" + std::to_string(e[i].codice) + " | " +
         cella_tabella(r ? t(l, r->dove).c_str() : "") + " | " + t(l, e[i].ha_posizione ? si : no) + " | " +
         cella_tabella(traduci(l, "errore", e[i].descrizione)) + " | " +
         cella_tabella(r ? t(l, r->rimedio).c_str() : "") + " |\n";
  }
  return s;
}

std::vector<testo_da_tradurre> testi_da_tradurre_delle_pagine() {
  std::vector<testo_da_tradurre> v;
  // Every page sentence is listed under the "riferimento" context, the one `t` looks it up in.
  for (const char* x : prosa_delle_pagine) v.push_back({riferimento_ctx, x});
  return v;
}
