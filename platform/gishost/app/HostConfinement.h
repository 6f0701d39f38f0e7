#pragma once
// The host's start-up check that GDAL, SQLite and the projection library are confined
// before any layer is read: a host that cannot confine what layers reach does not start,
// rather than run half confined.
namespace gishost::app {

// Confines what layers reach (model::gdal::confine). When that fails, says why in one
// box (and on the standard error) and answers false: the host then does not start.
bool confineLayersOrRefuseToStart();

}  // namespace gishost::app
