/*
 * Draws a RenderList with instancing: opaque shapes, models, translucent shapes, sprites and
 * finally the models' edge glow, so that what blends comes after what it blends over. The shape
 * instances go up together in one buffer, and each run is drawn by pointing the instance
 * attributes at its first record. Shape programs come in variants by lighting, number of point
 * lights and picture; they are built when first asked for and then kept. The program last set up
 * is remembered to spare uniform uploads, and has to be forgotten whenever other code may have
 * changed the program. init must succeed, with a GL context current, before draw.
 */
#include "frontends/gl/WorldRenderer.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>

#include "frontends/gl/PointLights.h"
#include "frontends/gl/ToneMap.h"
#include "platform/core/Log.h"
#include "platform/render/ShapeMesh.h"
#include "platform/render/SurfaceTextures.h"

namespace gl {

using platform::RenderList;
using platform::ShapeInstance;

namespace {
// The light that is the same all over a flat face: the ambient and the sun.
constexpr const char* kSkyLight = R"(
uniform vec3 u_ambient;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
vec3 skyLight(vec3 n) {
    return u_ambient + u_sunColor * max(dot(n, u_sunDirection), 0.0);
}
)";

// The light of the point lights at a surface point. LIGHT_COUNT is defined in front: a loop of a
// constant count is unrolled by the compiler, which a software rasteriser runs several times faster
// than a loop bounded by a uniform. Past its range a light's falloff is clamped to zero instead of
// skipped: a software rasteriser runs both sides of a branch over its pixels and pays for the branch
// on top.
constexpr const char* kLighting = R"(
#if LIGHT_COUNT > 0
uniform vec4 u_lightPosition[LIGHT_COUNT];  // xyz position, w 1 / range^2
uniform vec3 u_lightColor[LIGHT_COUNT];
#endif
vec3 pointLightsAt(vec3 world, vec3 n) {
    vec3 light = vec3(0.0);
#if LIGHT_COUNT > 0
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        vec3 d = u_lightPosition[i].xyz - world;
        float d2 = dot(d, d);
        float x2 = d2 * u_lightPosition[i].w;
        float f = max(1.0 - x2, 0.0);
        // The falloff's divisor and the distance that makes d a direction share one inverse square
        // root: a division costs the software rasteriser several times a multiplication.
        float q = 1.0 + 8.0 * x2;
        light += u_lightColor[i] * (f * f * max(dot(n, d), 0.0) * inversesqrt(max(d2, 1e-8) * q * q));
    }
#endif
    return light;
}
)";

