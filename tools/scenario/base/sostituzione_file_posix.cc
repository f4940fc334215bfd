#include "scenario/base/sostituzione_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace operazioni_file {

namespace {

guasto da_errno(int numero) { return altro(std::strerror(numero)); }

}  // namespace

guasto scrivi_file(const fs::path& p, const produttore& produci) {
  errno = 0;
  FILE* f = std::fopen(p.c_str(), "wb");
  if (!f) return da_errno(errno);
  guasto g;
  try {
    produci([&](std::string_view byte) {
      if (!g && std::fwrite(byte.data(), 1, byte.size(), f) != byte.size()) g = da_errno(errno);
    });
  } catch (...) {
    std::fclose(f);
    throw;
  }
  // On the disk before any rename: the renames then follow one another
  // with nothing left to write between them.
  if (!g && (std::fflush(f) != 0 || fsync(fileno(f)) != 0)) g = da_errno(errno);
  if (std::fclose(f) != 0 && !g) g = da_errno(errno);
  return g;
}

bool esiste(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// The old file kept aside by a second name for it: its bytes are never
// touched, since the new file comes in under the first name by a rename, and
// a second name costs nothing where copying 20 MB costs as much as writing
// them. A file system without hard links gets a copy.
guasto copia(const fs::path& da, const fs::path& a) {
  std::error_code ec;
  fs::remove(a, ec);
  fs::create_hard_link(da, a, ec);
  if (!ec) return {};
  fs::copy_file(da, a, fs::copy_options::overwrite_existing, ec);
  if (ec) return altro(ec.message());
  return {};
}

guasto rinomina(const fs::path& da, const fs::path& a) {
  std::error_code ec;
  fs::rename(da, a, ec);
  if (ec) return altro(ec.message());
  return {};
}

void togli(const fs::path& p) {
  std::error_code ec;
  fs::remove(p, ec);
}

// A file's own permissions do not keep it from being replaced here.
guasto protetto(const fs::path&) { return {}; }

}  // namespace operazioni_file
