/*
 * Windows versions of the operations behind the whole-set replacement. Each path is widened and
 * given the long-path prefix by largo. Each failure becomes a guasto through ultimo_guasto, which
 * must run straight after the failing call, since it reads GetLastError. A sharing or lock
 * violation reads as in use, and access denied reads as read-only when the file has that
 * attribute. Anything else carries the system's own message.
 */
#include "scenario/base/sostituzione_file.h"

#include <windows.h>

#include "scenario/base/percorsi.h"
#include "scenario/base/sistema_file.h"

namespace fs = std::filesystem;

namespace operazioni_file {

namespace {

std::wstring largo(const fs::path& p) { return percorso_per_sistema(p).wstring(); }

std::string parole_di(DWORD codice) {
  wchar_t* testo = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, codice, 0, reinterpret_cast<wchar_t*>(&testo), 0, nullptr);
  // When the system has no text for the code, the message is "error" followed by the code.
  std::string s = testo ? testo_percorso(fs::path(testo)) : "error " + std::to_string(codice);
  if (testo) LocalFree(testo);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '.')) s.pop_back();
  return s;
}

// The last error of the system for an operation on `p`.
guasto ultimo_guasto(const fs::path& p) {
  const DWORD codice = GetLastError();
  if (codice == ERROR_SHARING_VIOLATION || codice == ERROR_LOCK_VIOLATION) return {causa::in_uso, {}};
  if (codice == ERROR_ACCESS_DENIED) {
    const DWORD attributi = GetFileAttributesW(largo(p).c_str());
    // Access denied on a file without the read-only attribute falls through to the system's
    // message.
    if (attributi != INVALID_FILE_ATTRIBUTES && (attributi & FILE_ATTRIBUTE_READONLY)) {
      return {causa::sola_lettura, {}};
    }
  }
  return altro(parole_di(codice));
}

}  // namespace

guasto scrivi_file(const fs::path& p, const produttore& produci) {
  // Share mode 0 keeps other programs from opening the temporary while it is written;
  // CREATE_ALWAYS empties any earlier one.
  HANDLE h = CreateFileW(largo(p).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return ultimo_guasto(p);
  guasto g;
  try {
    produci([&](std::string_view byte) {
      while (!byte.empty() && !g) {
        // WriteFile takes a DWORD length, so buffers go out in pieces of at most 16 MiB. A write
        // that stores nothing counts as a failure, so the loop cannot spin. After the first
        // failure, later buffers are dropped.
        const DWORD pezzo = static_cast<DWORD>(std::min<size_t>(byte.size(), 1u << 24));
        DWORD scritti = 0;
        if (!WriteFile(h, byte.data(), pezzo, &scritti, nullptr) || scritti == 0) {
          g = ultimo_guasto(p);
        } else {
          byte.remove_prefix(scritti);
        }
      }
    });
  } catch (...) {
    CloseHandle(h);
    throw;
  }
  // The contents are flushed to disk before the handle closes, so the renames that follow find the
  // file complete.
  if (!g && !FlushFileBuffers(h)) g = ultimo_guasto(p);
  if (!CloseHandle(h) && !g) g = ultimo_guasto(p);
  return g;
}

// Any readable attributes count, folders included.
bool esiste(const fs::path& p) { return GetFileAttributesW(largo(p).c_str()) != INVALID_FILE_ATTRIBUTES; }

guasto copia(const fs::path& da, const fs::path& a) {
  // FALSE lets the copy overwrite an earlier one; a failure is reported against the original.
  if (!CopyFileW(largo(da).c_str(), largo(a).c_str(), FALSE)) return ultimo_guasto(da);
  // A copy of a read-only file is read-only too: this one is only ours.
  SetFileAttributesW(largo(a).c_str(), FILE_ATTRIBUTE_NORMAL);
  return {};
}

guasto rinomina(const fs::path& da, const fs::path& a) {
  // A failure is reported against the destination, the file the author knows.
  if (!MoveFileExW(largo(da).c_str(), largo(a).c_str(), MOVEFILE_REPLACE_EXISTING)) return ultimo_guasto(a);
  return {};
}

// A failure to delete is ignored.
void togli(const fs::path& p) { DeleteFileW(largo(p).c_str()); }

// Windows refuses to replace a read-only file: told before anything changes.
guasto protetto(const fs::path& p) {
  const DWORD attributi = GetFileAttributesW(largo(p).c_str());
  if (attributi != INVALID_FILE_ATTRIBUTES && (attributi & FILE_ATTRIBUTE_READONLY)) return {causa::sola_lettura, {}};
  return {};
}

}  // namespace operazioni_file