// VERTEX_LIT: shapes a few pixels across take the point lights summed at their centre (see
// RenderList::kObjectLitDetail), lit at their vertices; the rest are lit per pixel. The software
// rasteriser pays for every value carried to the pixels: a vertex-lit shape carries its lit colour
// alone, already as the screen shows it (its pixels only pass it on), and a shape lit per pixel takes
// its colour and emission flat, one value per triangle (and its normal too where the shape is made of
// flat faces: NORMAL_KIND is `flat` there, and the ambient, the sun and the emission come summed per
// triangle too). Only TEXTURED shapes carry a picture's coordinates and read its texel: a plain colour
// spares every pixel the read.
constexpr const char* kShapeVertex = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in float a_side;
layout(location = 3) in vec4 i_row0;
layout(location = 4) in vec4 i_row1;
layout(location = 5) in vec4 i_row2;
layout(location = 6) in vec4 i_color;
layout(location = 7) in vec4 i_params;
layout(location = 8) in vec4 i_pointLightDirection;
layout(location = 9) in vec4 i_pointLightColor;
uniform mat4 u_viewProjection;
#if TEXTURED
SURFACE_UV
#endif
#if VERTEX_LIT || FLAT_FACES
SKY_LIGHT
#endif
#if VERTEX_LIT
out vec4 v_color;  // the colour times the light, as the screen shows it
TONEMAP
#else
flat out vec4 v_color;
#if FLAT_FACES
flat out vec3 v_steadyLight;  // the ambient, the sun and the emission
#else
flat out float v_emission;
#endif
#if TEXTURED
flat out float v_layer;
out vec2 v_uv;
#endif
out vec3 v_world;
NORMAL_KIND out vec3 v_normal;
#endif
void main() {
    vec4 p = vec4(a_position + vec3(0.0, a_side * i_params.x, 0.0), 1.0);
    vec3 world = vec3(dot(i_row0, p), dot(i_row1, p), dot(i_row2, p));
    // For a rotation R times a scale S the normal goes through R S^-1 = M S^-2, and its length is
    // made up at the end: S^-2 times the product of the squared scales has no division in it.
    vec3 s2 = max(i_row0.xyz * i_row0.xyz + i_row1.xyz * i_row1.xyz + i_row2.xyz * i_row2.xyz, vec3(1e-12));
    vec3 n = a_normal * vec3(s2.y * s2.z, s2.x * s2.z, s2.x * s2.y);
    n = vec3(dot(i_row0.xyz, n), dot(i_row1.xyz, n), dot(i_row2.xyz, n));
#if VERTEX_LIT
    n = normalize(n);
    float share = i_pointLightDirection.w;
    float facing = share * max(dot(n, i_pointLightDirection.xyz), 0.0) + (1.0 - share) * 0.5;
    vec3 light = skyLight(n) + i_pointLightColor.rgb * facing + vec3(i_params.y);
    v_color = vec4(toDisplay(i_color.rgb * light), i_color.a);
#else
    v_color = i_color;
    v_world = world;
#if FLAT_FACES
    v_normal = normalize(n);  // one per triangle: its pixels take it as it is
    v_steadyLight = skyLight(v_normal) + vec3(i_params.y);
#else
    v_normal = n;
    v_emission = i_params.y;
#endif
#if TEXTURED
    v_layer = i_params.z;
    v_uv = surfaceUv(i_params.zw, world, n);
#endif
#endif
    gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

// Gets the same defines as the vertex text, so that the values declared `in` here match those
// declared `out` there. A smooth normal is normalised again, as interpolating between unit vectors
// shortens them; a flat one arrives ready for use.
constexpr const char* kShapeFragment = R"(
precision highp float;
#if VERTEX_LIT
in vec4 v_color;
#else
#if !FLAT_FACES
SKY_LIGHT
#endif
LIGHTING
flat in vec4 v_color;
#if FLAT_FACES
flat in vec3 v_steadyLight;
#else
flat in float v_emission;
#endif
#if TEXTURED
SURFACE
flat in float v_layer;
in vec2 v_uv;
#endif
in vec3 v_world;
NORMAL_KIND in vec3 v_normal;
#endif
out vec4 o_color;
#if !VERTEX_LIT
TONEMAP
#endif
void main() {
#if VERTEX_LIT
    o_color = v_color;
#else
#if FLAT_FACES
    vec3 n = v_normal;
    vec3 light = v_steadyLight + pointLightsAt(v_world, n);
#else
    vec3 n = normalize(v_normal);
    vec3 light = skyLight(n) + vec3(v_emission) + pointLightsAt(v_world, n);
#endif
#if TEXTURED
    vec3 base = surfaceColor(v_color.rgb, v_uv, v_layer);
#else
    vec3 base = v_color.rgb;
#endif
    vec3 lit = base * light;
    o_color = vec4(toDisplay(lit), v_color.a);
#endif
}
)";

