#ifndef SCENARIO_TOOLS_NOTIFICHE_PIATTAFORMA_H
#define SCENARIO_TOOLS_NOTIFICHE_PIATTAFORMA_H

// The platform's change notification for the watch loop (osserva_file.h),
// one file pair per platform: inotify (osserva_notifiche_posix.cc) and
// ReadDirectoryChangesW (osserva_notifiche_win32.cc).
//
// Each folder is followed by its path, not by its identity: a folder removed
// and made again, or replaced by a rename, is the new folder, and a folder
// moved away is no longer watched. While a folder is away, what stands for
// it is watched (the nearest folder above it that exists, or its path looked
// at every step) until it is back.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <vector>

// Where changes come from: the notifications of the folders of `file`, or
// the polling fallback.
class notifiche_cartelle {
 public:
  virtual ~notifiche_cartelle() = default;
  // Waits at most `attesa` for a change to one of the files; true when one
  // came (all changes that came are taken).
  virtual bool attendi(std::chrono::milliseconds attesa) = 0;
  // "inotify", "ReadDirectoryChangesW" or "polling".
  virtual const char* genere() const = 0;
};

// A folder and the names of the watched files in it, by absolute path.
std::map<std::filesystem::path, std::set<std::filesystem::path>> cartelle_dei_file(
    const std::vector<std::filesystem::path>& file);

// How often a folder's path is looked at again, beside the notifications:
// this catches what no notification tells (a folder above it moved).
constexpr std::chrono::milliseconds ricontrollo_cartelle{500};

// The platform's notification, or nothing where there is none or it is
// refused.
std::unique_ptr<notifiche_cartelle> apri_notifiche_piattaforma(const std::vector<std::filesystem::path>& file);

#endif
