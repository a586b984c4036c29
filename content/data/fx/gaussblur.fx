// One direction of the separable Gaussian blur: five taps of stage 0 at g_SampleOffsets weighted by
// g_SampleWeights; g_VerticesOffset moves the quad by half a pixel of the target.
technique Blur
    pass p0 vs=screen_offset ps=blur5
