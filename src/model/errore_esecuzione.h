#ifndef SCENARIO_MODEL_ERRORE_ESECUZIONE_H
#define SCENARIO_MODEL_ERRORE_ESECUZIONE_H

#include <cstdint>
#include <stdexcept>
#include <string>

// The one exception type of the core: a run-time failure (a value outside its
// width, an index outside its array, a field that cannot be read, a file that
// cannot be read or written). Inside the compile of the texts it becomes error
// 25; elsewhere it ends the run with its message.
class errore_esecuzione : public std::runtime_error {
 public:
  explicit errore_esecuzione(const std::string& messaggio)
      : std::runtime_error(messaggio), parole_(messaggio) {}

  // A failure at a place of a text: the message opens with "line R, column
  // C: ", and the words after it are kept apart for whoever shows the place
  // in its own way.
  errore_esecuzione(int32_t riga, int32_t colonna, const std::string& parole)
      : std::runtime_error("line " + std::to_string(riga) + ", column " + std::to_string(colonna) + ": " + parole),
        parole_(parole) {}

  // The failure's words, without the place.
  const std::string& parole() const { return parole_; }

 private:
  std::string parole_;
};

#endif
