// The user's own folders for what an installed game writes: the XDG data and config folders.
#pragma once

#include <string>

// $XDG_DATA_HOME/<game>/ when that is an absolute path, else $HOME/.local/share/<game>/; "" when neither is known.
std::string PlatUserDataFolder(const std::string& game);
// $XDG_CONFIG_HOME/<game>/ when that is an absolute path, else $HOME/.config/<game>/; "" when neither is known.
std::string PlatUserConfigFolder(const std::string& game);
// Whether files can be made in a folder: it exists, this user may write to it, and it is not marked read-only
// (no write bit at all, which also holds for an administrator, who may write anywhere).
bool PlatFolderWritable(const std::string& folder);
// Makes a host folder and every missing folder above it; true when it exists afterwards.
bool PlatMakeFolders(const std::string& folder);
