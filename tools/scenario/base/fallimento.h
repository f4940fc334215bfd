#ifndef SCENARIO_TOOLS_FALLIMENTO_H
#define SCENARIO_TOOLS_FALLIMENTO_H

#include <optional>
#include <string>

// The one way a step of the tool says it failed: nothing when it went
// through, else why not, in words for the author (the file, the cause, what
// to do). What a step makes, it fills in place. The core says the same with
// an error value or its one exception type; the step that calls it turns
// them into this.
using fallimento = std::optional<std::string>;

#endif
