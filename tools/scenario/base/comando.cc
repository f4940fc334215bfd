/*
 * Helpers the subcommands share when they declare CLI11 options: the naming and encoding options,
 * --lang, and the language --lang selects. A usage error prints the reason and the usage line,
 * both translated, and gives exit status 2. The usage line is built from the command's table row,
 * and "[options]" is translated separately.
 */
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
            // An empty string accepts the value; any other text becomes CLI11's error message for
            // the option.
            if (codifica_da_nome(nome)) return "";
            return "unknown encoding '" + nome + "' (auto, windows-1252 or utf-8)";
          },
          ""));
  return o;
}

const char* const riga_dell_uso = "usage: scenario {uso}  (see 'scenario {comando} --help')";

int uso_sbagliato(const voce_comando& v, const std::string& perche, std::ostream& err) {
  // Both the reason and the usage line go to `err`, in the default language of flussi, English.
  return uso_sbagliato(v, perche, flussi{err, err});
}

int uso_sbagliato(const voce_comando& v, const std::string& perche, flussi io) {
  // The reason's own text is its catalogue key under context "uso".
  io.err << "scenario " << v.nome << ": " << traduci(io.l, "uso", perche.c_str()) << "\n";
  io.err << componi(traduci(io.l, "uso", riga_dell_uso),
                    [&v, &io](std::string_view n) -> std::optional<std::string> {
                      if (n == "uso") return uso_del_comando(io.l, v);
                      if (n == "comando") return v.nome;
                      return std::nullopt;
                    })
         << "\n";
  return 2;
}

std::string uso_del_comando(lingua l, const voce_comando& v) {
  std::string uso = v.uso;
  constexpr std::string_view opzioni = "[options]";
  const size_t i = uso.find(opzioni);
  // Only the first "[options]" in the usage text is translated.
  if (i != std::string::npos) uso.replace(i, opzioni.size(), traduci(l, "aiuto", "[options]"));
  return uso;
}

lingua lingua_dell_opzione(const std::string& lingua_scelta) {
  // An empty choice passes nullopt, which leaves the choice to lingua_del_processo.
  return lingua_del_processo(lingua_scelta.empty() ? std::nullopt : std::optional<std::string>(lingua_scelta));
}

CLI::Option* definisci_lingua(CLI::App& sub, std::string& lingua_scelta) {
  return sub.add_option("--lang", lingua_scelta, "the messages' language (else SCENARIO_LANG, the locale)")
      ->type_name("LANG")
      ->check(CLI::IsMember({"it", "en"}));
}
