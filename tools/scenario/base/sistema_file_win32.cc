/*
 * Windows versions of the file-name helpers, working through the wide-character API. Every path
 * handed to the system passes through percorso_per_sistema, so that paths past the 260-character
 * limit still work. Names are compared without regard to letter case, while the names returned
 * keep the case stored on disk.
 */
#include "scenario/base/sistema_file.h"

#include <algorithm>
#include <system_error>

#include "scenario/base/percorsi.h"

#include <windows.h>

namespace fs = std::filesystem;

fs::path percorso_per_sistema(const fs::path& p) {
  std::error_code ec;
  // A path that cannot be made absolute is handed over as given.
  fs::path a = fs::absolute(p, ec);
  if (ec) return p;
  std::wstring w = a.make_preferred().wstring();
  // Paths under 248 characters are returned as given, not made absolute. So are paths already
  // beginning with two backslashes (network paths, or paths that already carry the prefix). The
  // prefix needs backslashes, hence make_preferred.
  if (w.size() < MAX_PATH - 12 || w.rfind(L"\\\\", 0) == 0) return p;
  return fs::path(L"\\\\?\\" + w);
}

std::string nome_come_su_disco(const std::string& percorso) {
  const fs::path p = percorso_utf8(percorso);
  const std::wstring w = p.wstring();
  // A path holding a wildcard would be searched as a pattern, so it falls back to the name as
  // typed.
  if (w.find_first_of(L"*?") == std::wstring::npos) {
    WIN32_FIND_DATAW dati;
    HANDLE h = FindFirstFileW(percorso_per_sistema(p).c_str(), &dati);
    if (h != INVALID_HANDLE_VALUE) {
      FindClose(h);
      // cFileName holds the stored name, for example "Linea_linea.txt" when "linea_LINEA.TXT" was
      // asked for.
      return testo_percorso(fs::path(dati.cFileName));
    }
  }
  return testo_percorso(p.filename());
}

bool stessi_nomi_file(const std::string& a, const std::string& b) {
  const std::wstring wa = percorso_utf8(a).wstring(), wb = percorso_utf8(b).wstring();
  // The TRUE argument makes the ordinal comparison ignore case.
  return CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(), static_cast<int>(wb.size()),
                              TRUE) == CSTR_EQUAL;
}

std::vector<fs::path> file_ordinari(const fs::path& cartella) {
  // FindFirstFileW, not the library's iterator: that one cannot tell a file
  // from a folder past 260 characters.
  std::vector<fs::path> nomi;
  WIN32_FIND_DATAW dati;
  HANDLE h = FindFirstFileExW(percorso_per_sistema(cartella / L"*").c_str(), FindExInfoBasic, &dati,
                              FindExSearchNameMatch, nullptr, 0);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD codice = GetLastError();
    // A folder with no entries at all is an empty list; any other failure throws.
    if (codice == ERROR_FILE_NOT_FOUND) return nomi;
    throw fs::filesystem_error("cannot read the folder", cartella,
                               std::error_code(static_cast<int>(codice), std::system_category()));
  }
  do {
    // Every entry without the folder attribute counts as a file.
    if (!(dati.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) nomi.emplace_back(dati.cFileName);
  } while (FindNextFileW(h, &dati));
  FindClose(h);
  return nomi;
}

std::vector<std::string> espandi_modello(const std::string& modello) {
  const fs::path p = percorso_utf8(modello);
  // The folder part as typed, with its separator, so that the names found
  // read as the author wrote the pattern.
  const std::wstring w = p.wstring();
  // A drive colon also ends the folder part, so "C:*.txt" keeps "C:" in front of each name found.
  const size_t fine_cartella = w.find_last_of(L"\\/:");
  const std::wstring cartella = fine_cartella == std::wstring::npos ? L"" : w.substr(0, fine_cartella + 1);
  std::vector<std::string> trovati;
  WIN32_FIND_DATAW dati;
  HANDLE h = FindFirstFileExW(percorso_per_sistema(p).c_str(), FindExInfoBasic, &dati, FindExSearchNameMatch,
                              nullptr, 0);
  // A pattern that matches nothing, or cannot be searched, gives an empty list.
  if (h == INVALID_HANDLE_VALUE) return trovati;
  do {
    const std::wstring nome = dati.cFileName;
    if (nome == L"." || nome == L"..") continue;
    trovati.push_back(testo_percorso(fs::path(cartella + nome)));
  } while (FindNextFileW(h, &dati));
  FindClose(h);
  // The sort is by the UTF-8 bytes, with letter case counted.
  std::sort(trovati.begin(), trovati.end());
  return trovati;
}
