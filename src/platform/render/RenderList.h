// One frame of the world, ready for a renderer to upload: the camera's matrices, the chosen lights, the
// opaque shapes grouped by kind for instanced drawing, the translucent shapes sorted back to front, and
// the particles. Built from the engine's RenderWorld with no graphics API, so the desktop and a web
// renderer draw exactly the same frame, and tests can check what would be drawn.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelMesh.h"
#include "platform/render/ParticleBurst.h"

namespace platform {

class Engine;
class Object;
class RenderWorld;

// One shape to draw, as the shaders read it.
struct ShapeInstance {
    Vec4 row0, row1, row2;  // rows of the affine local-to-world matrix
    Vec4 color;             // linear RGB and alpha
    Vec4 params;            // x: capsule stretch, y: emission, z: texture id, w: its repeats per unit
    // Shapes lit as a whole (RenderList::kObjectLitDetail): the point lights at the shape's centre, as
    // a direction (xyz) with the share of the light that comes from it (w), and their colour (rgb).
    Vec4 pointLightDirection;
    Vec4 pointLightColor;
};
static_assert(sizeof(ShapeInstance) == 112, "instances are uploaded as they are");

class RenderList {
  public:
    // Point lights: the nearest kMaxLightsInView of those that reach into the view. Each draw is lit by
    // at most kMaxPointLights of them, the ones that reach its shapes, so a level lit by many torches
    // pays at each pixel only for the few that reach it.
    static constexpr int kMaxPointLights = 16;
    static constexpr int kMaxLightsInView = 64;
    using LightMask = uint64_t;  // bit i: pointLights[i]
    // The lights of a mask, nearest to the camera first, at most kMaxPointLights; returns the count.
    static int lightsOf(LightMask mask, uint8_t (&out)[kMaxPointLights]);
    // Boxes larger than half the screen (floors, walls) are drawn as tiles of about this many world
    // units, so that each tile is lit only by the lights that reach it.
    static constexpr float kTileSize = 4.f;
    static constexpr int kMaxTilesPerSide = 12;

    struct PointLight {
        Vec3 position;
        float range;
        Vec3 color;  // linear colour times intensity
    };
    // Opaque shapes are grouped by kind and level of detail (ShapeMesh), finer when bigger on screen.
    static constexpr int kDetailLevels = 3;
    static constexpr size_t bucket(Shape shape, int detail) {
        return static_cast<size_t>(shape) * kDetailLevels + static_cast<size_t>(detail);
    }
    static constexpr Shape bucketShape(size_t bucket) { return static_cast<Shape>(bucket / kDetailLevels); }
    static constexpr int bucketDetail(size_t bucket) { return static_cast<int>(bucket % kDetailLevels); }
    // Screen diameters in pixels below which the coarser levels are used.
    static constexpr float kFineDiameter = 110.f;
    static constexpr float kMediumDiameter = 20.f;
    // Shapes at the coarsest level are a few pixels across: the point lights are summed once at their
    // centre (ShapeInstance::pointLight*) instead of at every pixel, which cannot be told apart there.
    static constexpr int kObjectLitDetail = kDetailLevels - 1;

    struct Translucent {
        Shape shape;
        int detail;
        ShapeInstance instance;
        float depth;  // along the view axis
        LightMask lights;
    };
    // Instances of one bucket drawn with the same lights.
    struct Run {
        size_t from, to;   // in opaque[bucket]
        LightMask lights;  // those that reach them; none for shapes lit as a whole
        bool large;        // bigger than half the screen: drawn after everything else
        bool textured;     // lit per pixel with a picture laid over them (ShapeInstance::params.z)
    };
    // Whether a shape's pixels read its picture: those lit as a whole take their colour alone.
    static bool textured(const ShapeInstance& instance, int detail) {
        return detail != kObjectLitDetail && instance.params.z != 0.f;
    }
    struct Sprite {
        Vec3 position;
        float size;
        Vec4 color;  // linear RGB and alpha
    };

