// The map document reader: a document with every kind of item, relative and absolute
// sources, names that GDAL reads in its own way, and one case per way a document is
// refused, each naming its line.
#include "gishost/app/MapDocument.h"

#include <gtest/gtest.h>

#include "LayerFixtures.h"
#include "gishost/model/Gdal.h"
#include "support/TestFiles.h"

namespace {

using gishost::app::MapDocument;
using gishost::app::MapDocumentError;
using gishost::app::MapDocumentLayer;
using gishost::app::parseMapDocument;
using testing_support::FixtureLayer;

// Builds the expected item for a layer line. Kind is left at its default, and the layer inside the
// source stays empty unless a fourth field is given.
MapDocumentLayer feature(std::string name, std::string source, std::string layerName = {}) {
    MapDocumentLayer layer;
    layer.name = std::move(name);
    layer.source = std::move(source);
    layer.layerName = std::move(layerName);
    return layer;
}

// Builds the expected item for a group line and the items up to its end line; an empty list stands
// for a group closed right away.
MapDocumentLayer group(std::string name, std::vector<MapDocumentLayer> layers) {
    MapDocumentLayer layer;
    layer.kind = MapDocumentLayer::Kind::Group;
    layer.name = std::move(name);
    layer.layers = std::move(layers);
    return layer;
}

TEST(MapDocument, ReadsEveryKindOfItem) {
    // One text mixes CRLF and LF endings, a comment and a blank line that read as nothing, a name
    // with a trailing blank, nested groups, and a last line with no newline.
    const std::string text =
        "gishost map document 1\r\n"
        "# habitat patches and what surrounds them\r\n"
        "map\tStudy area\r\n"
        "\r\n"
        "layer\tPatches\tdata/patches.gpkg\tpatches\r\n"
        "group\tSurroundings\n"
        "layer\tRoads\t/srv/roads.shp\n"
        "group\tEmpty\n"
        "end\n"
        "layer\tRivers\t../rivers.geojson\n"
        "end\n"
        "layer\tSpaced name \tsites.shp";
    MapDocument expected;
    expected.mapName = "Study area";
    // Relative sources are joined to the folder given to the parser and resolved:
    // data/patches.gpkg becomes /maps/data/patches.gpkg and ../rivers.geojson becomes
    // /rivers.geojson, while /srv/roads.shp is kept as written.
    expected.layers = {feature("Patches", "/maps/data/patches.gpkg", "patches"),
                       group("Surroundings", {feature("Roads", "/srv/roads.shp"), group("Empty", {}),
                                              feature("Rivers", "/rivers.geojson")}),
                       feature("Spaced name ", "/maps/sites.shp")};
    EXPECT_EQ(parseMapDocument(text, "/maps"), expected);
    // A header alone is a valid document with no map name and no items.
    EXPECT_EQ(parseMapDocument("gishost map document 1\n", "/maps"), MapDocument{});
}

TEST(MapDocument, RefusesWhatItDoesNotKnowNamingTheLine) {
    const std::string header = "gishost map document 1\n";
    const std::string deep = [] {
        std::string text;
        for (std::size_t k = 0; k <= gishost::app::mapDocumentMaxGroupDepth; ++k) text += "group\tg\n";
        return text;
    }();
    // Each case gives the text, the line the error must name (0 for refusals of the text as a
    // whole, such as an empty or oversized one), and a piece of its message. The nul-byte text is
    // built with an explicit length of 16 so the string keeps the byte and what follows it.
    const struct Case {
        const char* name;
        std::string text;
        std::size_t line;
        const char* says;
    } cases[] = {
        {"empty file", "", 0, "empty"},
        {"no header", "layer\ta\tb.shp\n", 1, "does not start with"},
        {"another version", "gishost map document 2\n", 1, "does not start with"},
        {"unknown item", header + "raster\ta\tb.tif\n", 2, "unknown item \"raster\""},
        {"blanks instead of a tab", header + "layer Patches patches.shp\n", 2, "unknown item"},
        {"layer without source", header + "layer\tPatches\n", 2, "layer NAME SOURCE [LAYER]"},
        {"layer with a field too many", header + "layer\ta\tb.shp\tc\td\n", 2, "layer NAME SOURCE [LAYER]"},
        {"empty name", header + "layer\t\tb.shp\n", 2, "name is empty"},
        {"blank source", header + "layer\ta\t  \n", 2, "data source is empty"},
        {"empty layer in the source", header + "layer\ta\tb.gpkg\t\n", 2, "layer in the source is empty"},
        {"end without group", header + "end\n", 2, "closes no group"},
        {"group left open", header + "group\tg\nlayer\ta\tb.shp\n", 2, "not closed"},
        {"map named twice", header + "map\ta\nmap\tb\n", 3, "named twice"},
        {"map named after a layer", header + "layer\ta\tb.shp\nmap\tm\n", 3, "after its first layer"},
        {"carriage return inside a line", header + "layer\ta\rb\tc.shp\n", 2, "control characters"},
        {"nul byte", header + std::string("layer\ta\0b\tc.shp\n", 16), 2, "control characters"},
        {"not UTF-8", header + "layer\t\xE4rea\tc.shp\n", 2, "UTF-8"},
        {"overlong UTF-8", header + "layer\t\xC0\xAF\tc.shp\n", 2, "UTF-8"},
        {"groups too deep", header + deep, 18, "nested deeper"},
        {"too large", header + std::string(gishost::app::mapDocumentMaxBytes, '#'), 0, "larger than"},
    };
    // A case that parses counts as a failure; an exception other than MapDocumentError is not
    // caught here and fails the whole test.
    for (const Case& test : cases) {
        try {
            parseMapDocument(test.text, "/maps");
            ADD_FAILURE() << test.name << ": read";
        } catch (const MapDocumentError& error) {
            EXPECT_EQ(error.line(), test.line) << test.name << ": " << error.what();
            EXPECT_NE(std::string(error.what()).find(test.says), std::string::npos)
                << test.name << ": " << error.what();
            if (test.line > 0) {
                EXPECT_EQ(std::string(error.what()).rfind("line " + std::to_string(test.line) + ": ", 0), 0u)
                    << test.name;
            }
        }
    }
}

// A name that GDAL reads in its own way is kept as written; a name that only looks like a
// driver's form ("MapInfo File:s.tab", a file whose name holds a colon) is a relative file,
// taken from the document's folder like any other.
TEST(MapDocument, KeepsTheNamesGdalReadsInItsOwnWayAndTakesOtherNamesWithAColonFromTheFolder) {
    // Prefixes taken as GDAL's own forms (GPKG:, lower-case gpkg:, CSV:, /vsizip/) are kept even
    // when what follows is relative, like gpkg:../x.gpkg. Other names with a colon, even c:, are
    // joined to /maps, and "ESRI Shapefile:.." stays one path component, so nothing is resolved.
    const struct Case {
        const char* source;
        const char* read;
    } cases[] = {
        {"GPKG:/data/x.gpkg:roads", "GPKG:/data/x.gpkg:roads"},
        {"gpkg:../x.gpkg", "gpkg:../x.gpkg"},
        {"CSV:/data/points.txt", "CSV:/data/points.txt"},
        {"/vsizip//data/x.zip/a.shp", "/vsizip//data/x.zip/a.shp"},
        {"MapInfo File:s.gpkgd", "/maps/MapInfo File:s.gpkgd"},
        {"ESRI Shapefile:../roads.shp", "/maps/ESRI Shapefile:../roads.shp"},
        {"c:roads.shp", "/maps/c:roads.shp"},
    };
    for (const Case& test : cases) {
        const MapDocument document =
            parseMapDocument("gishost map document 1\nlayer\tLayer\t" + std::string(test.source) + "\n", "/maps");
        ASSERT_EQ(document.layers.size(), 1u) << test.source;
        EXPECT_EQ(document.layers[0].source, test.read) << test.source;
    }
}

// Which driver forms are kept follows GDAL: for every vector driver the host keeps, a file
// of its kind named as "NAME:FILE" is kept as written exactly when GDAL opens it so.
TEST(MapDocument, KeepsADriversFormExactlyWhenGdalReadsIt) {
    testing_support::TemporaryFolder folder;
    // Writes a one-point layer as folder/layer.<format> and returns the path that writeLayer gives
    // back.
    const auto layerAs = [&](const std::string& format) {
        FixtureLayer layer;
        layer.format = format;
        layer.geometryType = wkbPoint;
        layer.features = {{"POINT (1 2)", {}}};
        return testing_support::writeLayer(folder.pathOf("layer." + format), layer);
    };
    const std::string esriJson = folder.write(
        "layer.json", R"({"geometryType":"esriGeometryPoint","fields":[{"name":"OBJECTID","type":"esriFieldTypeOID"}],)"
                      R"("features":[{"attributes":{"OBJECTID":1},"geometry":{"x":1,"y":2}}]})");
    const std::string topoJson = folder.write(
        "layer.topojson", R"({"type":"Topology","objects":{"layer":{"type":"GeometryCollection",)"
                          R"("geometries":[{"type":"Point","coordinates":[1,2]}]}},"arcs":[]})");
    // Elements of a braced initializer are evaluated in order, so the SQLite, GeoJSONSeq and
    // LIBKML cases can name the files that the cases just before them wrote.
    const struct Case {
        const char* driver;
        std::string file;
        bool keptAsWritten;
    } cases[] = {
        {"GPKG", layerAs("gpkg"), true},
        {"SQLite", folder.pathOf("layer.gpkg"), true},
        {"GeoJSON", layerAs("geojson"), true},
        {"GeoJSONSeq", folder.pathOf("layer.geojson"), true},
        {"ESRIJSON", esriJson, true},
        {"TopoJSON", topoJson, true},
        {"CSV", folder.write("layer.csv", "ID,Area\n1,2.5\n"), true},
        {"ESRI Shapefile", layerAs("shp"), false},
        {"FlatGeobuf", layerAs("fgb"), false},
        {"GML", layerAs("gml"), false},
        {"KML", layerAs("kml"), false},
        {"LIBKML", folder.pathOf("layer.kml"), false},
        {"MapInfo File", layerAs("tab"), false},
    };
    for (const Case& test : cases) {
        const std::string form = std::string(test.driver) + ":" + test.file;
        std::string why;
        // The expectation is checked against GDAL itself first, so a GDAL whose drivers open these
        // forms differently fails here, not only in the parser's result.
        EXPECT_EQ(static_cast<bool>(gishost::model::gdal::open(form, GDAL_OF_VECTOR, why)), test.keptAsWritten)
            << form << ": " << why;
        const MapDocument document = parseMapDocument("gishost map document 1\nlayer\tLayer\t" + form + "\n", "/maps");
        ASSERT_EQ(document.layers.size(), 1u) << form;
        // Kept forms stay as written; the rest are read as relative names, giving /maps/ followed
        // by the whole form.
        EXPECT_EQ(document.layers[0].source, test.keptAsWritten ? form : "/maps/" + form) << form;
    }
}

TEST(MapDocument, TakesRelativeSourcesFromTheFilesFolder) {
    testing_support::TemporaryFolder folder;
    const std::string path = folder.write("study.gmap", "gishost map document 1\nlayer\tPatches\tpatches.shp\n");
    // readMapDocument takes the file's own folder as the base, so patches.shp resolves beside
    // study.gmap.
    const MapDocument document = gishost::app::readMapDocument(path);
    ASSERT_EQ(document.layers.size(), 1u);
    EXPECT_EQ(document.layers[0].source, folder.pathOf("patches.shp"));
    for (const std::string& missing : {folder.pathOf("missing.gmap"), folder.path().string()}) {
        try {
            gishost::app::readMapDocument(missing);
            ADD_FAILURE() << missing;
        } catch (const MapDocumentError& error) {
            EXPECT_EQ(error.line(), 0u);
            EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
        }
    }
}

}  // namespace
