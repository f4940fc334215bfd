#include "scenario/anteprima/anteprima_differenze.h"

namespace {

// The end (one past '>') of the tag that starts at `i`, or npos. The map
// escapes '<' and '>' in attribute values and text, so the first '>' ends
// the tag.
size_t fine_tag(std::string_view t, size_t i) {
  const size_t f = t.find('>', i);
  return f == std::string_view::npos ? f : f + 1;
}

// An attribute of an opening tag, `nome="..."` as written, or empty.
std::string_view attributo(std::string_view tag, std::string_view nome) {
  size_t i = 0;
  while ((i = tag.find(nome, i)) != std::string_view::npos) {
    const bool inizio = i > 0 && tag[i - 1] == ' ';
    const size_t dopo = i + nome.size();
    if (inizio && tag.substr(dopo, 2) == "=\"") {
      const size_t f = tag.find('"', dopo + 2);
      if (f == std::string_view::npos) return {};
      return tag.substr(i, f + 1 - i);
    }
    i = dopo;
  }
  return {};
}

}  // namespace

std::optional<parti_svg> parti_della_mappa(std::string_view svg) {
  parti_svg p;
  size_t i = svg.find("<svg");
  if (i == std::string_view::npos) return std::nullopt;
  size_t f = fine_tag(svg, i);
  if (f == std::string_view::npos || svg[f - 2] == '/') return std::nullopt;
  p.radice = svg.substr(i, f - i);
  i = f;
  int profondita = 0;
  size_t inizio_figlio = 0;
  while ((i = svg.find('<', i)) != std::string_view::npos) {
    f = fine_tag(svg, i);
    if (f == std::string_view::npos) return std::nullopt;
    if (svg.substr(i, 2) == "</") {
      if (profondita == 0) {
        // The root's own end: nothing may follow but blanks.
        if (svg.substr(i, f - i) != "</svg>" || svg.find_first_not_of(" \r\n\t", f) != std::string_view::npos) {
          return std::nullopt;
        }
        return p;
      }
      if (--profondita == 0) p.figli.push_back(svg.substr(inizio_figlio, f - inizio_figlio));
    } else if (svg.substr(i, 2) == "<!" || svg.substr(i, 2) == "<?") {
      return std::nullopt;  // the map writes no comment, section or instruction inside its root
    } else {
      if (profondita == 0) inizio_figlio = i;
      if (svg[f - 2] == '/') {
        if (profondita == 0) p.figli.push_back(svg.substr(i, f - i));
      } else {
        ++profondita;
      }
    }
    i = f;
  }
  return std::nullopt;  // no end of the root
}

std::optional<std::string> toppa_mappa(std::string_view prima, std::string_view dopo, uint64_t generazione_prima) {
  const std::optional<parti_svg> a = parti_della_mappa(prima), b = parti_della_mappa(dopo);
  if (!a || !b || a->figli.size() != b->figli.size()) return std::nullopt;
  std::string indici, corpo;
  for (size_t k = 0; k < b->figli.size(); ++k) {
    if (a->figli[k] == b->figli[k]) continue;
    if (!indici.empty()) indici += ' ';
    indici += std::to_string(k);
    corpo.append(b->figli[k]).append("\n");
  }
  std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"";
  for (std::string_view nome : {"width", "height", "viewBox"}) {
    const std::string_view v = attributo(b->radice, nome);
    if (!v.empty()) t.append(" ").append(v);
  }
  t += " data-patch-of=\"" + std::to_string(generazione_prima) + "\" data-parts=\"" +
       std::to_string(b->figli.size()) + "\" data-changed=\"" + indici + "\">\n";
  t += corpo;
  t += "</svg>\n";
  return t;
}
