// Per-frame toolkit costs: normals of the deformed meshes the scenes recompute every frame.
#include <benchmark/benchmark.h>

#include "gfx/mesh.h"

namespace {

// Times computeMeshNormals on the mesh built, then releases it.
void timeMeshNormals(benchmark::State& state, Mesh& mesh) {
  for (auto _ : state) {
    computeMeshNormals(mesh);
    benchmark::DoNotOptimize(mesh.vertices[0].nz);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * mesh.triangleCount);
  state.counters["vertices"] = mesh.vertexCount;
  state.counters["triangles"] = mesh.triangleCount;
  releaseMesh(mesh);
}

// A 90 x 90 grid, the size of the rippling sheets.
void BM_ComputeMeshNormals_Grid90(benchmark::State& state) {
  Mesh mesh{};
  buildPlaneMesh(mesh, 90, 90, 10.0f, 10.0f, 1.0f, 1.0f);
  timeMeshNormals(state, mesh);
}
BENCHMARK(BM_ComputeMeshNormals_Grid90);

// A 64 x 64 sphere, the size of the wobbling ones.
void BM_ComputeMeshNormals_Sphere64(benchmark::State& state) {
  Mesh mesh{};
  buildSphereMesh(mesh, 64, 64, 1.0f, 1.0f, 1.0f);
  timeMeshNormals(state, mesh);
}
BENCHMARK(BM_ComputeMeshNormals_Sphere64);

}  // namespace
