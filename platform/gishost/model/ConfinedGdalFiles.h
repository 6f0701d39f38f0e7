#pragma once
// GDAL's virtual file layer, confined: the file system for plain paths opens regular
// files for reading only, and the file systems that reach beyond this machine's files
// refuse every path.
#include <string>
#include <vector>

namespace gishost::model::gdal {

// Wraps GDAL's file system for plain paths so that it refuses to open a pipe, a device
// or a socket (a symbolic link followed) before it can wait, and refuses every write:
// opening for writing or appending, making or removing a folder, deleting, renaming,
// syncing into it. The archive and slice file systems (/vsizip/, /vsigzip/, /vsitar/,
// /vsisubfile/ ...) open their container through it, so they are covered wherever they
// are nested. Every other file system that is not in `kept` (standard input and output,
// the network ones), under every name it answers to, refuses every path. Called once.
void confineGdalFiles(const std::vector<std::string>& kept);

// The names (a file system's prefix, or "" for plain paths) under which GDAL would now
// reach a file system that is neither confined nor kept: one installed after
// confinement, or under a name confinement did not find. Empty when GDAL is confined.
std::vector<std::string> unconfinedFileSystems();

}  // namespace gishost::model::gdal
