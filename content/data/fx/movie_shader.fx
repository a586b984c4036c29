// Movie frames: the texture holds Y, U and V in red, green and blue; BT.601 turns them into RGB, times the vertex
// colour and the object colour g_cColor. The texture's alpha (the alpha movie) is kept.
parameter float4 g_cColor = 1 1 1 1

technique Movie
    pass p0 vs=object ps=yuv_to_rgb
