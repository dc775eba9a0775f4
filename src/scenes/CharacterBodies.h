// The meshes of the characters' bodies, made by code on the rig's proportions (CharacterClips::rig):
// one mesh per moving part (the body from the hips up, the head, each arm with its hand and what it
// holds, each leg with its foot), in that part's own space, at a fine and a coarse level. Built once
// per process and shared by every copy.
#pragma once

#include "platform/render/ModelMesh.h"
#include "scenes/CharacterClips.h"

class CharacterBodies {
  public:
    CharacterBodies() = delete;

    enum Piece : uint8_t { Body, Head, ArmLeft, ArmRight, LegLeft, LegRight };
    static constexpr int kPieces = 6;
    // Detail 0 the fine mesh, 1 the coarse one.
    static constexpr int kDetails = 2;

    // For the explorers and the four enemy kinds (other kinds: the male explorer's).
    static platform::ModelMeshRef piece(CharacterKind kind, Piece piece, int detail);
    // The torch's handle and wrapped head, below its flame.
    static platform::ModelMeshRef torch(int detail);
    // A soft dark disc for the floor under a character or a pick-up.
    static platform::ModelMeshRef shadow(float radius);
    // Segments round the fine and the coarse meshes.
    static int segments(int detail) { return detail == 0 ? 10 : 5; }
};
