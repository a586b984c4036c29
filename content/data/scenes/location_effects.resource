<?xml version="1.0" encoding="utf-8"?>
<!-- Effects over the locations: the sparkle over an area to look at ("effect": a flash that fades), and the
     slow-down's dimming of the screen ("play_effect", as long as the slow-down). -->
<resources>
	<resource name="active_area_star" type="scene_resource">
		<geometry name="star" model="cursors.g_light" motion="anim.std" color="0 1 1 1" local="2 0 0 0 2 0 0 0 1 0 0 -2">
			<add_motion name="effect" first="10" last="0" length="0.6"/>
		</geometry>
	</resource>
	<resource name="slowdown_effect" type="scene_resource">
		<geometry name="dim" model="ui.dim" motion="anim.std" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 0 0 -10">
			<add_motion name="play_effect" first="10" last="0" length="3.3"/>
		</geometry>
	</resource>
</resources>
