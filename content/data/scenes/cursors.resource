<?xml version="1.0" encoding="utf-8"?>
<!-- The software cursors in scene-object mode: one object per cursor picture ("cursors.g_<name>"), all hidden until
     the cursor service shows the current one at the mouse. "hot" is the sparkling flip-book. -->
<resources>
	<resource name="cursors" type="scene_resource">
		<geometry name="arrow" model="cursors.g_arrow" alpha_blend="true" visible="false"/>
		<geometry name="hand" model="cursors.g_hand" alpha_blend="true" visible="false"/>
		<geometry name="lens" model="cursors.g_lens" alpha_blend="true" visible="false"/>
		<geometry name="light" model="cursors.g_light" alpha_blend="true" visible="false"/>
		<geometry name="down" model="cursors.g_down" alpha_blend="true" visible="false"/>
		<geometry name="up" model="cursors.g_up" alpha_blend="true" visible="false"/>
		<geometry name="ul" model="cursors.g_ul" alpha_blend="true" visible="false"/>
		<geometry name="ur" model="cursors.g_ur" alpha_blend="true" visible="false"/>
		<geometry name="hot" model="cursors.g_hot" alpha_blend="true" visible="false">
			<animation name="cursor_animation"/>
		</geometry>
	</resource>
</resources>
