// Text meshes: the vertex format and the counted font reference.
#include "graphics/text/cTextMesh.h"

#include "graphics/text/cResourceFont.h"

cTextMesh::cTextMesh() : vertices(kVertexFormat, nullptr, 0) {
}

cTextMesh::~cTextMesh() = default;

void cTextMesh::SetFont(cResourceFont* font) {
    // The handle adds the new reference before it releases the old one, so re-setting a font never unloads it.
    font_.Set(font);
}
