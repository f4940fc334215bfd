#ifndef SCENARIO_TOOLS_DIFFERENZE_ANTEPRIMA_H
#define SCENARIO_TOOLS_DIFFERENZE_ANTEPRIMA_H

// What the page needs to turn the map it shows into a newer one of the same
// part of the line: the drawing's top-level elements that changed, and no
// more. After a save most of a long line's drawing (the plan, its labels,
// the charts the save did not touch) comes out byte for byte the same, and
// sending it again only costs the page parsing and laying it out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A drawing cut at its root: the root's opening tag and each element
// directly under it, as written (the text between them is dropped).
struct parti_svg {
  std::string_view radice;  // "<svg ...>"
  std::vector<std::string_view> figli;
};

// None for a text that is not one <svg> root as the map writes it.
std::optional<parti_svg> parti_della_mappa(std::string_view svg);

// A patch from `prima` (generation `generazione_prima`, the one the page
// shows) to `dopo`: an <svg> root with the new drawing's size, the
// attributes data-patch-of (that generation), data-parts (how many elements
// the whole has) and data-changed (their indexes, from 0, in order), and
// the changed elements in that order. None when the two do not have the
// same number of elements, or either cannot be cut: then the page gets the
// whole drawing.
std::optional<std::string> toppa_mappa(std::string_view prima, std::string_view dopo, uint64_t generazione_prima);

#endif
