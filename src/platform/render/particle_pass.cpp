#include "platform/render/particle_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/gl_program.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_shaders.h"
#include "platform/render/renderer.h"

namespace bl {

namespace {
struct ParticleVertex {
  float pos[3];
  float uv[2];
  float color[4];
};

// Alpha below which a particle's pixels would not change a colour level.
constexpr float kInvisibleAlpha = 0.5f / 255.0f;

// How much of a particle's alpha is left near the camera. A puff the camera
// drives into would otherwise cover the view in many blended layers (the
// smoke of a hit in front: seven screens of pixels in one frame), and a
// snowflake passing the lens would be a big blurry disc: a quad taller than
// 30 % of the view fades out by 60 % (a hit on my car, 7 m ahead, stays
// whole), and closer than the system's own `nearFade` metres it fades out
// towards the near plane.
float nearFade(float depth, float half, float nearClip, float tanHalfFov, float fadeFrom) {
  if (depth <= nearClip) return 0.0f;
  float heightShare = half / (depth * tanHalfFov);
  float fade = 1.0f - glm::smoothstep(0.3f, 0.6f, heightShare);
  if (fadeFrom > nearClip) fade *= glm::smoothstep(nearClip, fadeFrom, depth);
  return fade;
}

// A run of indices drawn with one blend.
struct BlendRange {
  size_t first, count;
  bool additive;
};

// The quads of one frame for one camera.
struct ParticleQuads {
  std::vector<ParticleVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<BlendRange> ranges;
};

// What the camera contributes to every quad.
struct QuadView {
  glm::vec3 right, up, position, forward;
  float nearClip, tanHalfFov;
};

// Adds one particle's quad: round and facing the camera, or a streak lying
// along the particle's path, turned about it to face the camera (seen end on,
// round again). False when it is too faint to change a pixel.
bool addQuad(ParticleQuads& out, const ParticleSystem& ps, const Particle& p, const glm::mat4& toWorld,
             const QuadView& view) {
  float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  glm::vec4 c = glm::mix(ps.startColor, ps.endColor, t);
  float half = 0.5f * glm::mix(ps.startSize, ps.endSize, t);
  glm::vec3 centre = glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
  c.a *= nearFade(glm::dot(centre - view.position, view.forward), half, view.nearClip, view.tanHalfFov, ps.nearFade);
  if (c.a < kInvisibleAlpha) return false;
  auto base = static_cast<uint32_t>(out.vertices.size());
  glm::vec3 across = view.right * half, along = view.up * half;
  if (ps.stretchLength > 0.0f) {
    glm::vec3 v = ps.simulationSpace == SimulationSpace::Local ? glm::mat3(toWorld) * p.velocity : p.velocity;
    glm::vec3 side = glm::cross(v, centre - view.position);
    float sideLength = glm::length(side);
    if (sideLength > 1e-3f * glm::length(v) * glm::length(centre - view.position)) {
      along = glm::normalize(v) * (half + 0.5f * ps.stretchLength);
      across = side / sideLength * half;
    }
  }
  const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (auto& k : corners) {
    glm::vec3 q = centre + across * k[0] + along * k[1];
    out.vertices.push_back({{q.x, q.y, q.z}, {k[0] * 0.5f + 0.5f, k[1] * 0.5f + 0.5f}, {c.r, c.g, c.b, c.a}});
  }
  out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  return true;
}

// Adds one system's visible particles; a lower quality draws an even share of them.
void addSystem(ParticleQuads& out, const ParticleSystem& ps, const QuadView& view, RenderStats& stats) {
  glm::mat4 toWorld =
      ps.simulationSpace == SimulationSpace::Local ? ps.transform().localToWorld() : glm::mat4(1.0f);
  size_t first = out.indices.size();
  float share = RenderQuality::particleShare, owed = 0.5f;
  for (const Particle& p : ps.particles()) {
    owed += share;
    if (owed < 1.0f) continue;
    owed -= 1.0f;
    addQuad(out, ps, p, toWorld, view);
  }
  size_t added = out.indices.size() - first;
  if (added == 0) return;
  // Neighbours in the far-to-near order that blend alike share one draw.
  if (!out.ranges.empty() && out.ranges.back().additive == ps.additive)
    out.ranges.back().count += added;
  else
    out.ranges.push_back({first, added, ps.additive});
  stats.particlesDrawn += static_cast<int>(added / 6);
}

// The quads of every system `camera` sees, far systems first; inside one
// system particles keep birth order.
ParticleQuads quadsFor(const Camera& camera, RenderStats& stats) {
  const Transform& ct = camera.transform();
  QuadView view{ct.right(), ct.up(), ct.position(), ct.forward(), camera.nearClip,
                std::tan(glm::radians(camera.fieldOfView) * 0.5f)};
  const auto& systems = ParticleSystem::liveSystems();
  std::vector<const ParticleSystem*> order(systems.begin(), systems.end());
  std::sort(order.begin(), order.end(), [&](const ParticleSystem* a, const ParticleSystem* b) {
    return glm::length(a->transform().position() - view.position) >
           glm::length(b->transform().position() - view.position);
  });
  ParticleQuads quads;
  for (const ParticleSystem* ps : order) {
    if (ps->particles().empty()) continue;
    if (!((camera.cullingMask >> ps->gameObject().layer()) & 1u)) continue;
    addSystem(quads, *ps, view, stats);
  }
  return quads;
}
}  // namespace

void ParticlePass::init() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                        reinterpret_cast<void*>(offsetof(ParticleVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                        reinterpret_cast<void*>(offsetof(ParticleVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                        reinterpret_cast<void*>(offsetof(ParticleVertex, color)));
  glBindVertexArray(0);
}

bool ParticlePass::build(std::string& error) {
  program_ = gl::buildProgram(shaders::kParticleVertex, shaders::kParticleFragment, error);
  if (!program_) return false;
  viewProjUniform_ = glGetUniformLocation(program_, "uViewProj");
  return true;
}

void ParticlePass::destroy() {
  glDeleteProgram(program_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  program_ = vao_ = vbo_ = ibo_ = 0;
}

void ParticlePass::draw(const glm::mat4& viewProj, const Camera& camera, RenderStats& stats) {
  if (ParticleSystem::liveSystems().empty()) return;
  ParticleQuads quads = quadsFor(camera, stats);
  if (quads.ranges.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.vertices.size() * sizeof(ParticleVertex)),
               quads.vertices.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.indices.size() * sizeof(uint32_t)),
               quads.indices.data(), GL_STREAM_DRAW);
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjUniform_, 1, GL_FALSE, glm::value_ptr(viewProj));
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  for (const BlendRange& r : quads.ranges) {
    glBlendFunc(GL_SRC_ALPHA, r.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(r.first * sizeof(uint32_t)));
    stats.drawCalls++;
    stats.triangles += static_cast<int>(r.count / 3);
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace bl
