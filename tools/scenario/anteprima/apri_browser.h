#ifndef SCENARIO_TOOLS_APRI_BROWSER_H
#define SCENARIO_TOOLS_APRI_BROWSER_H

#include <ostream>
#include <string>

// Opens the default browser on `indirizzo`, without a shell in between; what
// went wrong is said on `err`, with the address to open by hand.
void apri_browser(const std::string& indirizzo, std::ostream& err);

#endif