    // Builds the frame for a viewport of width x height pixels.
    void build(Engine& engine, int width, int height);

    // Render-only pose of a character part for the next build: the object is drawn with `delta` applied
    // after its own local rotation (and `offset` added to its local position); its transform is not
    // changed, so the game never sees the pose.
    void setPose(const Object& part, Quat delta, Vec3 offset = Vec3(0));
    void clearPoses() { poses_.clear(); }

    bool hasCamera = false;
    Mat4 view{1}, projection{1}, viewProjection{1};
    Vec3 eye{0};
    Color clearColor{0, 0, 0, 1};  // as shown, not linear
    Color edgeGlow{1, 0, 0, 0};    // the camera's (Camera::edgeGlow), as shown

    Vec3 ambient{0};
    Vec3 sunDirection{0, 1, 0};  // towards the light
    Vec3 sunColor{0};
    std::vector<PointLight> pointLights;

    // Each bucket is in runs of the same lights and texturing, near to far within a run; the shapes
    // bigger on screen than half its height (floors, walls) come last: drawn after the rest, their
    // hidden parts fail the depth test before they are shaded.
    std::array<std::vector<ShapeInstance>, kShapeCount * kDetailLevels> opaque;
    std::array<std::vector<Run>, kShapeCount * kDetailLevels> opaqueRuns;
    std::vector<Translucent> translucent;  // far to near
    std::vector<Sprite> blendedSprites;    // far to near
    std::vector<Sprite> glowSprites;

    // Model meshes (ModelRenderer), drawn after the opaque shapes: the opaque ones, then the blended
    // ones (soft shadows, an invisible explorer) far to near; `showThrough` ones again where hidden.
    static constexpr float kModelFinePixels = 120.f;  // screen size below which the coarse mesh is drawn
    struct Model {
        const ModelMesh* mesh;
        Mat4 world;
        Vec4 flash;   // rgb, amount
        float alpha;  // times the vertices' alpha
        float glow;   // added to the vertices' glow
        bool blended;
        bool showThrough;
        LightMask lights;
    };
    std::vector<Model> models;
    size_t modelTriangles = 0;

    size_t drawnShapes() const;
    size_t culledShapes = 0;

    static Vec3 toLinear(const Color& c);

  private:
    struct Pose {
        Quat delta;
        Vec3 offset;
    };
    Mat4 worldMatrix(const Object& object);
    void lightAsAWhole(Vec3 centre, ShapeInstance& instance) const;
    LightMask lightsReaching(Vec3 centre, float radius) const;
    LightMask lightsReachingBox(const Mat4& box) const;
    struct SortKey {
        bool large;
        bool textured;
        LightMask lights;
        float distance2;
    };
    void addOpaque(size_t bucket, const ShapeInstance& instance, SortKey key);
    void addTiles(size_t bucket, const Mat4& model, const ShapeInstance& whole);
    void chooseLights(Engine& engine, const std::array<Vec4, 6>& planes);

    // The parts of build(), in their order.
    struct Sight {
        std::array<Vec4, 6> planes;  // of the view's frustum
        Vec3 axis;                   // the way the camera looks
        float focal;                 // pixels per world unit at unit distance along the axis
        int height;                  // of the screen, in pixels
    };
    void reset();
    void addShape(const MeshRenderer& renderer, const Sight& sight);
    void sortOpaqueRuns();
    void addParticles(RenderWorld& world, double now, const Sight& sight);
    void addModels(RenderWorld& world, const Sight& sight);  // in RenderListModels.cpp

    std::unordered_map<const Object*, Pose> poses_;
    std::array<std::vector<SortKey>, kShapeCount * kDetailLevels> sortKeys_;
    std::vector<size_t> order_;
    std::vector<ShapeInstance> sorted_;
    std::unordered_map<const Object*, Mat4> posedCache_;
    std::vector<ParticleBurst::Particle> particleScratch_;
};

}  // namespace platform
