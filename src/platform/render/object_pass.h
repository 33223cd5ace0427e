#pragma once
/// The object passes of one camera: the dynamic (not batched) lit objects in
/// view, opaque ones near to far with objects of one mesh and material as one
/// instanced draw, transparent ones far to near, blended, after the sky.
#include <vector>

#include "platform/render/lit_pass_context.h"
#include "platform/render/mesh_draw.h"

namespace bl {

/// Draws opaque objects given near to far (depth test and write on).
void drawOpaqueObjects(LitPassContext& context, const std::vector<MeshDraw>& nearToFar);
/// Sorts the transparent objects far to near and draws them blended, without
/// writing depth.
void drawTransparentObjects(LitPassContext& context, std::vector<MeshDraw>& transparent);

}  // namespace bl
