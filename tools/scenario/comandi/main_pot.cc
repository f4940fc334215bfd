// Writes the translators' template, po/scenario.pot, from the program's own
// lists of texts:  scenario_pot FILE
#include <fstream>
#include <iostream>

#include "scenario/comandi/catalogo_pot.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: scenario_pot FILE\n";
    return 2;
  }
  std::ofstream f(argv[1], std::ios::binary);
  f << modello_pot();
  return f.good() ? 0 : 1;
}
