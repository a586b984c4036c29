<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="test_scene" type="scene_resource">
		<add_motion name="intro" first="0" last="10" length="2.5" loop="1"/>
		<animation name="glow" speed="0.5"/>
		<object name="door" local="1 0 0 0 1 0 0 0 1 10 20 30" color="0.5 1 0.25 0" model="Door_Mesh" motion="Door_Open" enable="0" visible="false" shader_req="must_be" sort="5">
			<animation name="swing"/>
			<add_motion name="open" first="1" last="5" length="0.5"/>
			<object name="knob" local="1 0 0 0 1 0 0 0 1 10 20 30" shader_req="must_not_be" tooltip=""/>
		</object>
		<button name="ok" click_snd="click" color="0.5" visible="1" enable="true" shader_req="MUST_BE"/>
	</resource>
	<resource name="empty_scene" type="scene_resource"/>
</resources>
