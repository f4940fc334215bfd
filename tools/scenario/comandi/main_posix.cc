// The authors' tool: compile your own texts, inspect compiled files, draw the line.
#include "scenario/base/segnali.h"
#include "scenario/comandi/comandi.h"

int main(int argc, char** argv) {
  ignora_limite_dimensione_file();
  return esegui_scenario(argc, argv);
}
