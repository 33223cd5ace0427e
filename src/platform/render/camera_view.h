#pragma once
/// What a camera's part of a frame starts with: its viewport, which cameras
/// can show at all, the clear its flags ask for, and the dynamic lit objects it
/// sees (static scenery is SceneryPass's).
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/mesh_draw.h"

namespace bl {

class Camera;
class Frustum;
class Material;
struct RenderStats;

/// A camera's viewport in pixels of a w x h target: x, y, width, height.
glm::ivec4 viewportOf(const Camera& camera, int w, int h);

/// The cameras whose pixels can show: one whose viewport a later camera clears
/// whole (the start camera over the chase camera, the finish camera over both)
/// would be painted over entirely, so it is left out instead of drawn twice.
std::vector<Camera*> uncoveredCameras(const std::vector<Camera*>& inOrder, int w, int h);

/// Clears the bound viewport as the camera's flags ask; true when the sky dome
/// (`sky`, may be null) is to be drawn after the opaque scene.
bool clearForCamera(const Camera& camera, const Material* sky);

/// The dynamic lit renderers `camera` sees through `frustum`, opaque and
/// transparent, each with its distance from the camera; the rest are counted
/// as culled.
void pickObjectsInView(const Camera& camera, const Frustum& frustum, std::vector<MeshDraw>& opaque,
                       std::vector<MeshDraw>& transparent, RenderStats& stats);

}  // namespace bl
