/*
 * Draws the models in two passes that share one program. The first draws them lit, opaque ones and
 * then blended ones; the second repeats those marked to show through, with the depth test reversed
 * and a flat outline colour. Meshes are uploaded when first met and kept by id, and light uniforms
 * are sent again only when the set of lights changes. The edge glow is a separate full-screen draw
 * with its own program. `init` must succeed before either draw, with the GL context current.
 */
#include "frontends/gl/ModelDrawer.h"

#include <algorithm>
#include <cstddef>

#include "frontends/gl/PointLights.h"
#include "frontends/gl/ToneMap.h"

namespace gl {

using platform::ModelMesh;
using platform::RenderList;

namespace {
// LIGHT_COUNT must equal `kLights`, and the four locations must match those set in `buffersFor`. A
// light fades to exactly zero at its range: at half the range x2 is 0.25, so the attenuation is
// 0.75 * 0.75 / (1 + 2) = 0.1875. `u_pull` moves only the final position, after the lighting is
// worked out.
constexpr const char* kVertex = R"(
precision highp float;
#define LIGHT_COUNT 4
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_glow;
uniform mat4 u_viewProjection;
uniform mat4 u_model;
uniform vec3 u_ambient;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform vec4 u_lightPosition[LIGHT_COUNT];  // xyz position, w 1 / range^2
uniform vec3 u_lightColor[LIGHT_COUNT];
uniform vec3 u_eye;
uniform vec4 u_flash;
uniform float u_alpha;
uniform float u_glow;
uniform float u_pull;  // metres towards the eye (the pass that shows hidden models)
out vec4 v_color;
out float v_rim;
void main() {
    vec3 world = (u_model * vec4(a_position, 1.0)).xyz;
    vec3 n = normalize(mat3(u_model) * a_normal);
    vec3 toEye = normalize(u_eye - world);
    vec3 light = u_ambient + u_sunColor * max(dot(n, u_sunDirection), 0.0);
    vec3 torch = vec3(0.0);
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        vec3 d = u_lightPosition[i].xyz - world;
        float d2 = dot(d, d);
        float x2 = d2 * u_lightPosition[i].w;
        if (x2 < 1.0) {
            float f = 1.0 - x2;
            float attenuation = f * f / (1.0 + 8.0 * x2);
            // Wrapped a little round the side, as cloth and skin take light.
            float facing = max(dot(n, d) * inversesqrt(max(d2, 1e-8)) * 0.8 + 0.2, 0.0);
            torch += u_lightColor[i] * attenuation * facing;
        }
    }
    light += torch;
    // The rim: edges turned from the eye catch a little of the light around them.
    float rim = 1.0 - max(dot(n, toEye), 0.0);
    v_rim = rim;
    light += (u_ambient * 1.5 + torch * 0.6 + vec3(0.035)) * rim * rim;
    vec3 c = a_color.rgb * (light + vec3(a_glow + u_glow));
    c = mix(c, u_flash.rgb, u_flash.a);
    v_color = vec4(c, a_color.a * u_alpha);
    gl_Position = u_viewProjection * vec4(world + toEye * u_pull, 1.0);
}
)";

// The TONEMAP line is a marker for `withToneMap`, which has to bring in `toDisplay`. The outline
// colour skips the tone mapping. With an alpha of 0.8 it runs from 0.12 where the surface faces
// the eye to 0.8 where it turns away.
constexpr const char* kFragment = R"(
precision highp float;
in vec4 v_color;
in float v_rim;
uniform vec4 u_through;  // a > 0: the colour of a hidden model's outline
out vec4 o_color;
TONEMAP
void main() {
    // A hidden model shows as a glowing outline, strongest where its surface turns away from the eye,
    // with a faint fill so that its shape reads.
    o_color = u_through.a > 0.0 ? vec4(u_through.rgb, u_through.a * (0.15 + 0.85 * smoothstep(0.35, 0.85, v_rim)))
                                : vec4(toDisplay(v_color.rgb), v_color.a);
}
)";

