// Blends two pictures: stage 0 times g_BlendFactor1 plus stage 1 times g_BlendFactor2.
parameter float g_BlendFactor1 = 0.5
parameter float g_BlendFactor2 = 0.5

technique Blend
    pass p0 vs=screen ps=blend2
