// Down-filter to a quarter of the size: four bilinear taps of stage 0 at g_TextureOffsets, a 4x4 box in all.
technique Downsample
    pass p0 vs=screen ps=downsample4