// One triangle over the whole screen; the glow grows towards the edges and corners.
constexpr const char* kEdgeVertex = R"(
precision highp float;
out vec2 v_at;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_at = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
// The middle of the picture stays clear up to a radius of 0.6. The middle of the left and right
// edges gets about 0.61 of the alpha, that of the top and bottom about 0.29, and the corners all
// of it.
constexpr const char* kEdgeFragment = R"(
precision highp float;
in vec2 v_at;
uniform vec4 u_color;
out vec4 o_color;
void main() {
    float r = length(v_at * vec2(1.0, 0.85));
    o_color = vec4(u_color.rgb, u_color.a * smoothstep(0.6, 1.3, r));
}
)";

// The colour of a model hidden behind the explorer.
constexpr float kThrough[4] = {1.f, 0.55f, 0.3f, 0.8f};
// An alpha of zero is what switches the fragment shader to the lit colour.
constexpr float kNoThrough[4] = {0, 0, 0, 0};
// Must exceed the depth of a model's own body, or its far parts would count as hidden behind its
// near ones.
constexpr float kThroughPull = 0.8f;
}  // namespace

// Needs the GL context still current, as the deletions are GL calls.
ModelDrawer::~ModelDrawer() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    for (auto& [id, b] : uploaded_) {
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vbo);
        glDeleteBuffers(1, &b.ibo);
    }
}

bool ModelDrawer::init(std::string& error) {
    if (!program_.build("models", kVertex, withToneMap(kFragment), error)) return false;
    if (!edgeGlow_.build("edge glow", kEdgeVertex, kEdgeFragment, error)) return false;
    edgeGlowColor_ = edgeGlow_.uniform("u_color");
    // A core profile draws nothing without a vertex array bound, even when the shader reads no
    // attributes.
    glGenVertexArrays(1, &emptyVao_);
    // Filled by position, so the order here must follow the fields of `u_` in the header.
    u_ = {program_.uniform("u_viewProjection"),
          program_.uniform("u_model"),
          program_.uniform("u_ambient"),
          program_.uniform("u_sunDirection"),
          program_.uniform("u_sunColor"),
          program_.uniform("u_lightPosition"),
          program_.uniform("u_lightColor"),
          program_.uniform("u_eye"),
          program_.uniform("u_flash"),
          program_.uniform("u_alpha"),
          program_.uniform("u_glow"),
          program_.uniform("u_through"),
          program_.uniform("u_pull")};
    return true;
}

