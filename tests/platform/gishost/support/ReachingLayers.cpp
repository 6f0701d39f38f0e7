/*
 * Writes the real files that test layers reach indirectly, and the layers that reach them.
 * writeReachedFile makes each name of reachedFileNames(): a one-point GeoPackage, or the same
 * one-point GeoJSON as a plain file, inside a zip, gzipped, or inside a tar built by hand.
 * layersReaching first has makeReached create every reached file, so a caller can put something
 * else in its place. It then writes virtual layers and symbolic links over those files and returns
 * one case per route, each pairing a description and the source to open with the file that route
 * ends up reading.
 */
#include "ReachingLayers.h"

#include <cpl_vsi.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "LayerFixtures.h"
#include "support/TestFiles.h"

namespace testing_support {
namespace {

std::string endsOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// relativeToVRT set to 1 has GDAL take the source from the virtual layer's own folder; 0 takes it
// as written.
std::string virtualLayer(const std::string& source, bool relative) {
    return std::string("<OGRVRTDataSource><OGRVRTLayer name=\"x\"><SrcDataSource relativeToVRT=\"") +
           (relative ? "1" : "0") + "\">" + source + "</SrcDataSource></OGRVRTLayer></OGRVRTDataSource>";
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes `bytes` as the file `inside` of the archive that `prefix` ("/vsizip/",
// "/vsigzip/") makes at `path`, through GDAL's memory files.
void writeArchive(const std::string& path, const std::string& prefix, const std::string& inside,
                  const std::string& bytes) {
    // The archive is built in GDAL's memory file system under the target's own file name, for
    // example /vsizip/<folder>/src.zip/src.geojson, and writeThroughMemory is left to put it at
    // path.
    writeThroughMemory(path, [&](const std::string& folder) {
        const std::string virtualPath = prefix + folder + "/" + endsOf(path) + inside;
        VSILFILE* file = VSIFOpenL(virtualPath.c_str(), "wb");
        if (file == nullptr) throw std::runtime_error("cannot create " + virtualPath);
        const bool written = VSIFWriteL(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // The file is closed before a short write throws, and a failed close counts as failure
        // too.
        if (VSIFCloseL(file) != 0 || !written) throw std::runtime_error("cannot write " + virtualPath);
    });
}

// A tar archive of one file, in the ustar layout.
std::string tarOf(const std::string& name, const std::string& bytes) {
    // The 512-byte header starts zeroed, so any field not set is NUL-filled. Fields go at the
    // ustar offsets: name 0, mode 100, uid 108, gid 116, size 124, mtime 136, checksum 148, type
    // 156, magic 257, version 263.
    std::array<char, 512> header{};
    const auto put = [&](std::size_t at, const std::string& text) { text.copy(header.data() + at, text.size()); };
    char number[16];
    put(0, name);
    put(100, "0000644");
    put(108, "0000000");
    put(116, "0000000");
    // The size is written as 11 octal digits, so 300 bytes gives 00000000454.
    std::snprintf(number, sizeof number, "%011o", static_cast<unsigned>(bytes.size()));
    put(124, number);
    put(136, "00000000000");
    header[156] = '0';
    put(257, "ustar");
    put(263, "00");
    // The checksum is the byte sum of the header with its own eight bytes counted as blanks, so
    // they are blanked before summing.
    std::fill(header.begin() + 148, header.begin() + 156, ' ');
    unsigned sum = 0;
    for (const char c : header) sum += static_cast<unsigned char>(c);
    // Six octal digits always fit: the largest possible sum, 512 × 255 = 130560, is 377000 in
    // octal.
    std::snprintf(number, sizeof number, "%06o", sum);
    put(148, number);
    // put copies only the six digits, so the NUL is set here, and byte 155 keeps the blank from
    // the fill.
    header[154] = '\0';
    std::string archive(header.data(), header.size());
    archive += bytes;
    // Data is padded to whole 512-byte blocks: 300 bytes get 212 zeros, while 512 bytes get none,
    // thanks to the outer modulo.
    archive.append((512 - bytes.size() % 512) % 512, '\0');
    // Two zero blocks mark the end of the archive.
    archive.append(1024, '\0');
    return archive;
}

}  // namespace

const std::vector<std::string>& reachedFileNames() {
    static const std::vector<std::string> names{"src.gpkg", "src.geojson", "src.zip", "src.tar", "src.geojson.gz"};
    return names;
}

void writeReachedFile(const std::string& path) {
    const std::string name = endsOf(path);
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // One point feature in a layer named x; the format is switched to gpkg only for the
    // GeoPackage.
    FixtureLayer layer{"geojson", "x", wkbPoint, 0, {}, {{"POINT (1 2)", {}}}};
    if (name == "src.gpkg") {
        layer.format = "gpkg";
        writeLayer(path, layer);
        return;
    }
    // Every other reached file wraps the same GeoJSON, written once per folder as plain.geojson
    // and reused by later calls.
    const std::string geojson = folder + "/plain.geojson";
    if (!std::filesystem::exists(geojson)) writeLayer(geojson, layer);
    const std::string bytes = readText(geojson);
    if (name == "src.geojson") writeFile(path, bytes);
    else if (name == "src.zip") writeArchive(path, "/vsizip/", "/src.geojson", bytes);
    else if (name == "src.geojson.gz") writeArchive(path, "/vsigzip/", "", bytes);
    else if (name == "src.tar") writeFile(path, tarOf("src.geojson", bytes));
    else throw std::runtime_error("no such reached file: " + name);
}

std::vector<ReachingLayer> layersReaching(const std::string& folder,
                                          const std::function<void(const std::string& path)>& makeReached) {
    const auto in = [&](const std::string& name) { return folder + "/" + name; };
    // Reached files come first, through makeReached, so the virtual layers and links below point
    // at whatever it put there.
    for (const std::string& name : reachedFileNames()) makeReached(in(name));
    const std::string gpkg = in("src.gpkg");
    const std::string geojson = in("src.geojson");
    writeFile(in("absolute.vrt"), virtualLayer(gpkg, false));
    writeFile(in("relative.vrt"), virtualLayer("src.gpkg", true));
    // twice.vrt reaches the GeoPackage through absolute.vrt, so its reached file is two steps
    // away.
    writeFile(in("twice.vrt"), virtualLayer(in("absolute.vrt"), false));
    std::filesystem::create_symlink(in("absolute.vrt"), in("alias.vrt"));
    std::filesystem::create_symlink(in("src.zip"), in("shortcut.zip"));
    // The slice covers the whole GeoJSON when it is a regular file. When makeReached put something
    // else there, file_size would fail, so 1000 is used instead.
    const std::string size = std::to_string(std::filesystem::is_regular_file(geojson)
                                                ? std::filesystem::file_size(geojson)
                                                : 1000);
    // /vsisubfile/0_N,path reads N bytes from offset 0, and the last case names the GeoPackage
    // through a file: address with the unix vfs.
    return {
        {"a virtual layer's source by its full path", in("absolute.vrt"), gpkg},
        {"a virtual layer's source relative to it", in("relative.vrt"), gpkg},
        {"a virtual layer of a virtual layer", in("twice.vrt"), gpkg},
        {"a symbolic link to a virtual layer", in("alias.vrt"), gpkg},
        {"a file in a zip archive", "/vsizip/" + in("src.zip") + "/src.geojson", in("src.zip")},
        {"a file in a zip archive reached by a symbolic link", "/vsizip/" + in("shortcut.zip") + "/src.geojson",
         in("shortcut.zip")},
        {"a gzip file", "/vsigzip/" + in("src.geojson.gz"), in("src.geojson.gz")},
        {"a file in a tar archive", "/vsitar/" + in("src.tar") + "/src.geojson", in("src.tar")},
        {"a slice of a file", "/vsisubfile/0_" + size + "," + geojson, geojson},
        {"a GeoPackage's layer named with its driver", "GPKG:" + gpkg + ":x", gpkg},
        {"a GeoPackage by a database address that names SQLite's file layer",
         "SQLite:file:" + gpkg + "?vfs=unix", gpkg},
    };
}

}  // namespace testing_support
