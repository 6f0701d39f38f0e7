#pragma once
// A deterministic stand-in for a program that swaps a file for a pipe under a reader: at
// the one moment a reader that went by the name would be fooled (after the host has
// checked what the name leads to, before it opens it), each watched file is exchanged
// with a pipe of its own, whose every reader finds a writer and reads garbage, so that a
// reader that took the name instead of what it checked reads the pipe instead of waiting.
#include <memory>
#include <string>
#include <vector>

#include "ReachingLayers.h"
#include "support/TestFiles.h"
#include "sysutils/NonRegularFiles.h"

namespace testing_support {

class SwapForPipesOnOpen {
public:
    // Watches `files` (which must exist) while the object lives; each is exchanged with a
    // pipe in the folder ".swaps" beside it the first time the host opens it after
    // checking it.
    explicit SwapForPipesOnOpen(const std::vector<std::string>& files);
    ~SwapForPipesOnOpen();
    SwapForPipesOnOpen(const SwapForPipesOnOpen&) = delete;
    SwapForPipesOnOpen& operator=(const SwapForPipesOnOpen&) = delete;

    // Puts every file that was exchanged back in its place, so that each can be swapped
    // again; answers how many were.
    int restore();

private:
    struct Watched {
        std::string file;
        std::string exchanged;  // a second name of the pipe, exchanged with the file
        std::unique_ptr<NamedPipe> pipe;
        bool swapped = false;
    };
    static void onOpen(const char* path, sysutils::ScopedOpenForReadingHook::Moment moment, void* context);

    std::vector<Watched> watched_;
    sysutils::ScopedOpenForReadingHook hook_;
};

// Every layer of ReachingLayers.h and ProjectionLayers.h, written with the real files it
// reaches into the folders "reaching" and "naming" made in `folder`, and those files: what
// a test has SwapForPipesOnOpen watch while the layers are read.
struct LayersWithTheirFiles {
    std::vector<ReachingLayer> layers;
    std::vector<std::string> files;
};
LayersWithTheirFiles layersWithTheirFiles(const std::string& folder);

}  // namespace testing_support
