// Motion blur: eight taps of stage 0 back along the object's velocity g_velocity (x, y in texture units, y up).
parameter float4 g_velocity = 0 0 0 1

technique MotionBlur
    pass p0 vs=screen ps=motionblur
