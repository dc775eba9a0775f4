// Checks of a model mesh shared by the tests of the builder and of the characters' meshes.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "platform/render/ModelMesh.h"

namespace support {

using platform::ModelMesh;
using platform::Vec3;

using Key = std::tuple<long, long, long>;
inline Key key(Vec3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Fails with the first fault found: an index out of range, a normal that is not of unit length, an
// edge that is not met the other way (a hole or a triangle turned the wrong way), or a part that
// encloses no volume or turns inwards.
inline ::testing::AssertionResult isClosedAndOutward(const ModelMesh& m) {
    for (uint16_t i : m.indices)
        if (i >= m.vertices.size()) return ::testing::AssertionFailure() << "index " << i << " out of range";
    if (m.indices.size() % 3 != 0) return ::testing::AssertionFailure() << "not whole triangles";
    for (const auto& v : m.vertices)
        if (std::fabs(glm::length(v.normal) - 1.f) > 1e-3f)
            return ::testing::AssertionFailure() << "normal of length " << glm::length(v.normal);
    std::map<std::pair<Key, Key>, int> edges;
    float volume = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 p[3] = {m.vertices[m.indices[t]].position, m.vertices[m.indices[t + 1]].position,
                           m.vertices[m.indices[t + 2]].position};
        volume += glm::dot(p[0], glm::cross(p[1], p[2])) / 6.f;
        for (int k = 0; k < 3; ++k) {
            const Key a = key(p[k]), b = key(p[(k + 1) % 3]);
            if (a == b) continue;  // a point of a cone's tip
            ++edges[{a, b}];
        }
    }
    for (const auto& [edge, n] : edges) {
        auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != n) return ::testing::AssertionFailure() << "open edge";
    }
    if (volume <= 0) return ::testing::AssertionFailure() << "encloses " << volume;
    return ::testing::AssertionSuccess();
}

}  // namespace support
