// The characters' meshes: every piece of every kind at both levels of detail is closed and turned
// outwards, a whole character stays within a few hundred to a couple of thousand triangles (the coarse
// one fewer), and the built characters draw each moving part with its own piece, plus a shadow.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/ModelRenderer.h"
#include "scenes/CharacterBodies.h"
#include "scenes/CharacterModels.h"
#include "support/ModelMeshChecks.h"

using namespace platform;
using Bodies = CharacterBodies;

namespace {
constexpr CharacterKind kKinds[] = {CharacterKind::MaleExplorer, CharacterKind::FemaleExplorer,
                                    CharacterKind::Mummy,        CharacterKind::Witch,
                                    CharacterKind::Jackal,       CharacterKind::Golem};

size_t triangles(CharacterKind kind, int detail) {
    size_t n = 0;
    for (int p = 0; p < Bodies::kPieces; ++p)
        n += Bodies::piece(kind, static_cast<Bodies::Piece>(p), detail)->triangleCount();
    return n;
}
}  // namespace

TEST(CharacterBodies, EveryPieceIsClosedAndEachCharacterKeepsToItsBudget) {
    for (CharacterKind kind : kKinds) {
        for (int detail = 0; detail < Bodies::kDetails; ++detail)
            for (int p = 0; p < Bodies::kPieces; ++p)
                EXPECT_TRUE(
                    support::isClosedAndOutward(*Bodies::piece(kind, static_cast<Bodies::Piece>(p), detail)))
                    << "kind " << static_cast<int>(kind) << " piece " << p << " detail " << detail;
        const size_t fine = triangles(kind, 0), coarse = triangles(kind, 1);
        EXPECT_GE(fine, 300u) << static_cast<int>(kind);
        EXPECT_LE(fine, 2500u) << static_cast<int>(kind);
        EXPECT_LT(coarse, fine) << static_cast<int>(kind);
        if (kind != CharacterKind::Golem) {  // round, not hewn
            EXPECT_LT(coarse, fine * 2 / 3) << static_cast<int>(kind);
        }
    }
    EXPECT_TRUE(support::isClosedAndOutward(*Bodies::torch(0)));
    // The same piece is one shared mesh, made once.
    EXPECT_EQ(Bodies::piece(CharacterKind::Witch, Bodies::Head, 0),
              Bodies::piece(CharacterKind::Witch, Bodies::Head, 0));
}

TEST(CharacterBodies, BuiltCharactersDrawEachPartWithItsPieceAndAShadow) {
    Log::setQuiet(true);
    Engine engine;
    Object& holder = engine.createObject("Holder");
    Object& enemy = CharacterModels::enemy(engine, &holder, EnemyKind::Jackal, "Jackal");
    std::vector<ModelRenderer*> drawn;
    enemy.getComponentsInChildren(drawn);
    size_t pieces = 0, shadows = 0, showing = 0;
    for (ModelRenderer* r : drawn) {
        ASSERT_TRUE(r->mesh);
        if (r->blended) ++shadows;
        if (r->facesCamera || r->blended) continue;
        ++pieces;
        EXPECT_TRUE(r->coarse);
        showing += r->showThrough;
    }
    EXPECT_EQ(pieces, static_cast<size_t>(Bodies::kPieces));
    EXPECT_EQ(showing, pieces);  // an enemy behind the explorer shows through it
    EXPECT_EQ(shadows, 1u);

    Object& explorer = CharacterModels::explorer(engine, &holder, true);
    drawn.clear();
    explorer.getComponentsInChildren(drawn);
    size_t focus = 0, translucentWithTheBody = 0;
    for (ModelRenderer* r : drawn) {
        focus += r->focus;
        translucentWithTheBody += r->material == CharacterModels::explorerBodyMaterials(true)[1];
    }
    EXPECT_EQ(focus, 1u);
    // The six body pieces and the torch handle take the body's material, so invisibility shows on them.
    EXPECT_EQ(translucentWithTheBody, static_cast<size_t>(Bodies::kPieces) + 1);
}
