// A host that cannot confine what layers reach does not start: a file system of GDAL's
// that is neither confined nor refused (here one installed after confinement) is named in
// one box at start-up, and no layer is opened through it.
#include <cpl_vsi_virtual.h>
#include <gtest/gtest.h>

#include <string>

#include "ModelRefusals.h"
#include "gishost/app/HostConfinement.h"
#include "gishost/app/PluginCalls.h"
#include "gishost/model/GdalConfinement.h"
#include "sysutils/MessageBoxes.h"

namespace {

// A file system the host knows nothing of.
class ForeignFileSystem final : public VSIFilesystemHandler {
public:
    VSIVirtualHandle* Open(const char*, const char*, bool, CSLConstList) override { return nullptr; }
    int Stat(const char*, VSIStatBufL*, int) override { return -1; }
};

TEST(HostConfinement, AFileSystemTheHostDoesNotKnowKeepsTheHostFromStarting) {
    sysutils::ScriptedMessageBoxes boxes;
    ASSERT_TRUE(gishost::app::confineLayersOrRefuseToStart());
    EXPECT_TRUE(boxes.boxes().empty());

    VSIFileManager::InstallHandler("/vsiforeign/", new ForeignFileSystem);
    const std::string why = "the host cannot confine what a layer reaches: GDAL reaches files through a file system "
                            "the host does not know, under /vsiforeign/";
    EXPECT_FALSE(gishost::app::confineLayersOrRefuseToStart());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0],
              (sysutils::MessageBox{"The host does not start: " + why + ".", gishost::app::hostTitle,
                                    sysutils::MessageButtons::Ok, sysutils::MessageIcon::Exclamation}));
    EXPECT_EQ(testing_support::refusalOf("/vsiforeign/x.geojson"), why);
}

}  // namespace
