#ifndef SCENARIO_TOOLS_NOTIFICHE_PIATTAFORMA_H
#define SCENARIO_TOOLS_NOTIFICHE_PIATTAFORMA_H

// The platform's change notification for the watch loop (osserva_file.h),
// one file pair per platform: inotify (notifiche_posix.cc) and
// ReadDirectoryChangesW (notifiche_win32.cc).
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

#include "scenario/osserva/osserva_file.h"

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