// Spans a square that faces the camera around the sprite's centre. Corners run from -1 to 1 and
// are scaled by half the size: a sprite of size 2 reaches 1 to each side along u_right and u_up.
constexpr const char* kSpriteVertex = R"(
precision highp float;
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_centre;  // xyz position, w size
layout(location = 2) in vec4 i_color;
uniform mat4 u_viewProjection;
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_corner;
out vec4 v_color;
void main() {
    vec3 world = i_centre.xyz + (u_right * a_corner.x + u_up * a_corner.y) * (0.5 * i_centre.w);
    v_corner = a_corner;
    v_color = i_color;
    gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

// Makes a round spot of the square: full alpha up to radius 0.55, fading to nothing at 1. The
// square's corners, at about 1.41, are discarded.
constexpr const char* kSpriteFragment = R"(
precision highp float;
uniform float u_glow;
in vec2 v_corner;
in vec4 v_color;
out vec4 o_color;
TONEMAP
void main() {
    float r = length(v_corner);
    float a = v_color.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (a <= 0.0) discard;
    vec3 c = toDisplay(v_color.rgb);
    // Glow adds its light (premultiplied); the rest blends over what is behind.
    o_color = u_glow > 0.5 ? vec4(c * a, a) : vec4(c, a);
}
)";

// A shape shader's body for `lights` point lights, lit as a whole at the vertices or per pixel (with
// one normal per triangle where the faces are flat), with or without a picture.
std::string shapeShader(const char* body, int lights, bool vertexLit, bool flatFaces, bool textured) {
    // SURFACE_UV has to be replaced before SURFACE: expand looks for the first match, and the
    // shorter key would hit the beginning of the longer one and leave "_UV" behind. A key the body
    // does not contain changes nothing, so the same steps serve the vertex and the fragment text.
    std::string s = expand(expand(withToneMap(body), "LIGHTING", kLighting), "SURFACE_UV",
                           SurfaceTextureArray::kVertexText);
    s = expand(s, "SKY_LIGHT", kSkyLight);
    s = expand(s, "SURFACE", SurfaceTextureArray::kFragmentText);
    // The defines come first because the #if lines and the light loop below depend on them. For
    // smooth shapes NORMAL_KIND is empty, which leaves a plain interpolated `out` or `in`.
    return "#define LIGHT_COUNT " + std::to_string(lights) + "\n#define VERTEX_LIT " +
           (vertexLit ? "1" : "0") + "\n#define FLAT_FACES " + (flatFaces ? "1" : "0") +
           "\n#define TEXTURED " + (textured ? "1" : "0") + "\n#define NORMAL_KIND " +
           (flatFaces ? "flat" : "") + "\n" + s;
}

constexpr GLsizei kInstanceStride = sizeof(ShapeInstance);
}  // namespace

// Names still 0 were never generated and are skipped, so this also works after an init that failed
// halfway.
WorldRenderer::~WorldRenderer() {
    for (auto& m : meshes_) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
    }
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (spriteVao_) glDeleteVertexArrays(1, &spriteVao_);
    if (spriteQuad_) glDeleteBuffers(1, &spriteQuad_);
    if (spriteBuffer_) glDeleteBuffers(1, &spriteBuffer_);
}

