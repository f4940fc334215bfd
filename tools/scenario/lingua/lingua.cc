/*
 * Picks the language the tool speaks and translates its texts through the compiled Italian
 * catalogue. The language comes from the first of --lang, SCENARIO_LANG and the system locale that
 * names one, or from a browser's Accept-Language header. traduci and traduci_n search catalogo_it
 * by context and English text and fall back to the English given. componi then fills the "{name}"
 * placeholders of the chosen text.
 */
#include "scenario/lingua/lingua.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "scenario/lingua/catalogo.h"

std::optional<lingua> lingua_del_nome(std::string_view nome) {
  std::string n;
  // Lowercased first, so "IT_it" and "Italian_Italy.1252" match as "it_it" and
  // "italian_italy.1252".
  for (char c : nome) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // These settings name no language, so scegli_lingua goes on to the next source.
  if (n.empty() || n == "c" || n == "posix" || n.starts_with("c.")) return std::nullopt;
  // "it", "it_IT.UTF-8", "it-IT", and Windows' "Italian_Italy.1252".
  if (n.starts_with("it") && (n.size() == 2 || n[2] == '_' || n[2] == '-' || n[2] == '.' || n.starts_with("italian"))) {
    return lingua::it;
  }
  // Any other name gives English rather than nothing, so "fr_FR" in SCENARIO_LANG ends the search
  // and the locale is never read.
  return lingua::en;
}

lingua scegli_lingua(const richiesta_lingua& r) {
  for (const std::optional<std::string>* x : {&r.opzione, &r.ambiente, &r.locale}) {
    if (!*x) continue;
    if (std::optional<lingua> l = lingua_del_nome(**x)) return *l;
  }
  return lingua::en;
}

lingua lingua_del_processo(const std::optional<std::string>& opzione) {
  richiesta_lingua r;
  r.opzione = opzione;
  // An empty SCENARIO_LANG counts as unset.
  if (const char* v = std::getenv("SCENARIO_LANG"); v && *v) r.ambiente = v;
  r.locale = locale_del_sistema();
  return scegli_lingua(r);
}

namespace {

std::string_view senza_spazi(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

// A qvalue in thousandths: "0", "0.5", "1", "1.000"; none for anything else.
std::optional<int> millesimi(std::string_view q) {
  if (q.empty() || (q[0] != '0' && q[0] != '1')) return std::nullopt;
  int v = q[0] == '1' ? 1000 : 0;
  if (q.size() == 1) return v;
  if (q[1] != '.' || q.size() > 5) return std::nullopt;
  int scala = 100;
  for (char c : q.substr(2)) {
    if (c < '0' || c > '9' || (v == 1000 && c != '0')) return std::nullopt;
    v += (c - '0') * scala;
    scala /= 10;
  }
  return v;
}

}  // namespace

std::optional<lingua> lingua_accettata(std::string_view intestazione) {
  std::optional<lingua> scelta;
  int peso_scelto = 0;
  while (!intestazione.empty()) {
    const size_t virgola = intestazione.find(',');
    std::string_view voce = intestazione.substr(0, virgola);
    intestazione = virgola == std::string_view::npos ? std::string_view{} : intestazione.substr(virgola + 1);
    const size_t pv = voce.find(';');
    std::string_view nome = senza_spazi(voce.substr(0, pv));
    // A range without q weighs 1000, the highest weight.
    std::optional<int> peso = 1000;
    for (std::string_view resto = pv == std::string_view::npos ? std::string_view{} : voce.substr(pv + 1);
         !resto.empty();) {
      const size_t fine = resto.find(';');
      const std::string_view parametro = senza_spazi(resto.substr(0, fine));
      resto = fine == std::string_view::npos ? std::string_view{} : resto.substr(fine + 1);
      if (parametro.size() >= 2 && (parametro[0] == 'q' || parametro[0] == 'Q') && parametro[1] == '=') {
        // If a range carries q more than once, the last one counts; a malformed one leaves peso
        // empty.
        peso = millesimi(senza_spazi(parametro.substr(2)));
      }
    }
    // The primary subtag names the language: "it", "it-CH", "en-GB".
    const std::string_view primo = nome.substr(0, nome.find('-'));
    std::optional<lingua> l;
    if (primo.size() == 2 && std::tolower(static_cast<unsigned char>(primo[0])) == 'i' &&
        std::tolower(static_cast<unsigned char>(primo[1])) == 't') {
      l = lingua::it;
    } else if (primo.size() == 2 && std::tolower(static_cast<unsigned char>(primo[0])) == 'e' &&
               std::tolower(static_cast<unsigned char>(primo[1])) == 'n') {
      l = lingua::en;
    }
    // peso_scelto starts at 0, so q=0 never wins. The comparison is strict, so on a tie the
    // earlier range wins: "it, en" gives Italian.
    if (!l || !peso || *peso <= peso_scelto) continue;
    scelta = l;
    peso_scelto = *peso;
  }
  return scelta;
}

// Linear search over the catalogue. Only singular entries match, and an entry whose Italian is
// empty falls back to the English.
const char* traduci(lingua l, std::string_view contesto, const char* testo) {
  if (l != lingua::it || !testo) return testo;
  const voce_catalogo* fine = catalogo_it + voci_catalogo_it;
  const voce_catalogo* v = std::find_if(catalogo_it, fine, [&](const voce_catalogo& x) {
    return !x.inglese_plurale && contesto == x.contesto && std::string_view(testo) == x.inglese;
  });
  return v != fine && *v->italiano ? v->italiano : testo;
}

const char* traduci_n(lingua l, std::string_view contesto, const char* singolare, const char* plurale, long long n) {
  // Any n other than 1, including 0 and negative values, takes the plural form.
  const bool uno = n == 1;
  if (l != lingua::it || !singolare || !plurale) return uno ? singolare : plurale;
  const voce_catalogo* fine = catalogo_it + voci_catalogo_it;
  const voce_catalogo* v = std::find_if(catalogo_it, fine, [&](const voce_catalogo& x) {
    return x.inglese_plurale && contesto == x.contesto && std::string_view(singolare) == x.inglese &&
           std::string_view(plurale) == x.inglese_plurale;
  });
  if (v == fine) return uno ? singolare : plurale;
  return uno ? v->italiano : v->italiano_plurale;
}

// "{{a}} {n}" with n giving "3" becomes "{a} 3". A '{' with no later '}' is copied as it stands.
std::string componi(std::string_view modello,
                    const std::function<std::optional<std::string>(std::string_view)>& valore) {
  std::string out;
  for (size_t i = 0; i < modello.size(); ++i) {
    const char c = modello[i];
    if (c == '{' && i + 1 < modello.size() && modello[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    if (c == '}' && i + 1 < modello.size() && modello[i + 1] == '}') {
      out += '}';
      ++i;
      continue;
    }
    // The name runs to the first '}' after the brace, so "{a{b}" asks valore for "a{b".
    const size_t chiusa = c == '{' ? modello.find('}', i) : std::string_view::npos;
    if (chiusa == std::string_view::npos) {
      out += c;
      continue;
    }
    const std::string_view nome = modello.substr(i + 1, chiusa - i - 1);
    if (std::optional<std::string> v = valore(nome)) {
      out += *v;
    } else {
      // An unknown name is copied back with its braces, so a missing argument shows in the output.
      out += modello.substr(i, chiusa - i + 1);
    }
    i = chiusa;
  }
  return out;
}
