// Water surfaces ("water2d"): the animated bump texture of stage 1, one frame of its grid chosen by g_BumpMatrix,
// shifts the surface texture of stage 0 by up to g_BumpScale; times the vertex colour and the object colour.
parameter float4 g_cColor = 1 1 1 1
parameter float g_BumpScale = 0.02

technique RenderNoLight
    pass p0 vs=water ps=water
