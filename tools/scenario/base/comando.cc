#include "scenario/base/comando.h"

#include "text/codifica_sorgente.h"

opzioni_nomi definisci_nomi_e_codifica(CLI::App& sub, std::string& scenario, std::string& codice,
                                       std::string& codifica) {
  opzioni_nomi o{};
  o.scenario = sub.add_option("--scenario", scenario, "the scenario name (overrides the file names)")->type_name("NAME");
  o.codice = sub.add_option("--train-code", codice, "the train code (overrides the train text's name)")->type_name("CODE");
  sub.add_option("--encoding", codifica, "auto (the default), windows-1252 or utf-8")
      ->type_name("ENC")
      ->check(CLI::Validator(
          [](std::string& nome) -> std::string {
            if (codifica_da_nome(nome)) return "";
            return "unknown encoding '" + nome + "' (auto, windows-1252 or utf-8)";
          },
          ""));
  return o;
}

int uso_sbagliato(const voce_comando& v, const std::string& perche, std::ostream& err) {
  err << "scenario " << v.nome << ": " << perche << "\n";
  err << "usage: scenario " << v.uso << "  (see 'scenario " << v.nome << " --help')\n";
  return 2;
}
