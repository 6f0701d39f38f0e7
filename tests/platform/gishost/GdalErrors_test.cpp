// GDAL's failures as the host collects them: an allocation that failed is told from a
// failure of what was read, so that a layer that could not be read for memory raises the
// host's "Out of memory" (and an analysis then leaves nothing behind), not a damaged source.
#include <cpl_error.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "gishost/model/Gdal.h"
#include "gishost/model/GdalConfinement.h"

namespace {

using gishost::model::gdal::ErrorScope;

TEST(GdalErrors, AnAllocationThatFailedIsToldFromAFailureOfWhatWasRead) {
    ErrorScope reading;
    CPLError(CE_Failure, CPLE_AppDefined, "Corrupted record");
    EXPECT_TRUE(reading.failed());
    EXPECT_FALSE(reading.outOfMemory());
    CPLError(CE_Failure, CPLE_OutOfMemory, "cannot allocate 976 bytes");
    EXPECT_TRUE(reading.outOfMemory());
    EXPECT_EQ(reading.message(), "Corrupted record");
    reading.clear();
    EXPECT_FALSE(reading.failed() || reading.outOfMemory());
    CPLError(CE_Warning, CPLE_OutOfMemory, "a warning only");
    EXPECT_FALSE(reading.failed() || reading.outOfMemory());
}

// SQLite reports an allocation that failed only in its log, and GDAL then only that a
// step failed; and an open collects its errors in a scope of its own.
TEST(GdalErrors, AnAllocationThatFailedInsideAnotherScopeOrInSqliteFailsTheEnclosingWorkForMemory) {
    ErrorScope reading;
    {
        ErrorScope opening;
        gishost::model::gdal::recordOutOfMemory();
        CPLError(CE_Failure, CPLE_AppDefined, "sqlite3_step() : out of memory");
        EXPECT_TRUE(opening.outOfMemory());
    }
    EXPECT_FALSE(reading.failed());
    EXPECT_TRUE(reading.outOfMemory());

    gishost::model::gdal::confine();
    ErrorScope stepping;
    sqlite3_log(SQLITE_CANTOPEN, "cannot open file");
    EXPECT_FALSE(stepping.outOfMemory());
    sqlite3_log(SQLITE_NOMEM, "failed to allocate 4096 bytes of memory");
    EXPECT_TRUE(stepping.outOfMemory());
}

}  // namespace
