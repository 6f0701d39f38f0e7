/*
 * Reads the host's map document, a line-based text of tab-separated items under a fixed header
 * line. readMapDocument opens the file once, reads at most one byte past the size limit, and hands
 * the text and the file's absolute folder to parseMapDocument, whose Parser checks each line and
 * builds the layer tree. The Parser keeps a stack of the layer lists being filled: a group item
 * pushes its own list, end pops it, and each layer goes into the list on top. Every mistake throws
 * MapDocumentError carrying the 1-based line number, or 0 for faults of the whole document or
 * file.
 */
#include "gishost/app/MapDocument.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <iterator>

#include "gishost/model/Gdal.h"
#include "sysutils/NonRegularFiles.h"

namespace gishost::app {
namespace {

// True when `text` is well-formed UTF-8 without control characters (tabs aside).
bool isCleanText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            // C0 controls and DEL are refused; the tab stays, being the field separator.
            if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return false;
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t code = 0;
        // The lead byte's high bits give the sequence length and its low bits the first bits of
        // the code point; e.g. 0xC3 gives length 2 and 0x03.
        if ((byte & 0xE0) == 0xC0) {
            length = 2;
            code = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            length = 3;
            code = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            length = 4;
            code = byte & 0x07;
        } else {
            // A continuation byte (0x80 to 0xBF) in lead position, or a byte of 0xF8 and above,
            // starts no sequence.
            return false;
        }
        // A sequence cut off by the end of the line is refused.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past the last one are not UTF-8.
        const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // E.g. 0xC0 0x80 decodes to 0, below the 0x80 that a two-byte form needs, and is refused.
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        if (code >= 0x80 && code < 0xA0) return false;  // the C1 control characters
        i += length;
    }
    return true;
}

// Splits at every tab, so two tabs in a row give an empty field and a trailing tab an empty last
// field; the result always holds at least one field, the whole line when it has no tab.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

class Parser {
public:
    // The map's own list is the bottom of the stack, so open_.size() - 1 is the number of groups
    // open.
    explicit Parser(std::filesystem::path folder) : folder_(std::move(folder)) { open_.push_back(&document_.layers); }

    // Meant for one call: the built document is moved out at the end.
    MapDocument parse(std::string_view text) {
        // Checked on the whole text before any line is split.
        if (text.size() > mapDocumentMaxBytes)
            throw MapDocumentError(0, "the document is larger than " + std::to_string(mapDocumentMaxBytes) + " bytes");
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            std::string_view line =
                text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
            // Takes one carriage return off a CRLF ending, so such line ends parse like plain
            // newlines.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            ++number_;
            item(line);
            // A final newline ends the text without an extra empty line: "a\n" counts as one line.
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        if (number_ == 0) throw MapDocumentError(0, "the document is empty");
        // Names the line of the innermost group still open.
        if (open_.size() > 1) throw MapDocumentError(groupLines_.back(), "the group is not closed by \"end\"");
        return std::move(document_);
    }

private:
    [[noreturn]] void fail(const std::string& message) const { throw MapDocumentError(number_, message); }

    void item(std::string_view line) {
        // Checked before the header test and the comment skip, so comment lines must be clean too.
        if (!isCleanText(line)) fail("the line is not UTF-8 text without control characters");
        if (number_ == 1) {
            if (line != mapDocumentHeader)
                fail("the document does not start with \"" + std::string(mapDocumentHeader) + "\"");
            return;
        }
        // A # counts only at the very start: a line with a space before it becomes an unknown
        // item.
        if (line.empty() || line.front() == '#') return;
        const std::vector<std::string_view> fields = fieldsOf(line);
        const std::string_view keyword = fields.front();
        if (keyword == "map") {
            expectFields(fields, 2, 2, "map NAME");
            if (seenMap_) fail("the map is named twice");
            // seenLayer_ is set by add for groups as well, so the map line must come before any
            // layer or group.
            if (seenLayer_) fail("the map is named after its first layer");
            seenMap_ = true;
            document_.mapName = requireText(fields[1], "name");
        } else if (keyword == "layer") {
            expectFields(fields, 3, 4, "layer NAME SOURCE [LAYER]");
            MapDocumentLayer layer;
            layer.name = requireText(fields[1], "name");
            layer.source = fullPath(requireText(fields[2], "data source"));
            // The optional fourth field names the layer inside the source; without it layerName
            // stays empty.
            if (fields.size() == 4) layer.layerName = requireText(fields[3], "layer in the source");
            add(std::move(layer));
        } else if (keyword == "group") {
            expectFields(fields, 2, 2, "group NAME");
            // With N as the limit and N groups open, open_.size() is N + 1, so a group that would
            // nest N + 1 deep is refused.
            if (open_.size() > mapDocumentMaxGroupDepth)
                fail("groups are nested deeper than " + std::to_string(mapDocumentMaxGroupDepth));
            MapDocumentLayer group;
            group.kind = MapDocumentLayer::Kind::Group;
            group.name = requireText(fields[1], "name");
            // The group's list becomes the top of the stack until its end; its opening line is
            // kept for the unclosed-group error.
            open_.push_back(&add(std::move(group)).layers);
            groupLines_.push_back(number_);
        } else if (keyword == "end") {
            expectFields(fields, 1, 1, "end");
            // Only the map's list is open, so there is no group to close.
            if (open_.size() == 1) fail("\"end\" closes no group");
            open_.pop_back();
            groupLines_.pop_back();
        } else {
            fail("unknown item \"" + std::string(keyword) + "\" (expected map, layer, group or end)");
        }
    }

