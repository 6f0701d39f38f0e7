// The ID fields of the within-distance analysis's tables: each a copy of the layer's ID
// field, which holds IDs of one to eight digits whole whatever the layer's format; and an
// ID that a table cannot hold, refused before any output receives a line.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "com/NumberedFiles.h"
#include "support/AnalysisFixture.h"
#include "support/DbfReading.h"
#include "sysutils/FormatSettings.h"

namespace {

using namespace testing_support;
using Rows = std::vector<std::vector<std::string>>;

// IDs of one to eight digits, the last one that a column of 19 characters with 11
// decimals cannot hold.
const std::vector<std::string> idsOfOneToEightDigits{"7",     "42",     "305",     "4096",
                                                     "61234", "271828", "3141592", "10947161"};

// Squares of side 10 in a row, 10 apart, each with the ID given and a whole attribute
// (its position from 1), so that the node file reads the same in every format.
FixtureLayer squaresInARow(const std::string& format, const FixtureField& idField, const std::vector<std::string>& ids) {
    FixtureLayer layer;
    layer.format = format;
    layer.geometryType = wkbPolygon;
    layer.epsg = 3035;
    layer.fields = {idField, {"Area", OFTInteger, format == "shp" ? 9 : 0}};
    for (std::size_t k = 0; k < ids.size(); ++k)
        layer.features.push_back({squareWkt(20.0 * static_cast<double>(k), 0, 10), {ids[k], std::to_string(k + 1)}});
    return layer;
}

struct IdFieldCase {
    const char* name;
    std::string format;
    FixtureField field;
    std::vector<std::string> ids;
    DbfField column;          // the ID column of count.dbf; distances.dbf's From_ID and To_ID are the same
    std::string idDecimals;  // what each ID in the tables ends with
};

class IdFields : public ::testing::TestWithParam<IdFieldCase> {};

// A field without a width of its own (GeoPackage, GeoJSON) gets a column that holds
// every value of its type; a field with one (Shapefile) keeps its own, as it always has.
// Either way every ID is written whole into all four outputs.
TEST_P(IdFields, HoldEveryIdWholeInAllFourOutputs) {
    const IdFieldCase& c = GetParam();
    sysutils::ScopedDecimalSeparator point('.');
    AnalysisRun run;
    const std::string layer = run.writeLayerFile("ids", squaresInARow(c.format, c.field, c.ids));
    ASSERT_NE(run.run(layer, {}), "");
    ASSERT_TRUE(run.reports.shown().empty()) << run.reports.shown()[0];

    std::string nodes, distances;
    Rows countRows, distanceRows;
    for (std::size_t k = 0; k < c.ids.size(); ++k) {
        const std::string position = std::to_string(k + 1);
        const bool inside = k > 0 && k + 1 < c.ids.size();
        nodes += c.ids[k] + "\t" + position + "\r\n";
        countRows.push_back({position, c.ids[k] + c.idDecimals, inside ? "2" : "1"});
        if (k == 0) continue;
        distances += c.ids[k - 1] + "\t" + c.ids[k] + "\t10.000000000\r\n";
        distanceRows.push_back({std::to_string(k), c.ids[k - 1] + c.idDecimals, c.ids[k] + c.idDecimals, "10.000000"});
    }
    EXPECT_EQ(run.output("nodes.txt"), nodes);
    EXPECT_EQ(run.output("distances.txt"), distances);

    const DbfContents count = readDbf(run.folder().pathOf("count.dbf"));
    EXPECT_EQ(count.fields, (std::vector<DbfField>{{"Unique_ID", 'N', 8, 0}, c.column, {"Numbr_Feat", 'N', 10, 0}}));
    EXPECT_EQ(count.rows, countRows);
    DbfField from = c.column, to = c.column;
    from.name = "From_ID";
    to.name = "To_ID";
    const DbfContents distanceTable = readDbf(run.folder().pathOf("distances.dbf"));
    EXPECT_EQ(distanceTable.fields,
              (std::vector<DbfField>{{"Unique_ID", 'N', 10, 0}, from, to, {"Distance", 'N', 16, 6}}));
    EXPECT_EQ(distanceTable.rows, distanceRows);
}

std::vector<std::string> withOneBeyond2To31(std::vector<std::string> ids) {
    ids.push_back("4294967296");
    return ids;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, IdFields,
    ::testing::Values(
        // Without a width: sized by the host for their type.
        IdFieldCase{"GeoPackageInteger", "gpkg", {"ID", OFTInteger64}, idsOfOneToEightDigits, {"ID", 'N', 20, 0}, ""},
        IdFieldCase{"GeoPackageMediumint", "gpkg", {"ID", OFTInteger}, idsOfOneToEightDigits, {"ID", 'N', 11, 0}, ""},
        IdFieldCase{"GeoPackageReal", "gpkg", {"ID", OFTReal}, idsOfOneToEightDigits, {"ID", 'N', 26, 8}, ".00000000"},
        IdFieldCase{"GeoJsonBelow2To31", "geojson", {"ID", OFTInteger}, idsOfOneToEightDigits, {"ID", 'N', 11, 0}, ""},
        IdFieldCase{"GeoJsonBeyond2To31", "geojson", {"ID", OFTInteger64}, withOneBeyond2To31(idsOfOneToEightDigits),
                    {"ID", 'N', 20, 0}, ""},
        // With a width of their own: kept.
        IdFieldCase{"ShapefileN15", "shp", {"ID", OFTInteger64, 15}, idsOfOneToEightDigits, {"ID", 'N', 15, 0}, ""},
        IdFieldCase{"ShapefileN10", "shp", {"ID", OFTInteger, 10}, idsOfOneToEightDigits, {"ID", 'N', 10, 0}, ""}),
    [](const auto& param) { return std::string(param.param.name); });

struct RefusedCase {
    const char* name;
    FixtureField field;
    std::string lastId;
    bool numberTable;
    std::string message;
};

class RefusedIds : public ::testing::TestWithParam<RefusedCase> {};

// Every ID is tried in the tables' ID fields before any output receives a line: one that
// a table cannot hold, even the last feature's, ends the analysis with the host's message
// and leaves none of the outputs, neither under their names nor as temporary files.
TEST_P(RefusedIds, EndTheAnalysisBeforeItsFirstLineAndLeaveNoOutput) {
    const RefusedCase& c = GetParam();
    sysutils::ScopedDecimalSeparator point('.');
    AnalysisRun run;
    std::vector<std::string> ids = idsOfOneToEightDigits;
    ids.back() = c.lastId;
    const std::string layer = run.writeLayerFile("ids", squaresInARow("gpkg", c.field, ids));
    const std::set<std::string> before = everythingIn(run.folder().path());
    AnalysisSettings settings;
    settings.numberTable = c.numberTable;

    EXPECT_EQ(run.run(layer, settings), "");
    ASSERT_EQ(run.reports.shown().size(), 1u);
    EXPECT_NE(run.reports.shown()[0].find("\tCalcWithinDistance WithinDistance Line : "), std::string::npos);
    EXPECT_NE(run.reports.shown()[0].find("Description\r\n\t" + c.message + "\r\n"), std::string::npos)
        << run.reports.shown()[0];
    EXPECT_FALSE(com::files::IsOpen(1) || com::files::IsOpen(2));
    EXPECT_EQ(everythingIn(run.folder().path()), before);
    EXPECT_EQ(run.map().as<gishost::IStandaloneTableCollection>()->StandaloneTableCount(), 0);
    EXPECT_TRUE(run.shell.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Values, RefusedIds,
    ::testing::Values(
        RefusedCase{"RealBeyondSixteenDigits", {"ID", OFTReal}, "123456789012345678", true,
                    "The value 1.23456789012346E+17 does not fit into the field ID (26 characters with 8 decimals)"},
        RefusedCase{"TextLongerThanItsColumn", {"ID", OFTString}, std::string(51, 'x'), false,
                    "The value " + std::string(51, 'x') + " does not fit into the field From_ID (50 characters)"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
