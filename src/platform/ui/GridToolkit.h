#pragma once

namespace ui {

// Start and end of the grid and editor toolkit inside the module: the library
// initialises it once at start and finalises it before it is unloaded.
class GridToolkit {
public:
    static void initialize();
    static void finalize();
    static bool isInitialized();
};

} // namespace ui
