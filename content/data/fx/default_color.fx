// Batched meshes of a target object: the texture of stage 0 times the vertex colour, which already holds each
// mesh's colour. The object colour is not used.
technique Render
    pass p0 vs=vertex_color ps=texture_color
