/*
 * Attaches shape renderers to objects and counts what an object tree draws. The overload by name
 * looks its material up in Palette and passes it to the overload that does the work.
 */
#include "scenes/Meshes.h"

#include <vector>

#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "scenes/Palette.h"

// add casts a Form straight to a platform::Shape, so both enums must keep the same order; an entry
// inserted before these in just one of them stops the build here.
static_assert(static_cast<int>(Form::Cone) == static_cast<int>(platform::Shape::Cone));
static_assert(static_cast<int>(Form::Octahedron) == static_cast<int>(platform::Shape::Octahedron));

void Meshes::add(platform::Object& object, Form form, platform::Vec3 size, std::string_view material,
                 platform::Vec3 offset) {
    add(object, form, size, Palette::get(material), offset);
}

void Meshes::add(platform::Object& object, Form form, platform::Vec3 size, platform::MaterialRef material,
                 platform::Vec3 offset) {
    auto& r = object.addComponent<platform::MeshRenderer>(static_cast<platform::Shape>(form), size,
                                                          std::move(material));
    r.offset = offset;
}

size_t Meshes::countIn(const platform::Object& object) {
    std::vector<platform::MeshRenderer*> found;
    object.getComponentsInChildren(found);
    std::vector<platform::ModelRenderer*> models;
    object.getComponentsInChildren(models);
    return found.size() + models.size();
}
