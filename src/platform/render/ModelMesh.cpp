/*
 * Grows one triangle mesh part by part: each shape sends its points through vertex(), which
 * applies the current placement, paint and glow, and joins them with triangle(). A closed part
 * then passes its first vertex and index to finishPiece, which treats everything added since as
 * that part. Ellipsoids go through lathe and boxes through rock, while softDisc orients its own
 * faces. build() hands the mesh over and leaves the builder empty for another.
 */
#include "platform/render/ModelMesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/Random.h"

namespace platform {

namespace {
constexpr float kTau = 6.2831853f;

// Squaring approximates the display curve, so a shown 0.5 is stored as 0.25; alpha is coverage,
// not light, and stays linear.
Vec4 linear(Color c, float alphaScale = 1.f) {
    return Vec4(c.r * c.r, c.g * c.g, c.b * c.b, std::clamp(c.a * alphaScale, 0.f, 1.f));
}

float signedUnit(uint32_t seed) {
    return static_cast<float>(mixBits(seed) & 0xffffU) / 32767.5f - 1.f;
}
}  // namespace

int ModelBuilder::segmentsFor(float size) const {
    // Full detail from a limb's width up; at least a square for the smallest parts.
    const float share = std::clamp(size / 0.3f, 0.f, 1.f);
    return std::max(segments_ >= 8 ? 4 : 3,
                    static_cast<int>(std::lround(static_cast<float>(segments_) * std::sqrt(share))));
}

ModelBuilder& ModelBuilder::paint(Color color, float glow) {
    color_ = color;
    glow_ = glow;
    return *this;
}

ModelBuilder& ModelBuilder::place(const Mat4& m) {
    place_ = m;
    return *this;
}

uint32_t ModelBuilder::vertex(Vec3 p, Color c) {
    mesh_.vertices.push_back({Vec3(place_ * Vec4(p, 1)), Vec3(0), linear(c), glow_});
    return static_cast<uint32_t>(mesh_.vertices.size() - 1);
}

// Indices are kept in 16 bits, so all the parts of one mesh share the vertex range 0 to 65535.
void ModelBuilder::triangle(uint32_t a, uint32_t b, uint32_t c) {
    mesh_.indices.insert(mesh_.indices.end(),
                         {static_cast<uint16_t>(a), static_cast<uint16_t>(b), static_cast<uint16_t>(c)});
}

void ModelBuilder::finishPiece(size_t firstVertex, size_t firstIndex) {
    auto& v = mesh_.vertices;
    auto& ix = mesh_.indices;
    // Sums six times the signed volume between the origin and each face. For a closed part the
    // total doesn't depend on where it stands, and a negative one means the faces wind inwards.
    float volume = 0;
    for (size_t i = firstIndex; i + 2 < ix.size(); i += 3)
        volume += glm::dot(v[ix[i]].position, glm::cross(v[ix[i + 1]].position, v[ix[i + 2]].position));
    if (volume < 0)
        for (size_t i = firstIndex; i + 2 < ix.size(); i += 3) std::swap(ix[i + 1], ix[i + 2]);
    for (size_t i = firstIndex; i + 2 < ix.size(); i += 3) {
        const Vec3 a = v[ix[i]].position, b = v[ix[i + 1]].position, c = v[ix[i + 2]].position;
        // Left at full length, twice the triangle's area, so large faces weigh more in a shared
        // vertex's normal. The swap has to come first, as it decides the direction.
        const Vec3 n = glm::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) v[ix[i + static_cast<size_t>(k)]].normal += n;
    }
    for (size_t i = firstVertex; i < v.size(); ++i) {
        // Where the faces have no area or cancel out, +y replaces a division by zero.
        const float l = glm::length(v[i].normal);
        v[i].normal = l > 1e-12f ? v[i].normal / l : Vec3(0, 1, 0);
    }
}

// The sides and both end fans wind the same way round, which lets finishPiece correct a whole part
// with one test. The index wraps so that the last step meets vertex 0 again.
void ModelBuilder::stitch(const std::vector<uint32_t>& start, int n, uint32_t low, uint32_t high) {
    auto at = [&](size_t ring, int j) { return start[ring] + static_cast<uint32_t>((j + n) % n); };
    for (size_t i = 0; i + 1 < start.size(); ++i)
        for (int j = 0; j < n; ++j) {
            triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1));
            triangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
        }
    for (int j = 0; j < n; ++j) {
        triangle(low, at(0, j), at(0, j + 1));
        triangle(high, at(start.size() - 1, j + 1), at(start.size() - 1, j));
    }
}

