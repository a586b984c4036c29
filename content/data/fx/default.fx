// The default effect of meshes and sprites: the texture of stage 0 times the vertex colour and the object colour
// g_cColor; the textures of stages 1 to 3 multiply the alpha. One technique per number of lights: the engine picks
// RenderLight1 to RenderLight4 by the lights that are on, RenderNoLight without any.
parameter float4 g_cColor = 1 1 1 1
parameter float4 g_vAmbient = 0.1 0.1 0.1 0

technique RenderNoLight
    pass p0 vs=object ps=layers_color
technique RenderLight1
    pass p0 vs=object_lit1 ps=layers_color
technique RenderLight2
    pass p0 vs=object_lit2 ps=layers_color
technique RenderLight3
    pass p0 vs=object_lit3 ps=layers_color
technique RenderLight4
    pass p0 vs=object_lit4 ps=layers_color