bool WorldRenderer::init(std::string& error, bool shadersNow) {
    // With shadersNow the variants without point lights are built here, and one that fails makes
    // init fail. Otherwise shapeProgram builds them on first use, in the middle of a frame. A
    // picture on shapes lit as a whole is skipped, since shapeProgram would return the variant
    // without one.
    for (size_t l = 0; shadersNow && l < kLightings; ++l)
        for (bool textured : {false, true})
            if ((!textured || static_cast<Lighting>(l) != Lighting::AsAWhole) &&
                !shapeProgram(0, static_cast<Lighting>(l), textured, error))
                return false;
    if (!models_.init(error)) return false;
    if (!sprites_.build("sprites", kSpriteVertex, withToneMap(kSpriteFragment), error)) return false;
    const GLuint pp = sprites_.id();
    spriteUniforms_ = {glGetUniformLocation(pp, "u_viewProjection"), glGetUniformLocation(pp, "u_right"),
                       glGetUniformLocation(pp, "u_up"), glGetUniformLocation(pp, "u_glow")};

    glGenBuffers(1, &instanceBuffer_);
    // The detail from the list's bucket is handed to the mesh builder as it is, so both have to
    // count the same levels.
    static_assert(RenderList::kDetailLevels == platform::ShapeMesh::kDetailLevels);
    // One mesh for each bucket, a pair of shape and detail; the draw functions index meshes_ by
    // the same bucket number.
    for (size_t k = 0; k < meshes_.size(); ++k) {
        platform::ShapeMesh mesh =
            platform::ShapeMesh::build(RenderList::bucketShape(k), RenderList::bucketDetail(k));
        Mesh& m = meshes_[k];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        // Bound before the buffers, as it records the attribute pointers and the element buffer
        // set below.
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(mesh.vertices[0])),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        const GLsizei stride = sizeof(platform::ShapeMesh::Vertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(platform::ShapeMesh::Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(platform::ShapeMesh::Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(platform::ShapeMesh::Vertex, side)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        // The indices are 16 bits wide, which the draw calls state as GL_UNSIGNED_SHORT; the two
        // must change together.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(mesh.indices.size());
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // Attributes 3 to 9 move on once per instance instead of once per vertex. Their pointers
        // depend on the run to be drawn, so bindInstances sets them.
        for (GLuint a = 3; a <= 9; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    glBindVertexArray(0);

    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteQuad_);
    glGenBuffers(1, &spriteBuffer_);
    glBindVertexArray(spriteVao_);
    // In the order of a triangle strip: lower left, lower right, upper left, upper right.
    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, spriteQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    glEnableVertexAttribArray(1);
    // A sprite takes eight floats: position and size, then the colour from the fifth on.
    // uploadSprites writes them in this order.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    return true;
}

WorldRenderer::Lighting WorldRenderer::lightingOf(size_t bucket, bool large) {
    // Only the detail level meant for shapes a few pixels across is lit as a whole, and never a
    // large run, over which one sum of the point lights would be too coarse.
    if (!large && RenderList::bucketDetail(bucket) == RenderList::kObjectLitDetail) return Lighting::AsAWhole;
    return platform::ShapeMesh::hasFlatFaces(RenderList::bucketShape(bucket)) ? Lighting::FlatFaces
                                                                              : Lighting::PerPixel;
}

// Returns the variant for these choices, building it on first use, or null with `error` set if it
// does not build.
WorldRenderer::ShapeProgram* WorldRenderer::shapeProgram(int lights, Lighting lighting, bool textured,
                                                         std::string& error) {
    const bool vertexLit = lighting == Lighting::AsAWhole, flatFaces = lighting == Lighting::FlatFaces;
    // Shapes lit at their vertices carry no picture coordinates, so both requests share one slot.
    textured = textured && !vertexLit;
    ShapeProgram& p =
        shapePrograms_[static_cast<size_t>(lighting)][textured ? 1 : 0][static_cast<size_t>(lights)];
    if (p.program) return &p;
    auto program = std::make_unique<GlProgram>();
    const std::string name = "shapes with " + std::to_string(lights) + " lights" +
                             (vertexLit   ? " (vertex lit)"
                              : flatFaces ? " (flat faces)"
                                          : "") +
                             (textured ? " (textured)" : "");
    if (!program->build(name, shapeShader(kShapeVertex, lights, vertexLit, flatFaces, textured),
                        shapeShader(kShapeFragment, lights, vertexLit, flatFaces, textured), error))
        return nullptr;
    const GLuint id = program->id();
    // A variant lacks some of these uniforms, such as the light arrays when there are no lights.
    // Their location is then -1, which glUniform calls ignore.
    p.viewProjection = glGetUniformLocation(id, "u_viewProjection");
    p.ambient = glGetUniformLocation(id, "u_ambient");
    p.sunDirection = glGetUniformLocation(id, "u_sunDirection");
    p.sunColor = glGetUniformLocation(id, "u_sunColor");
    p.lightPosition = glGetUniformLocation(id, "u_lightPosition");
    p.lightColor = glGetUniformLocation(id, "u_lightColor");
    // Stored last: a slot with a program in it is complete, and a failed build leaves the slot
    // empty for a later call to try again.
    p.program = std::move(program);
    return &p;
}

// Changes the vertex array bound at the time, so callers bind the mesh's own first. `first` counts
// records in the whole instance buffer, not within a bucket.
void WorldRenderer::bindInstances(size_t first) {
    // GLES 3.0 has no base instance: the instance attributes are pointed at the run's first record.
    const size_t base = first * sizeof(ShapeInstance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Seven Vec4 in a row feed attributes 3 to 9: the colour, attribute 6, is the fourth and
    // begins 48 bytes into its record.
    for (GLuint a = 0; a < 7; ++a)
        glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                              reinterpret_cast<void*>(base + a * sizeof(platform::Vec4)));
}

// Puts the right program in use and uploads just the uniforms that are out of date. It returns
// false only if the variant without point lights cannot be built either; callers then leave the
// run out.
bool WorldRenderer::useShapeProgram(const RenderList& list, Lighting lighting, bool textured,
                                    RenderList::LightMask lights) {
    // Shapes lit as a whole carry their point lights in their instances.
    uint8_t chosen[RenderList::kMaxPointLights];
    // The number of lights picks the variant, because LIGHT_COUNT is fixed when the shader is
    // built.
    int n = lighting == Lighting::AsAWhole ? 0 : RenderList::lightsOf(lights, chosen);
    std::string error;
    ShapeProgram* p = shapeProgram(n, lighting, textured, error);
    if (!p) {
        platform::Log::once("desktop.lights", "desktop: " + error + "; drawing without point lights");
        // With n at 0 the light upload further down is skipped, as the substitute has no light
        // uniforms.
        n = 0;
        p = shapeProgram(0, lighting, textured, error);
        if (!p) return false;
    }
    // Runs that follow each other with the same variant skip all this. After a switch the camera
    // and sky values are sent again, since the program may still hold those of an earlier frame.
    if (p != current_) {
        current_ = p;
        glUseProgram(p->program->id());
        glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, &list.viewProjection[0][0]);
        glUniform3fv(p->ambient, 1, &list.ambient[0]);
        glUniform3fv(p->sunDirection, 1, &list.sunDirection[0]);
        glUniform3fv(p->sunColor, 1, &list.sunColor[0]);
        // An equal mask is no proof of equal lights: from one frame to the next they may have
        // moved. So a program newly put in use gets its lights again.
        p->lightsSet = false;
    }
    // Two runs may share a program and still differ in lights: one lit by lights 0 and 2 and one
    // by 1 and 3 both use the variant for two, and need an upload in between.
    if (n == 0 || (p->lightsSet && p->lights == lights)) return true;
    p->lights = lights;
    p->lightsSet = true;
    float positions[RenderList::kMaxPointLights * 4];
    float colors[RenderList::kMaxPointLights * 3];
    packPointLights(list, chosen, n, positions, colors);
    glUniform4fv(p->lightPosition, n, positions);
    glUniform3fv(p->lightColor, n, colors);
    return true;
}

void WorldRenderer::draw(const RenderList& list) {
    drawCalls_ = 0;
    const auto& bg = list.clearColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClearDepthf(1);
    // glClear obeys the depth mask: with depth writes off, the old depth values would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without a camera the frame is just the background colour.
    if (!list.hasCamera) return;

    // The pictures' array must be on texture unit 0 before the textured shapes are drawn.
    surfaceTextures_.bind(platform::SurfaceTextures::shared(), beforeTextureUpload_);
    const InstanceLayout layout = uploadInstances(list);
    drawOpaque(list, layout);
    drawCalls_ += models_.draw(list);
    current_ = nullptr;  // the models used a program of their own
    drawTranslucent(list, layout.firstTranslucent);
    drawSprites(list);
    drawCalls_ += models_.drawEdgeGlow(list);
    glBindVertexArray(0);
    // Depth testing stays on after the frame; blending and culling are switched off for whoever
    // draws next.
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

WorldRenderer::InstanceLayout WorldRenderer::uploadInstances(const RenderList& list) {
    // One upload per frame: every opaque kind, then the translucent ones in their drawing order.
    InstanceLayout layout;
    staging_.clear();
    for (size_t k = 0; k < list.opaque.size(); ++k) {
        // Where each bucket begins in the shared buffer: buckets of 5, 0 and 3 instances start at
        // 0, 5 and 5, and the translucent ones at 8.
        layout.firstOf[k] = staging_.size();
        staging_.insert(staging_.end(), list.opaque[k].begin(), list.opaque[k].end());
    }
    layout.firstTranslucent = staging_.size();
    // The order is kept exactly, so entry i of the list is record firstTranslucent + i.
    for (const auto& t : list.translucent) staging_.push_back(t.instance);
    if (!staging_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        const size_t bytes = staging_.size() * sizeof(ShapeInstance);
        // Capacity counts instances. Reserving twice the need keeps a slowly growing scene from
        // reallocating each frame.
        if (staging_.size() > instanceCapacity_) {
            instanceCapacity_ = staging_.size() * 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(ShapeInstance)),
                         nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), staging_.data());
    }
    return layout;
}

void WorldRenderer::drawOpaque(const RenderList& list, const InstanceLayout& layout) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Outward triangles of the left-handed world reach the screen clockwise.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    // Other code may have changed the program since the last frame, and this list has a new camera
    // and lights. Forgetting the program makes the first run send everything.
    current_ = nullptr;
    // The ordinary shapes lit per pixel, those lit as a whole, then the large ones (see RenderList);
    // each run of instances with its own lights.
    for (int pass = 0; pass < 3; ++pass)
        for (size_t k = 0; k < list.opaque.size(); ++k) {
            // Asked as if the run were not large, so a bucket belongs to pass 0 or pass 1 as a
            // whole. Pass 2 visits all buckets again for their large runs.
            const bool vertexLit = lightingOf(k, false) == Lighting::AsAWhole;
            if ((pass == 0 && vertexLit) || (pass == 1 && !vertexLit)) continue;
            for (const RenderList::Run& run : list.opaqueRuns[k]) {
                // Passes 0 and 1 take only the runs that are not large, pass 2 only those that
                // are, so each run comes up in exactly one pass.
                if (run.large != (pass == 2)) continue;
                if (!useShapeProgram(list, lightingOf(k, run.large), run.textured, run.lights)) continue;
                glBindVertexArray(meshes_[k].vao);
                // A run counts from the start of its bucket: with the bucket at 5 and the run from
                // 2 to 6, records 7 to 10 are drawn, four of them, as `to` is not included.
                bindInstances(layout.firstOf[k] + run.from);
                glDrawElementsInstanced(GL_TRIANGLES, meshes_[k].indexCount, GL_UNSIGNED_SHORT, nullptr,
                                        static_cast<GLsizei>(run.to - run.from));
                ++drawCalls_;
            }
        }
}