    void expectFields(const std::vector<std::string_view>& fields, std::size_t least, std::size_t most,
                      const char* form) const {
        if (fields.size() < least || fields.size() > most)
            fail(std::string("expected \"") + form + "\" with its fields separated by single tabs");
    }

    std::string requireText(std::string_view field, const char* what) const {
        // A field of spaces only counts as empty; otherwise the text is kept as written, leading
        // and trailing spaces included.
        if (field.find_first_not_of(' ') == std::string_view::npos) fail(std::string("the ") + what + " is empty");
        return std::string(field);
    }

    std::string fullPath(const std::string& source) const {
        // Sources that model::gdal::isVirtualSource accepts are kept verbatim; a relative path is
        // joined to the document's folder and normalised, e.g. folder /maps and ../data/roads.shp
        // give /data/roads.shp.
        if (model::gdal::isVirtualSource(source)) return source;
        const std::filesystem::path path(source);
        return (path.is_absolute() ? path : folder_ / path).lexically_normal().string();
    }

    // Marks that the map has content and returns the stored element, so a group's own list can be
    // pushed on the stack.
    MapDocumentLayer& add(MapDocumentLayer layer) {
        seenLayer_ = true;
        open_.back()->push_back(std::move(layer));
        return open_.back()->back();
    }

    std::filesystem::path folder_;
    MapDocument document_;
    // The layer lists being filled: the map's, then each open group's. Pointers stay valid
    // because a list only grows while it is the last one open.
    std::vector<std::vector<MapDocumentLayer>*> open_;
    // The line of each open group, one per entry of open_ after the first.
    std::vector<std::size_t> groupLines_;
    // The 1-based number of the line being parsed, which fail puts in each error.
    std::size_t number_ = 0;
    bool seenMap_ = false;
    bool seenLayer_ = false;
};

}  // namespace

MapDocumentError::MapDocumentError(std::size_t line, const std::string& message)
    : std::runtime_error(line == 0 ? message : "line " + std::to_string(line) + ": " + message), line_(line) {}

MapDocument parseMapDocument(std::string_view text, const std::filesystem::path& folder) {
    return Parser(folder).parse(text);
}

MapDocument readMapDocument(const std::filesystem::path& path) {
    std::error_code error;
    // The name is opened once and what it led to is checked and read: a document swapped
    // for a pipe or a kernel file meanwhile is refused, never waited on.
    const sysutils::FileForReading file = sysutils::openForReading(path.c_str());
    // refusedAs describes what the name led to when it is no file to read.
    if (file.refusedAs) throw MapDocumentError(0, "it is " + *file.refusedAs);
    if (file.descriptor < 0) {
        // These errors all mean the path leads to no file, so they are reported alike.
        if (file.error == ENOENT || file.error == EISDIR || file.error == ENOTDIR || file.error == ELOOP ||
            file.error == ENAMETOOLONG)
            throw MapDocumentError(0, "there is no file " + path.string());
        throw MapDocumentError(0, "the file " + path.string() + " cannot be opened");
    }
    std::string text;
    // Asks for one byte past the limit, so a larger file reaches parse's size check as too large
    // instead of being cut short.
    const int readError = sysutils::readUpTo(file.descriptor, mapDocumentMaxBytes + 1, text);
    ::close(file.descriptor);
    if (readError != 0) throw MapDocumentError(0, "the file " + path.string() + " cannot be read");
    // Relative sources are then resolved against the document's folder, not the working directory.
    const std::filesystem::path folder = std::filesystem::absolute(path, error).parent_path();
    return parseMapDocument(text, folder);
}

}  // namespace gishost::app