// Rings of vertices joined side by side, with a point or a flat cap at each end.
ModelBuilder& ModelBuilder::lathe(const std::vector<Ring>& profile, Vec2 squeeze,
                                  const std::vector<Color>& colors) {
    if (profile.size() < 2) return *this;
    const size_t firstVertex = mesh_.vertices.size(), firstIndex = mesh_.indices.size();
    float widest = 0;
    for (const Ring& r : profile) widest = std::max(widest, r.radius);
    // Rings lie in the xz plane, so only the placement's x and z columns affect how large they
    // come out.
    const float placedScale = std::max({glm::length(Vec3(place_[0])), glm::length(Vec3(place_[2]))});
    const int n = segmentsFor(2.f * widest * std::max(squeeze.x, squeeze.y) * placedScale);
    auto colorOf = [&](size_t i) { return i < colors.size() ? colors[i] : color_; };
    std::vector<uint32_t> start(profile.size());
    for (size_t i = 0; i < profile.size(); ++i) {
        start[i] = static_cast<uint32_t>(mesh_.vertices.size());
        for (int j = 0; j < n; ++j) {
            const float a = kTau * static_cast<float>(j) / static_cast<float>(n);
            const float r = profile[i].radius;
            vertex(Vec3(r * std::sin(a) * squeeze.x, profile[i].y, r * std::cos(a) * squeeze.y), colorOf(i));
        }
    }
    // Ends: a point when the radius there is zero (its ring has all its vertices at one place).
    const uint32_t low = vertex(Vec3(0, profile.front().y, 0), colorOf(0));
    const uint32_t high = vertex(Vec3(0, profile.back().y, 0), colorOf(profile.size() - 1));
    stitch(start, n, low, high);
    finishPiece(firstVertex, firstIndex);
    return *this;
}

ModelBuilder& ModelBuilder::ellipsoid(Vec3 centre, Vec3 radii) {
    const int rings = std::max(3, segmentsFor(2.f * std::max({radii.x, radii.y, radii.z})) / 2 + 1);
    std::vector<Ring> profile;
    for (int i = 0; i <= rings; ++i) {
        const float a = 3.14159265f * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({std::sin(a), -std::cos(a)});
    }
    // lathe reads place_, so the centre and radii are put inside the caller's placement for this
    // one call, and the caller's is restored for later parts.
    const Mat4 saved = place_;
    place_ = glm::scale(glm::translate(saved, centre), radii);
    lathe(profile);
    place_ = saved;
    return *this;
}

ModelBuilder& ModelBuilder::tube(const std::vector<Vec3>& points, const std::vector<float>& radii) {
    if (points.size() < 2 || radii.size() != points.size()) return *this;
    // The rings of the path, each across the path's direction there, turned as little as possible
    // from one to the next; two more rings and a point round off each end.
    struct Frame {
        Vec3 centre, u, v;
        float radius;
    };
    std::vector<Frame> frames;
    const size_t m = points.size();
    auto tangent = [&](size_t k) {
        const Vec3 d = points[std::min(k + 1, m - 1)] - points[k == 0 ? 0 : k - 1];
        return glm::length(d) > 1e-9f ? glm::normalize(d) : Vec3(0, 1, 0);
    };
    Vec3 t0 = tangent(0);
    // Any direction across the path will do to start; x stands in for z when the path runs nearly
    // along z, where the cross product would vanish.
    Vec3 u = glm::cross(std::fabs(t0.z) < 0.9f ? Vec3(0, 0, 1) : Vec3(1, 0, 0), t0);
    u = glm::normalize(u);
    std::vector<Vec3> tangents(m);
    for (size_t k = 0; k < m; ++k) tangents[k] = tangent(k);
    // Carries u over from the previous ring and removes only its part along the new direction,
    // which keeps the tube from twisting. Since it changes u, rings must be made in path order.
    auto frameAt = [&](Vec3 c, Vec3 t, float r) {
        u = glm::normalize(u - t * glm::dot(u, t));
        return Frame{c, u, glm::cross(t, u), r};
    };
    const Vec3 tFirst = tangents.front(), tLast = tangents.back();
    // Sits almost on the round end, as 0.49 + 0.49 = 0.98: for a radius of 0.1, the ring is 0.07
    // wide and 0.07 out, and the tip is 0.1 out.
    frames.push_back(frameAt(points[0] - tFirst * radii[0] * 0.7f, tFirst, radii[0] * 0.7f));
    for (size_t k = 0; k < m; ++k) frames.push_back(frameAt(points[k], tangents[k], radii[k]));
    frames.push_back(frameAt(points[m - 1] + tLast * radii[m - 1] * 0.7f, tLast, radii[m - 1] * 0.7f));

    const size_t firstVertex = mesh_.vertices.size(), firstIndex = mesh_.indices.size();
    float widest = 0;
    for (float r : radii) widest = std::max(widest, r);
    const int n = segmentsFor(2.f * widest);
    std::vector<uint32_t> start;
    for (const Frame& f : frames) {
        start.push_back(static_cast<uint32_t>(mesh_.vertices.size()));
        for (int j = 0; j < n; ++j) {
            const float a = kTau * static_cast<float>(j) / static_cast<float>(n);
            vertex(f.centre + (f.u * std::cos(a) + f.v * std::sin(a)) * f.radius, color_);
        }
    }
    const uint32_t low = vertex(points[0] - tFirst * radii[0], color_);
    const uint32_t high = vertex(points[m - 1] + tLast * radii[m - 1], color_);
    stitch(start, n, low, high);
    finishPiece(firstVertex, firstIndex);
    return *this;
}

