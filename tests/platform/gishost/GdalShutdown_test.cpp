// GDAL ends cleanly after the host confined it and read layers through it: each file
// system it deletes at its end is deleted once, whatever names it answered to.
#include <gdal.h>
#include <gtest/gtest.h>
#include <proj.h>

#include <string>

#include "LayerFixtures.h"
#include "ModelRefusals.h"
#include "ReachingLayers.h"
#include "gishost/model/GdalConfinement.h"
#include "support/TestFiles.h"

namespace {

using testing_support::refusalOf;

TEST(GdalShutdown, EndsCleanlyAfterConfinementAndReading) {
    testing_support::TemporaryFolder folder;
    gishost::model::gdal::confine();
    // Layers through the plain, archive and slice file systems and SQLite's layers.
    for (const auto& layer : testing_support::layersReaching(folder.path().string(), testing_support::writeReachedFile))
        refusalOf(layer.source);
    EXPECT_NE(refusalOf("/vsicurl?url=http://127.0.0.1:9/x.geojson"), "opened");
    EXPECT_NE(refusalOf("/vsistdin?buffer_limit=10"), "opened");
    PJ_CONTEXT* clone = proj_context_clone(nullptr);
    EXPECT_NE(clone, nullptr);
    proj_context_destroy(clone);
    GDALDestroy();
}

}  // namespace
