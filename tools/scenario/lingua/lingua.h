#ifndef SCENARIO_TOOLS_LINGUA_H
#define SCENARIO_TOOLS_LINGUA_H

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The language the tool speaks to its author: English, or Italian.
enum class lingua { en, it };

// What decides the language, in order: the --lang option, SCENARIO_LANG,
// then the locale (LC_ALL, LC_MESSAGES, LANG on Linux; the user's UI
// language on Windows). English when nothing says Italian.
struct richiesta_lingua {
  std::optional<std::string> opzione;      // --lang, as given
  std::optional<std::string> ambiente;     // SCENARIO_LANG
  std::optional<std::string> locale;       // the locale's name, or "it"/"en" from the system
};

// The language a setting names: "it", "it_IT.UTF-8", "Italian", "en"...;
// nothing for an empty setting, "C" or "POSIX" (which name no language).
std::optional<lingua> lingua_del_nome(std::string_view nome);

// The language the first setting that names one asks for.
lingua scegli_lingua(const richiesta_lingua& r);

// The same, with the process's environment and the system's locale.
lingua lingua_del_processo(const std::optional<std::string>& opzione);

// The language a browser's Accept-Language header asks for, of the two the
// tool speaks: the Italian or English range with the highest q, the earlier
// one on a tie ("it-IT", "en;q=0.8"); a range with q=0, "*", another
// language or a malformed q asks for neither. None when nothing asks for one.
std::optional<lingua> lingua_accettata(std::string_view accept_language);

// The system's own language setting: the locale variables on Linux, the
// user's UI language on Windows; nothing when none is set.
std::optional<std::string> locale_del_sistema();

// The words of `testo` in language `l`: the Italian of the catalogue (the
// translators' po/it.po, compiled into the program), under `contesto` (a
// message kind, or "" for a plain text); the English as given when the
// catalogue has none.
const char* traduci(lingua l, std::string_view contesto, const char* testo);

// The same for a text that counts `n` things: `singolare` when n is 1,
// `plurale` for any other n (English and Italian share the rule), each in
// language `l`. The catalogue keys it by its context and both English forms.
const char* traduci_n(lingua l, std::string_view contesto, const char* singolare, const char* plurale, long long n);

// A text with its named arguments put in: "{nome}" becomes the value `valore`
// gives for nome; "{{" is a brace. An unknown name stays as written.
std::string componi(std::string_view modello, const std::function<std::optional<std::string>(std::string_view)>& valore);

// A text the catalogue translates, by its context: for the test that each
// has its Italian, and for the translators' template.
struct testo_da_tradurre {
  const char* contesto;
  const char* inglese;
  // A text that counts: its form for a count other than 1 (`inglese` is
  // the form for 1).
  const char* plurale = nullptr;
};

#endif