void WorldRenderer::drawTranslucent(const RenderList& list, size_t firstTranslucent) {
    if (list.translucent.empty()) return;
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that coverage adds up properly: 0.5 over 0.5 gives 0.5 + 0.5
    // * 0.5 = 0.75, where the colour's factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // These shapes are still hidden by opaque ones in front, but must not write depth, or they
    // could hide blended things drawn later.
    glDepthMask(GL_FALSE);
    // Runs of the same kind in the back-to-front order share a draw call.
    size_t i = 0;
    while (i < list.translucent.size()) {
        // Only neighbours are joined, as sorting by kind would break the back-to-front order:
        // kinds A, A, B, A take three draw calls.
        size_t j = i + 1;
        const auto& first = list.translucent[i];
        const bool textured = RenderList::textured(first.instance, first.detail);
        while (j < list.translucent.size() && list.translucent[j].shape == first.shape &&
               list.translucent[j].detail == first.detail && list.translucent[j].lights == first.lights &&
               RenderList::textured(list.translucent[j].instance, first.detail) == textured)
            ++j;
        const auto& mesh = meshes_[RenderList::bucket(first.shape, first.detail)];
        if (!useShapeProgram(list, lightingOf(RenderList::bucket(first.shape, first.detail), false), textured,
                             first.lights)) {
            // Steps over the whole run; the runs after it keep their place, since the offset is
            // computed from i.
            i = j;
            continue;
        }
        glBindVertexArray(mesh.vao);
        bindInstances(firstTranslucent + i);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(j - i));
        ++drawCalls_;
        i = j;
    }
    glDepthMask(GL_TRUE);
}

