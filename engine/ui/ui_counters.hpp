#pragma once
#include <cstdint>

namespace eng {

/// Running totals of the UI's work since start, so tests and benchmarks can check that an
/// unchanged canvas lays nothing out and builds nothing. Main thread only.
struct UiCounters {
  std::uint64_t rectLayouts = 0;    ///< rects laid out (a changed input, or a first layout)
  std::uint64_t meshBuilds = 0;     ///< graphic meshes rebuilt
  std::uint64_t batchBuilds = 0;    ///< draw lists of a canvas rebuilt from the meshes
  std::uint64_t drawCalls = 0;      ///< DrawTriangles calls made by canvases
  std::uint64_t pointerEvents = 0;  ///< pointer events delivered to listeners
};

UiCounters& UiWork();

}  // namespace eng
