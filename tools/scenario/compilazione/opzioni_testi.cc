/*
 * Defines the options shared by the text-compiling commands on a CLI11 subcommand, then, once they
 * are parsed, checks them and fills a compile request. definisci_testi has to run before parsing,
 * because it stores in o.nomi the option handles that richiesta_dei_testi later reads through
 * count(). The usage sentences these functions can return are also listed for translation by
 * testi_da_tradurre_dell_uso_dei_testi.
 */
#include "scenario/compilazione/opzioni_testi.h"

#include "text/codifica_sorgente.h"

void definisci_testi(CLI::App& sub, opzioni_testi& o, bool con_dati_treno) {
  sub.add_option("texts", o.percorsi, "the line text, then the train text")->type_name("LINE_TEXT TRAIN_TEXT");
  o.nomi = definisci_nomi_e_codifica(sub, o.scenario, o.codice, o.codifica);
  definisci_lingua(sub, o.lingua_scelta);
  if (con_dati_treno) {
    sub.add_option("--train-data", o.dati_treno, "the train's figures; else NAME_CODE.toml beside")
        ->type_name("FILE");
  }
}

namespace {

constexpr const char* due_testi_servono = "a line text and a train text are needed";
// Each command's whole sentence, so that no sentence is assembled from an
// English verb.
constexpr const char* solo_due_testi[][2] = {
    {"compiled", "only a line text and a train text are compiled"},
    {"checked", "only a line text and a train text are checked"},
    {"timed", "only a line text and a train text are timed"},
    {"made into documents", "only a line text and a train text are made into documents"},
    {"watched", "only a line text and a train text are watched"},
    {"served", "only a line text and a train text are served"},
};

}  // namespace

std::optional<std::string> testi_sbagliati(const opzioni_testi& o, const char* fatto) {
  // Fewer than two paths gives the one fixed sentence. More than two picks the row whose verb
  // equals fatto; a verb that no row holds is joined to an English stem, giving a sentence the
  // catalogue does not list.
  if (o.percorsi.size() < 2) return due_testi_servono;
  if (o.percorsi.size() > 2) {
    for (const auto& [f, frase] : solo_due_testi) {
      if (std::string_view(f) == fatto) return frase;
    }
    return std::string("only a line text and a train text are ") + fatto;
  }
  return std::nullopt;
}

lingua lingua_dei_testi(const opzioni_testi& o) {
  return lingua_dell_opzione(o.lingua_scelta);
}

std::vector<testo_da_tradurre> testi_da_tradurre_dell_uso_dei_testi() {
  std::vector<testo_da_tradurre> t = {
      {"uso", due_testi_servono}, {"uso", uso_senza_cartella}, {"uso", uso_passo}, {"uso", uso_editor}};
  for (const auto& [f, frase] : solo_due_testi) t.push_back({"uso", frase});
  return t;
}

std::optional<std::string> richiesta_dei_testi(const opzioni_testi& o, const char* fatto,
                                               richiesta_compilazione& r) {
  // Checked first, so percorsi[0] and [1] are read only when exactly two paths exist.
  if (auto no = testi_sbagliati(o, fatto)) return no;
  r.percorso_linea = o.percorsi[0];
  r.percorso_treno = o.percorsi[1];
  // Copied only when given, judged by the CLI11 option's count; otherwise r keeps what it held.
  if (o.nomi.scenario && o.nomi.scenario->count() > 0) r.scenario = o.scenario;
  if (o.nomi.codice && o.nomi.codice->count() > 0) r.codice_treno = o.codice;
  if (!o.dati_treno.empty()) r.percorso_dati_treno = o.dati_treno;
  const std::optional<codifica_richiesta> k = codifica_da_nome(o.codifica);
  if (!k) return "unknown encoding '" + o.codifica + "' (auto, windows-1252 or utf-8)";
  r.codifica = *k;
  r.lingua_messaggi = lingua_dei_testi(o);
  return std::nullopt;
}
