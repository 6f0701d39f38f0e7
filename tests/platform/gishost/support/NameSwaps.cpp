#include "NameSwaps.h"

#include <fcntl.h>
#include <stdio.h>

#include <filesystem>
#include <stdexcept>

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
        Watched watched{canonical(file), nullptr, false};
        // In a folder of their own, where no reader looks for files beside the watched one.
        const std::filesystem::path pipes = std::filesystem::path(watched.file).parent_path() / ".swaps";
        std::filesystem::create_directories(pipes);
        watched.pipe = std::make_unique<NamedPipe>((pipes / std::filesystem::path(watched.file).filename()).string(),
                                                   "garbage, not the layer\n", /*everyReader=*/true);
        watched_.push_back(std::move(watched));
    }
}

SwapForPipesOnOpen::~SwapForPipesOnOpen() {
    restore();
    std::vector<std::string> pipes;
    for (const Watched& watched : watched_) pipes.push_back(watched.pipe->path());
    watched_.clear();  // lets each pipe's writer go
    for (const std::string& pipe : pipes) std::filesystem::remove(pipe);
}

int SwapForPipesOnOpen::restore() {
    int restored = 0;
    for (Watched& watched : watched_) {
        if (!watched.swapped) continue;
        exchange(watched.file, watched.pipe->path());
        watched.swapped = false;
        ++restored;
    }
    return restored;
}

void SwapForPipesOnOpen::onOpen(const char* path, void* context) {
    auto* swaps = static_cast<SwapForPipesOnOpen*>(context);
    const std::string opened = canonical(path);
    for (Watched& watched : swaps->watched_) {
        if (watched.swapped || watched.file != opened) continue;
        exchange(watched.file, watched.pipe->path());
        watched.swapped = true;
    }
}

}  // namespace testing_support
