#ifndef SCENARIO_TOOLS_POSTI_DEI_MESSAGGI_H
#define SCENARIO_TOOLS_POSTI_DEI_MESSAGGI_H

// Where along the line each message of a compile points: the metre its
// record gives in that compile. After a failed compile the page still shows
// the last good map, where the record may stand elsewhere (the author moved
// it, or added lines above it); a click on the message centres on this
// metre instead.

#include <cstdint>
#include <optional>
#include <string_view>

#include "scenario/base/json.h"
#include "scenario/compilazione/compilazione_autore.h"

// The metre the record at FILE:LINE:COLUMN gives in compile `c` (column 0:
// the first record of that line): the first of its values that is a place
// on the line, when the compile read it as a number. None for a place in no
// record the compile read (a line past the error that stopped it), or a
// record without such a value.
std::optional<int64_t> posizione_del_record(const compilazione_autore& c, std::string_view file, int32_t riga,
                                            int32_t colonna);

// Puts "record_position" (the metre above, or null) beside the place of the
// first error, and in each object of "errors" and "warnings", of the JSON of
// `check --json` for compile `c`.
void metti_posizioni_dei_record(json& diagnostiche, const compilazione_autore& c);

#endif