// The id alone decides: a mesh whose contents change under the same id keeps its first upload. The
// returned reference stays good when more meshes are added, since the map does not move its
// elements.
const ModelDrawer::Buffers& ModelDrawer::buffersFor(const ModelMesh& mesh) {
    auto found = uploaded_.find(mesh.id);
    if (found != uploaded_.end()) return found->second;
    Buffers b;
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glGenBuffers(1, &b.ibo);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(ModelMesh::Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(ModelMesh::Vertex);
    auto attribute = [&](GLuint at, GLint size, size_t offset) {
        glEnableVertexAttribArray(at);
        glVertexAttribPointer(at, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(ModelMesh::Vertex, position));
    attribute(1, 3, offsetof(ModelMesh::Vertex, normal));
    attribute(2, 4, offsetof(ModelMesh::Vertex, color));
    attribute(3, 1, offsetof(ModelMesh::Vertex, glow));
    // The vertex array records this binding, so it must be made while `b.vao` is bound, and the
    // array must be unbound before anything else binds an index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    b.indexCount = static_cast<GLsizei>(mesh.indices.size());
    glBindVertexArray(0);
    return uploaded_.emplace(mesh.id, b).first->second;
}

// Models next to each other in the list often share a mask, and then this costs nothing. The mask
// says only which lights are meant, not where they are, so `draw` clears `lightsSet_` to force an
// upload each frame.
void ModelDrawer::setLights(const RenderList& list, RenderList::LightMask mask) {
    if (lightsSet_ && mask == lights_) return;
    lights_ = mask;
    lightsSet_ = true;
    // Sized for the largest set, because a mask may name more lights than a model takes; of 6
    // chosen only the first 4 are packed.
    uint8_t chosen[RenderList::kMaxPointLights];
    const int n = RenderList::lightsOf(mask, chosen);
    float positions[kLights * 4] = {};
    float colors[kLights * 3] = {};
    packPointLights(list, chosen, std::min(n, kLights), positions, colors);
    for (int i = n; i < kLights; ++i) positions[i * 4 + 3] = 1.f;  // reaches nothing: colour zero
    glUniform4fv(u_.lightPosition, kLights, positions);
    glUniform3fv(u_.lightColor, kLights, colors);
}

int ModelDrawer::draw(const RenderList& list) {
    if (list.models.empty()) return 0;
    int calls = 0;
    glUseProgram(program_.id());
    glUniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, &list.viewProjection[0][0]);
    glUniform3fv(u_.ambient, 1, &list.ambient[0]);
    glUniform3fv(u_.sunDirection, 1, &list.sunDirection[0]);
    glUniform3fv(u_.sunColor, 1, &list.sunColor[0]);
    glUniform3fv(u_.eye, 1, &list.eye[0]);
    // Uniforms keep their values in the program, so the outline colour and pull left by an earlier
    // frame's second pass must be undone.
    glUniform4fv(u_.through, 1, kNoThrough);
    glUniform1f(u_.pull, 0.f);
    lightsSet_ = false;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    bool blending = false, anyThrough = false;
    for (const RenderList::Model& m : list.models) {
        // Once on, blending stays on for the rest of the list, so opaque models have to come
        // before the blended ones. Blended models test depth but do not write it, so they cannot
        // cut out what is drawn behind them later.
        if (m.blended && !blending) {
            blending = true;
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        anyThrough = anyThrough || m.showThrough;
        const Buffers& b = buffersFor(*m.mesh);
        glUniformMatrix4fv(u_.model, 1, GL_FALSE, &m.world[0][0]);
        glUniform4fv(u_.flash, 1, &m.flash[0]);
        glUniform1f(u_.alpha, m.alpha);
        glUniform1f(u_.glow, m.glow);
        setLights(list, m.lights);
        glBindVertexArray(b.vao);
        glDrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_SHORT, nullptr);
        ++calls;
    }
    if (anyThrough) {
        // Where something stands in front: the parts that fail the usual depth test by more than the
        // model's own depth.
        if (!blending) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        // Passes where the pulled model is still farther than the stored depth. A surface 10 m
        // away is pulled to 9.2 m: against its own depth it fails, behind a wall at 8 m it passes,
        // and behind something at 9.5 m it shows no outline.
        glDepthFunc(GL_GREATER);
        glUniform4fv(u_.through, 1, kThrough);
        glUniform1f(u_.pull, kThroughPull);
        for (const RenderList::Model& m : list.models) {
            if (!m.showThrough) continue;
            const Buffers& b = buffersFor(*m.mesh);
            // Flash, alpha, glow and lights may stay as the last model left them, since the
            // fragment shader ignores the lit colour in this pass.
            glUniformMatrix4fv(u_.model, 1, GL_FALSE, &m.world[0][0]);
            glBindVertexArray(b.vao);
            glDrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_SHORT, nullptr);
            ++calls;
        }
        glDepthFunc(GL_LEQUAL);
    }
    // Must be on again before the next clear, because the depth mask blocks clearing the depth
    // buffer too.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return calls;
}

int ModelDrawer::drawEdgeGlow(const RenderList& list) {
    const platform::Color& c = list.edgeGlow;
    if (!list.hasCamera || c.a <= 0) return 0;
    glUseProgram(edgeGlow_.id());
    glUniform4f(edgeGlowColor_, c.r, c.g, c.b, std::min(c.a, 1.f));
    glDisable(GL_DEPTH_TEST);
    // The triangle runs counter-clockwise, from (-1, -1) to (3, -1) to (-1, 3), while `draw`
    // leaves clockwise as the front, so culling would remove it.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    return 1;
}

}  // namespace gl
