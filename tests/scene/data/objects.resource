<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="menu_scene" type="scene_resource">
		<camera name="menu_camera" fov="0.8" znear="1" zfar="3000" local="1 0 0 0 1 0 0 0 1 0 0 -500"/>
		<object name="panel" local="1 0 0 0 1 0 0 0 1 512 384 0" color="1 1 1 1" sort="2">
			<object name="item1" local="1 0 0 0 1 0 0 0 1 0 -40 0" kind="entry"/>
			<object name="item2" local="1 0 0 0 1 0 0 0 1 0 0 0" kind="entry"/>
			<object name="item3" local="1 0 0 0 1 0 0 0 1 0 40 0" kind="entry" visible="0"/>
			<object name="effects" shader_req="must_be"/>
			<object name="plain" shader_req="must_not_be"/>
		</object>
	</resource>
</resources>
