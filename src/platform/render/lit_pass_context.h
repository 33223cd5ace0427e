#pragma once
/// LitPassContext: what the lit passes of one camera (opaque objects, static
/// scenery, transparent objects) draw with.
#include "platform/render/gpu_mesh_cache.h"
#include "platform/render/lit_program.h"
#include "platform/render/renderer.h"
#include "platform/render/shadow_pass.h"

namespace bl {

struct LitPassContext {
  LitProgramSet& programs;
  const ShadowPass& shadows;
  GpuMeshCache& meshes;
  RenderStats& stats;
  int maxInstances;  ///< objects in one instanced draw; 1: instancing off

  /// Binds the single build for something with these world bounds: with the
  /// shadow lookup only where a shadow can fall.
  const LitProgram& programFor(const Bounds& b) { return programs.bind(shadows.fallsOn(b), false); }
};

}  // namespace bl
