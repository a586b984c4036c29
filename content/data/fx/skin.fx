// Skinned meshes drawn on the device: as "default", with the vertex positions and normals moved by the bone
// palette g_Bones (up to 64 matrices). The vertices need BLENDINDICES (UBYTE4) and BLENDWEIGHT (three weights, the
// fourth is what they leave of one); vertices without them are drawn unskinned.
parameter float4 g_cColor = 1 1 1 1
parameter float4 g_vAmbient = 0.1 0.1 0.1 0

technique RenderNoLight
    pass p0 vs=skin ps=layers_color
technique RenderLight1
    pass p0 vs=skin_lit1 ps=layers_color
technique RenderLight2
    pass p0 vs=skin_lit2 ps=layers_color
technique RenderLight3
    pass p0 vs=skin_lit3 ps=layers_color
technique RenderLight4
    pass p0 vs=skin_lit4 ps=layers_color