ModelBuilder& ModelBuilder::box(Vec3 centre, Vec3 size) {
    return rock(centre, size, 0, 0);
}

ModelBuilder& ModelBuilder::rock(Vec3 centre, Vec3 size, float jitter, uint32_t seed) {
    // Corner k has bit 0 for +x, bit 1 for +y, bit 2 for +z.
    Vec3 corner[8];
    for (uint32_t k = 0; k < 8; ++k) {
        const Vec3 sign((k & 1) ? 1.f : -1.f, (k & 2) ? 1.f : -1.f, (k & 4) ? 1.f : -1.f);
        // A corner takes three values, at offsets 0 to 23 from seed * 97, so neighbouring seeds
        // don't overlap. With jitter 0.1, a box 2 wide has its corners moved by at most 0.2 in x.
        const Vec3 shake(signedUnit(seed * 97 + k * 3), signedUnit(seed * 97 + k * 3 + 1),
                         signedUnit(seed * 97 + k * 3 + 2));
        corner[k] = centre + 0.5f * size * sign + jitter * size * shake;
    }
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                    {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    const size_t firstVertex = mesh_.vertices.size(), firstIndex = mesh_.indices.size();
    // Each face has four vertices of its own, so normals don't blend across the edges. The shaken
    // corners are shared, so the faces still meet.
    for (const auto& f : faces) {
        const uint32_t a = vertex(corner[f[0]], color_), b = vertex(corner[f[1]], color_),
                       c = vertex(corner[f[2]], color_), d = vertex(corner[f[3]], color_);
        triangle(a, b, c);
        triangle(a, c, d);
    }
    finishPiece(firstVertex, firstIndex);
    return *this;
}

// An open sheet has no volume for finishPiece to test, so each triangle is turned towards the
// placed +y and the normals are set directly. An alpha of 0.4 gives 0.4 at the centre, 0.3 halfway
// and 0 at the rim.
ModelBuilder& ModelBuilder::softDisc(float radius, float alpha) {
    const int n = std::max(segments_, 8);
    const Color inner{color_.r, color_.g, color_.b, alpha};
    const Color middle{color_.r, color_.g, color_.b, alpha * 0.75f};
    const Color rim{color_.r, color_.g, color_.b, 0};
    const size_t firstVertex = mesh_.vertices.size();
    const uint32_t centre = vertex(Vec3(0), inner);
    std::vector<uint32_t> mid, edge;
    for (int j = 0; j < n; ++j) {
        const float a = kTau * static_cast<float>(j) / static_cast<float>(n);
        mid.push_back(vertex(Vec3(std::sin(a), 0, std::cos(a)) * radius * 0.5f, middle));
    }
    for (int j = 0; j < n; ++j) {
        const float a = kTau * static_cast<float>(j) / static_cast<float>(n);
        edge.push_back(vertex(Vec3(std::sin(a), 0, std::cos(a)) * radius, rim));
    }
    auto up = [&](uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = mesh_.vertices;
        const Vec3 nrm = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        if (glm::dot(nrm, Vec3(place_ * Vec4(0, 1, 0, 0))) >= 0)
            triangle(a, b, c);
        else
            triangle(a, c, b);
    };
    for (int j = 0; j < n; ++j) {
        const size_t k = static_cast<size_t>(j), l = static_cast<size_t>((j + 1) % n);
        up(centre, mid[k], mid[l]);
        up(mid[k], edge[k], edge[l]);
        up(mid[k], edge[l], mid[l]);
    }
    const Vec3 normal = glm::normalize(Vec3(place_ * Vec4(0, 1, 0, 0)));
    for (size_t i = firstVertex; i < mesh_.vertices.size(); ++i) mesh_.vertices[i].normal = normal;
    return *this;
}

// The sphere is centred on the bounding box and reaches the farthest vertex, so it encloses the
// mesh but need not be the smallest. Ids come from an atomic counter starting at 1, so builders on
// several threads don't share one.
ModelMeshRef ModelBuilder::build() {
    static std::atomic<uint32_t> next{1};
    auto mesh = std::make_shared<ModelMesh>(std::move(mesh_));
    mesh_ = ModelMesh{};
    Vec3 lo(1e30f), hi(-1e30f);
    for (const auto& v : mesh->vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    if (!mesh->vertices.empty()) {
        mesh->centre = (lo + hi) * 0.5f;
        for (const auto& v : mesh->vertices)
            mesh->radius = std::max(mesh->radius, glm::length(v.position - mesh->centre));
    }
    mesh->id = next++;
    return mesh;
}

}  // namespace platform
