// Particles and emitters: the texture of stage 0 times the vertex colour and the object colour g_cColor, unlit.
parameter float4 g_cColor = 1 1 1 1

technique RenderNoLight
    pass p0 vs=object ps=texture_color
