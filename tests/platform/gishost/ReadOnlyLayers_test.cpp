// Reading a layer writes nothing: whatever its opening asks of GDAL and SQLite (statements
// run at opening or closing, SQL in either dialect, a driver's side file, the tidying of
// a database in write-ahead-log mode), no file is made, changed, renamed or deleted; a
// layer that cannot be read without the write is refused, naming the file it would
// write, and the others open without it. A GeoPackage in write-ahead-log mode opens,
// with its log read when it is there.
#include <cpl_conv.h>
#include <gtest/gtest.h>

#include <string>

#include "ModelRefusals.h"
#include "WritingLayers.h"
#include "gishost/model/GdalConfinement.h"
#include "gishost/model/HostModel.h"
#include "support/TestFiles.h"

namespace {

using namespace gishost;
using testing_support::refusalOf;
using testing_support::TemporaryFolder;

TEST(ReadOnlyLayers, ReadingALayerMakesChangesAndDeletesNoFile) {
    TemporaryFolder folder;
    const std::string path = folder.path().string();
    const auto layers = testing_support::layersThatWouldWrite(path);
    // GDAL's geocoding keeps its cache where this names, when it can.
    CPLSetConfigOption("OGR_GEOCODE_CACHE_FILE", folder.pathOf("geocoded.sqlite").c_str());
    const auto files = testing_support::filesIn(path);
    testing_support::FolderWatch watch(path);
    for (const auto& layer : layers) {
        EXPECT_EQ(refusalOf(layer.source), layer.refusal.empty() ? "opened" : layer.refusal) << layer.kind;
        const auto opened = model::openFeatureLayer(layer.source);
        EXPECT_EQ(opened->Valid(), layer.refusal.empty()) << layer.kind;
        if (layer.refusal.empty()) {
            const com::ComPtr<IFeatureClass> featureClass = opened->FeatureClass();
            ASSERT_TRUE(featureClass) << layer.kind;
            EXPECT_EQ(featureClass->FeatureCount(nullptr), layer.features) << layer.kind;
        }
        EXPECT_EQ(watch.changes(), "") << layer.kind;
        EXPECT_EQ(testing_support::differences(files, testing_support::filesIn(path)), "") << layer.kind;
    }
    CPLSetConfigOption("OGR_GEOCODE_CACHE_FILE", nullptr);
}

// A failure GDAL went on from does not refuse a layer that reads: GDAL's SQLite dialect,
// let to try the spatial extension that the host does not load, fails to make a database
// of the extension's and goes on without it.
TEST(ReadOnlyLayers, ALayerWhoseReadingGdalWentOnFromOpens) {
    TemporaryFolder folder;
    testing_support::layersThatWouldWrite(folder.path().string());
    model::gdal::confine();
    const std::string confined = CPLGetConfigOption("OGR_SQLITE_DIALECT_USE_SPATIALITE", "");
    CPLSetConfigOption("OGR_SQLITE_DIALECT_USE_SPATIALITE", "YES");
    EXPECT_EQ(refusalOf(folder.pathOf("reading.vrt")), "opened");
    CPLSetConfigOption("OGR_SQLITE_DIALECT_USE_SPATIALITE", confined.c_str());
}

}  // namespace
