/*
 * Has the Windows shell open the address with its default handler, after converting it from UTF-8
 * to a wide string.
 */
#include "scenario/anteprima/apri_browser.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdint>

#include "scenario/base/percorsi.h"

void apri_browser(const std::string& indirizzo, std::ostream& err) {
  const std::wstring w = percorso_utf8(indirizzo).wstring();
  const auto r = reinterpret_cast<intptr_t>(ShellExecuteW(nullptr, L"open", w.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW returns 32 or less when it fails.
  if (r <= 32) err << "scenario serve: cannot open the browser; open " << indirizzo << "\n";
}
