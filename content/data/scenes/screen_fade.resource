<?xml version="1.0" encoding="utf-8"?>
<!-- The snapshot objects of the location transitions: the render target "rt" draws its "target" (where the old
     screen is put) into the snapshot once and shows it over the new screen; "rt_effect" (0.8 s, not looping) fades
     the snapshot out, so the old screen cross-fades into the new one. "rt_trans_tower" is the same effect under a
     name with "rt_trans", which brings the "trance_location" sound when it returns to a kept location. -->
<resources>
	<resource name="rt_screen_fade" type="scene_resource">
		<render_target name="rt" force="0" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<add_motion name="rt_effect" first="10" last="0" length="0.8" loop="0"/>
			<object name="target"/>
		</render_target>
	</resource>
	<resource name="rt_trans_tower" type="scene_resource">
		<render_target name="rt" force="0" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<add_motion name="rt_effect" first="10" last="0" length="0.8" loop="0"/>
			<object name="target"/>
		</render_target>
	</resource>
</resources>
