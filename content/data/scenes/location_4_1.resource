<?xml version="1.0" encoding="utf-8"?>
<!-- The Clock Tower: the clock face (opened by the clock key), the tower door the crank works, its frame, the
     pendulum, the niche, the telescope, the bell, the sign back to the menu and the signed exit to the Garden. -->
<resources>
	<resource name="location_4_1" type="scene_resource">
		<geometry name="background" model="locations.bg_location_4_1" local="1 0 0 0 1 0 0 0 1 0 0 100" ignore="true"/>
		<geometry name="clock_face" model="locations.clock" local="1 0 0 0 1 0 0 0 1 512 600 40" scriptable="true" tooltip="true">
			<!-- Drawn over the clock once it is set: the same clock at a quarter to four. -->
			<geometry name="clock_set" model="locations.clock_set" scriptable="true" ignore="true" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="door_frame" model="locations.cabinet" color="1 0.4 0.4 0.4" local="1 0 0 0 1 0 0 0 1 512 300 45" scriptable="true" tooltip="true"/>
		<geometry name="door" model="locations.door" local="1 0 0 0 1 0 0 0 1 512 300 40" scriptable="true" tooltip="true"/>
		<!-- The pendulum swings; the motion blur, drawn after the rest (sort 100) and swinging with it, smears the
		     picture along the swing (only where the device runs shader effects: without them it is not made). It is
		     hidden: on the software device its full-screen passes cost many frames' time (bench/gameframe shows it). -->
		<geometry name="pendulum" model="locations.pendulum" motion="anim.swing" local="1 0 0 0 1 0 0 0 1 690 380 40" scriptable="true" tooltip="true">
			<add_motion name="start" first="0" last="40" length="1.6" loop="true"/>
		</geometry>
		<motionblur name="pendulum_blur" shader_req="must_be" motion="anim.swing" sort="100" ignore="true" visible="false" local="1 0 0 0 1 0 0 0 1 690 380 40">
			<add_motion name="start" first="0" last="40" length="1.6" loop="true"/>
		</motionblur>
		<!-- Its twin where the device runs no shader effects: a faint ghost of the pendulum swinging with it. -->
		<geometry name="pendulum_blur" shader_req="must_not_be" model="locations.pendulum" motion="anim.swing" color="0.3 1 1 1" ignore="true" local="1 0 0 0 1 0 0 0 1 690 380 41">
			<add_motion name="start" first="0" last="40" length="1.6" loop="true"/>
		</geometry>
		<geometry name="niche" model="locations.niche" local="1 0 0 0 1 0 0 0 1 270 320 40" scriptable="true" tooltip="true"/>
		<geometry name="telescope" model="locations.telescope" local="1 0 0 0 1 0 0 0 1 830 470 40" scriptable="true" tooltip="true"/>
		<!-- What the telescope sees: a patch of sky with a star, drawn through its own camera into a render target the
		     size of the picture beside the eyepiece, which its quad then shows. -->
		<camera_screen name="telescope_view" model="locations.telescope_screen" ignore="true" local="1 0 0 0 1 0 0 0 1 830 640 39">
			<camera_ex name="camera" local="1 0 0 0 1 0 0 0 1 0 0 -75"/>
			<geometry name="sky" model="locations.chart" color="1 0.25 0.3 0.55" local="2 0 0 0 2 0 0 0 1 0 0 10"/>
			<geometry name="star" model="panel.star" local="0.25 0 0 0 0.25 0 0 0 1 10 8 0"/>
		</camera_screen>
		<geometry name="bell" model="locations.bell" local="1 0 0 0 1 0 0 0 1 250 600 40" scriptable="true" tooltip="true"/>
		<!-- A warm light over the bell, drawn after the depth is cleared; the clock's ticks follow its "tick" clip. -->
		<scene_light name="bell_light" ignore="true" diffuse="1 0.85 0.6" local="1 0 0 0 1 0 0 0 1 250 600 -200"/>
		<clear_z name="bell_depth" ignore="true" sort="1"/>
		<sound_control name="clock_ticks" ignore="true" motion="anim.std" sound1="0, clock_tick" sound2="0.5, clock_tick" local="1 0 0 0 1 0 0 0 1 512 600 40">
			<add_motion name="start" first="80" last="90" length="1" loop="true"/>
		</sound_control>
		<geometry name="menu_sign" model="locations.sign" local="1 0 0 0 1 0 0 0 1 860 200 40" scriptable="true" tooltip="true"/>
		<geometry name="exit_garden" model="locations.exit_left" collision="locations.hit_exit" local="1 0 0 0 1 0 0 0 1 90 220 60" scriptable="true" tooltip="true"/>
	</resource>
</resources>
