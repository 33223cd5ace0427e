#pragma once
/// GLSL ES 3.00 sources of the renderer's programs (the version line is added
/// by gl::buildProgram). Lighting is per vertex: with flat low-poly faces every
/// vertex of a face has the face normal, so it looks the same as per pixel at a
/// fraction of the cost on a software rasteriser.
#include <string>

namespace bl::shaders {

/// Most objects one instanced lit or depth draw carries (MAX_INSTANCES in the
/// sources): 7 uniform vectors each, well inside the 256 every GL ES 3 vertex
/// stage has.
inline constexpr int kMaxInstances = 16;
/// Prefix defining MAX_INSTANCES, for the sources that use it.
inline std::string instancesDefine() { return "#define MAX_INSTANCES " + std::to_string(kMaxInstances) + "\n"; }

// Built with RECEIVE_SHADOWS defined for surfaces near the shadow casters,
// without it for the rest, each single and instanced. Lighting and the fog
// ramp are computed per vertex and folded into two varyings, so a pixel only
// interpolates, clamps the fog and (near casters) reads the shadow map.
// Instanced builds (INSTANCED defined) take their object's matrices from
// arrays indexed by gl_InstanceID, so objects sharing a mesh and a material
// are one draw; the single build keeps plain uniforms for the scenery, whose
// many vertices would otherwise each pay for the indexed read.
inline constexpr const char* kLitVertex = R"(
#ifdef INSTANCED
uniform mat4 uModels[MAX_INSTANCES];
uniform mat3 uNormalMats[MAX_INSTANCES];
#define MODEL uModels[gl_InstanceID]
#define NORMAL_MAT uNormalMats[gl_InstanceID]
#else
uniform mat4 uModel;
uniform mat3 uNormalMat;
#define MODEL uModel
#define NORMAL_MAT uNormalMat
#endif
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec4 uBaseColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform vec3 uCamPos;
uniform vec3 uCamForward;
uniform vec3 uEmissive;
uniform vec2 uFog;  // fog = depth * x + y, before clamping
uniform float uUnlit;
out vec4 vLit;  // rgb: colour lit by the sky (+ emissive); a: alpha
out vec4 vSun;  // rgb: colour lit by the sun; a: fog ramp, linear in position
#ifdef RECEIVE_SHADOWS
uniform mat4 uShadowMat;
out vec3 vShadow;
#endif
void main() {
  vec4 wp = MODEL * vec4(aPos, 1.0);
  vec3 n = normalize(NORMAL_MAT * aNormal);
  // Both sides are drawn; light the side the camera sees.
  if (dot(n, uCamPos - wp.xyz) < 0.0) n = -n;
  vec4 col = aColor * uBaseColor;
  vec3 ambient = uUnlit > 0.5 ? vec3(1.0) : mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
  vec3 sun = uUnlit > 0.5 ? vec3(0.0) : uSunColor * max(dot(n, -uSunDir), 0.0);
  vLit = vec4(col.rgb * ambient + uEmissive, col.a);
  // View depth is linear in the position, so the unclamped ramp interpolates
  // exactly over large ground faces; the pixel only clamps it.
  vSun = vec4(col.rgb * sun, dot(wp.xyz - uCamPos, uCamForward) * uFog.x + uFog.y);
#ifdef RECEIVE_SHADOWS
  // Push the lookup a little along the normal against shadow acne.
  vec4 sp = uShadowMat * vec4(wp.xyz + n * 0.06, 1.0);
  vShadow = sp.xyz * 0.5 + 0.5;
#endif
  gl_Position = uViewProj * wp;
}
)";

inline constexpr const char* kLitFragment = R"(
uniform vec3 uFogColor;
in vec4 vLit;
in vec4 vSun;
#ifdef RECEIVE_SHADOWS
uniform highp sampler2DShadow uShadowMap;
in vec3 vShadow;
#endif
out vec4 fragColor;
void main() {
  vec3 sun = vSun.rgb;
#ifdef RECEIVE_SHADOWS
  vec3 e = abs(vShadow - 0.5);
  if (max(e.x, max(e.y, e.z)) < 0.5) sun *= texture(uShadowMap, vShadow);
#endif
  fragColor = vec4(mix(vLit.rgb + sun, uFogColor, clamp(vSun.a, 0.0, 1.0)), vLit.a);
}
)";

// Shadow casters of one mesh are one draw (the depth pass needs no material).
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModels[MAX_INSTANCES];
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModels[gl_InstanceID] * vec4(aPos, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

inline constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;  // camera rotation only: the sky is infinitely far
uniform mat3 uRot;       // clouds about +Y
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec4 uCloud;
uniform float uIsCloud;
out vec4 vColor;
void main() {
  vec3 p = uRot * aPos;
  // Per vertex on a dome with rings packed near the horizon: per-pixel powers
  // cost a software rasteriser more than the whole scene's fog.
  float y = normalize(p).y;
  vec3 sky = y >= 0.0 ? mix(uHorizon, uTop, pow(clamp(y, 0.0, 1.0), 0.6))
                      : mix(uHorizon, uBottom, clamp(-y * 5.0, 0.0, 1.0));
  // Cloud puffs carry their soft edge in the vertex alpha.
  vColor = uIsCloud > 0.5 ? vec4(uCloud.rgb * aColor.rgb, uCloud.a * aColor.a) : vec4(sky, 1.0);
  vec4 cp = uViewProj * vec4(p, 1.0);
  // Just inside the far plane: drawn after the opaque scene, the depth test
  // leaves only the pixels nothing covers, so the sky is shaded once a pixel.
  gl_Position = vec4(cp.xy, cp.w * 0.99999, cp.w);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vUV * 2.0 - 1.0);
  float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
  if (a <= 0.003) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

}  // namespace bl::shaders
