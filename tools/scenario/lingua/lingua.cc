#include "scenario/lingua/lingua.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "scenario/lingua/catalogo.h"

std::optional<lingua> lingua_del_nome(std::string_view nome) {
  std::string n;
  for (char c : nome) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (n.empty() || n == "c" || n == "posix" || n.starts_with("c.")) return std::nullopt;
  // "it", "it_IT.UTF-8", "it-IT", and Windows' "Italian_Italy.1252".
  if (n.starts_with("it") && (n.size() == 2 || n[2] == '_' || n[2] == '-' || n[2] == '.' || n.starts_with("italian"))) {
    return lingua::it;
  }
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
  if (const char* v = std::getenv("SCENARIO_LANG"); v && *v) r.ambiente = v;
  r.locale = locale_del_sistema();
  return scegli_lingua(r);
}

const char* traduci(lingua l, std::string_view contesto, const char* testo) {
  if (l != lingua::it || !testo) return testo;
  const voce_catalogo* fine = catalogo_it + voci_catalogo_it;
  const voce_catalogo* v = std::find_if(catalogo_it, fine, [&](const voce_catalogo& x) {
    return !x.inglese_plurale && contesto == x.contesto && std::string_view(testo) == x.inglese;
  });
  return v != fine && *v->italiano ? v->italiano : testo;
}

const char* traduci_n(lingua l, std::string_view contesto, const char* singolare, const char* plurale, long long n) {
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
    const size_t chiusa = c == '{' ? modello.find('}', i) : std::string_view::npos;
    if (chiusa == std::string_view::npos) {
      out += c;
      continue;
    }
    const std::string_view nome = modello.substr(i + 1, chiusa - i - 1);
    if (std::optional<std::string> v = valore(nome)) {
      out += *v;
    } else {
      out += modello.substr(i, chiusa - i + 1);
    }
    i = chiusa;
  }
  return out;
}
