/*
 * Confines GDAL once at start-up and turns a ConfinementFailure into a refusal to start: the
 * reason goes to the standard error and into one exclamation box, and the caller gets false. Other
 * exceptions pass through uncaught.
 */
#include "gishost/app/HostConfinement.h"

#include <cstdio>
#include <string>

#include "gishost/app/PluginCalls.h"
#include "gishost/model/GdalConfinement.h"
#include "sysutils/MessageBoxes.h"

namespace gishost::app {

bool confineLayersOrRefuseToStart() {
    try {
        model::gdal::confine();
        return true;
    } catch (const model::gdal::ConfinementFailure& failure) {
        const std::string text = std::string("The host does not start: ") + failure.what() + ".";
        std::fprintf(stderr, "gishost: %s\n", text.c_str());
        sysutils::messageBoxes().show({text, hostTitle, sysutils::MessageButtons::Ok, sysutils::MessageIcon::Exclamation});
        return false;
    }
}

}  // namespace gishost::app
