// A layer is read from the files the host checked, whatever their names lead to
// meanwhile: a file that another program swaps for a pipe between the host's check and
// its open is read as it was checked, or the layer is refused naming the pipe; it is
// never waited on and never read from the pipe. And a file of the kernel's own file
// systems, "regular" as it looks, is refused without being opened, however the layer
// names it: /proc/kmsg waits for ever on a read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ModelRefusals.h"
#include "NameSwaps.h"
#include "ProjectionLayers.h"
#include "ReachingLayers.h"
#include "gishost/model/FeatureTable.h"
#include "support/TestFiles.h"

namespace {

using namespace gishost;
using testing_support::TemporaryFolder;

// What reading every feature of `source` gives: "1 feature" ..., or why it was refused.
std::string readingOf(const std::string& source) {
    try {
        const auto table = model::FeatureTable::open(source, "");
        return std::to_string(table->records().size()) + " feature";
    } catch (const com::Error& error) {
        const std::size_t colon = error.Description.find(": it ");
        return colon == std::string::npos ? error.Description : error.Description.substr(colon + 2);
    }
}

TEST(ReadingWhatWasChecked, LayersReadWhatWasCheckedWhenTheirFilesBecomePipesMeanwhile) {
    TemporaryFolder folder;
    const auto [layers, files] = testing_support::layersWithTheirFiles(folder.path().string());

    for (const auto& layer : layers) {
        testing_support::SwapForPipesOnOpen swaps(files);
        const std::string read = readingOf(layer.source);
        const int swapped = swaps.restore();
        if (read == "1 feature") continue;
        EXPECT_EQ(read, "it reads " + layer.reached + ", which is a pipe") << layer.kind;
        EXPECT_GT(swapped, 0) << layer.kind;
    }
}

TEST(ReadingWhatWasChecked, KernelFilesAreRefusedHoweverALayerNamesThem) {
    const std::string kernelLog = "/proc/kmsg";
    if (!std::filesystem::exists(kernelLog)) GTEST_SKIP() << "this machine has no " << kernelLog;
    TemporaryFolder folder;
    const std::string kernelFile = "a file of the kernel's proc file system";
    std::filesystem::create_symlink(kernelLog, folder.pathOf("linked.geojson"));
    const std::string virtualLayer = folder.write(
        "kernel.vrt", "<OGRVRTDataSource><OGRVRTLayer name=\"x\"><SrcDataSource>" + kernelLog +
                          "</SrcDataSource></OGRVRTLayer></OGRVRTDataSource>");
    const std::string initFile = folder.write(
        "init.geojson", R"({"type":"FeatureCollection","crs":{"type":"name","properties":{"name":"+proj=longlat +init=)" +
                            kernelLog + R"(:1"}},"features":[{"type":"Feature","properties":{},)"
                                        R"("geometry":{"type":"Point","coordinates":[1,2]}}]})");
    const struct Case {
        const char* kind;
        std::string source;
        std::string refusal;
    } cases[] = {
        {"the layer itself", kernelLog, "it is " + kernelFile},
        {"a symbolic link to it", folder.pathOf("linked.geojson"), "it is " + kernelFile},
        {"a virtual layer's source", virtualLayer, "it reads " + kernelLog + ", which is " + kernelFile},
        {"the init file of a layer's coordinate system", initFile, "it reads " + kernelLog + ", which is " + kernelFile},
        {"a file of sysfs", "/sys/kernel/mm/transparent_hugepage/enabled",
         "it is a file of the kernel's sysfs file system"},
    };
    for (const Case& test : cases) {
        if (!std::filesystem::exists(test.source)) continue;
        EXPECT_EQ(testing_support::refusalOf(test.source), test.refusal) << test.kind;
    }
}

}  // namespace