void WorldRenderer::uploadSprites(const RenderList& list, size_t spriteCount) {
    spriteStaging_.clear();
    auto put = [&](const std::vector<RenderList::Sprite>& v) {
        for (const auto& s : v)
            spriteStaging_.insert(spriteStaging_.end(), {s.position.x, s.position.y, s.position.z, s.size,
                                                         s.color.x, s.color.y, s.color.z, s.color.w});
    };
    // Blended sprites first, then the glowing ones: drawSprites takes the number of blended
    // sprites as the start of the glow run.
    put(list.blendedSprites);
    put(list.glowSprites);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    // Capacity counts sprites of eight floats: 100 sprites reserve room for 200, which is 6400
    // bytes.
    if (spriteCount > spriteCapacity_) {
        spriteCapacity_ = spriteCount * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteCapacity_ * 8 * sizeof(float)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(spriteStaging_.size() * sizeof(float)),
                    spriteStaging_.data());
}

void WorldRenderer::drawSprites(const RenderList& list) {
    const size_t spriteCount = list.blendedSprites.size() + list.glowSprites.size();
    if (spriteCount == 0) return;
    uploadSprites(list, spriteCount);
    glUseProgram(sprites_.id());
    glUniformMatrix4fv(spriteUniforms_.viewProjection, 1, GL_FALSE, &list.viewProjection[0][0]);
    // The camera's right and up axes in world space: rows of the view matrix.
    const platform::Vec3 right(list.view[0][0], list.view[1][0], list.view[2][0]);
    // The matrix is indexed by column first, so one row is gathered by stepping through the first
    // index.
    const platform::Vec3 up(list.view[0][1], list.view[1][1], list.view[2][1]);
    glUniform3fv(spriteUniforms_.right, 1, &right[0]);
    glUniform3fv(spriteUniforms_.up, 1, &up[0]);
    // Seen by the camera the strip runs counter-clockwise, while drawOpaque made clockwise the
    // front: with culling left on the sprites would vanish.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Sprites are tested against the depth of the scene but leave it unchanged, so their
    // transparent edges cut nothing out of each other.
    glDepthMask(GL_FALSE);
    glBindVertexArray(spriteVao_);
    drawSpriteRun(0, list.blendedSprites.size(), false);
    drawSpriteRun(list.blendedSprites.size(), list.glowSprites.size(), true);
    glDepthMask(GL_TRUE);
}

// Draws n sprites from record `first` on. It expects the sprite program in use and the sprites'
// vertex array bound, as drawSprites has arranged.
void WorldRenderer::drawSpriteRun(size_t first, size_t n, bool glow) {
    if (n == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    // In bytes, 32 to a sprite: a run from sprite 3 reads positions from byte 96 and colours from
    // 112.
    const size_t base = first * 8 * sizeof(float);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(base));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<void*>(base + 4 * sizeof(float)));
    glUniform1f(spriteUniforms_.glow, glow ? 1.f : 0.f);
    // Glow is purely added, which needs no order among the sprites; the shader has already
    // multiplied it by its alpha. The others are weighted by alpha here, so u_glow and the blend
    // function must always change together.
    if (glow)
        glBlendFunc(GL_ONE, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(n));
    ++drawCalls_;
}

}  // namespace gl
