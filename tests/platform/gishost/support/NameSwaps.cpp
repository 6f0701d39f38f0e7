#include "NameSwaps.h"

#include <fcntl.h>
#include <stdio.h>

#include <filesystem>
#include <stdexcept>

#include "ProjectionLayers.h"

namespace testing_support {
namespace {

std::string canonical(const std::string& path) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(path), error);
    return error ? path : resolved.string();
}

void exchange(const std::string& one, const std::string& other) {
    if (::renameat2(AT_FDCWD, one.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) != 0)
        throw std::runtime_error("cannot exchange " + one + " and " + other);
}

}  // namespace

SwapForPipesOnOpen::SwapForPipesOnOpen(const std::vector<std::string>& files) : hook_(onOpen, this) {
    for (const std::string& file : files) {
        Watched watched{canonical(file), {}, nullptr, false};
        // In a folder of their own, where no reader looks for files beside the watched one.
        const std::filesystem::path pipes = std::filesystem::path(watched.file).parent_path() / ".swaps";
        std::filesystem::create_directories(pipes);
        // The pipe's writer opens it by a name of its own, never exchanged: under the name
        // that is exchanged it could find the watched file instead, and write into it.
        watched.exchanged = (pipes / std::filesystem::path(watched.file).filename()).string();
        watched.pipe = std::make_unique<NamedPipe>(watched.exchanged + ".writer", "garbage, not the layer\n",
                                                   /*everyReader=*/true);
        std::filesystem::create_hard_link(watched.pipe->path(), watched.exchanged);
        watched_.push_back(std::move(watched));
    }
}

SwapForPipesOnOpen::~SwapForPipesOnOpen() {
    restore();
    std::vector<std::string> names;
    for (const Watched& watched : watched_) {
        names.push_back(watched.exchanged);
        names.push_back(watched.pipe->path());
    }
    watched_.clear();  // lets each pipe's writer go
    for (const std::string& name : names) std::filesystem::remove(name);
}

int SwapForPipesOnOpen::restore() {
    int restored = 0;
    for (Watched& watched : watched_) {
        if (!watched.swapped) continue;
        exchange(watched.file, watched.exchanged);
        watched.swapped = false;
        ++restored;
    }
    return restored;
}

// At either moment: a reader that looked at the name and then opens it by name is fooled
// as surely as one that checked it and opens it again by name.
void SwapForPipesOnOpen::onOpen(const char* path, sysutils::ScopedOpenForReadingHook::Moment, void* context) {
    auto* swaps = static_cast<SwapForPipesOnOpen*>(context);
    const std::string opened = canonical(path);
    for (Watched& watched : swaps->watched_) {
        if (watched.swapped || watched.file != opened) continue;
        exchange(watched.file, watched.exchanged);
        watched.swapped = true;
    }
}

LayersWithTheirFiles layersWithTheirFiles(const std::string& folder) {
    const std::string reaching = folder + "/reaching";
    const std::string naming = folder + "/naming";
    std::filesystem::create_directories(reaching);
    std::filesystem::create_directories(naming);
    LayersWithTheirFiles written{layersReaching(reaching, writeReachedFile), {}};
    for (ReachingLayer& layer : layersNamingProjectionFiles(naming, writeProjectionFile))
        written.layers.push_back(std::move(layer));
    for (const std::string& name : reachedFileNames()) written.files.push_back(reaching + "/" + name);
    for (const std::string& name : projectionFileNames()) written.files.push_back(naming + "/" + name);
    return written;
}

}  // namespace testing_support
