<?xml version="1.0" encoding="utf-8"?>
<!-- The Clock Face: the background, the close-up frame with its close button (half as large again, so that the face
     lies inside it) and the clock "clock" whose hands
     "chas/chas" (hour) and "minuta/minuta" (minute) turn clockwise with their one-turn "move"; their parents turn them
     so that the angles the clock takes as solved show a quarter to four, the time the journal gives;
     the unseen "close" (low on the left, above the panel's strip, which slides in over the bottom of the screen) leads
     back to the tower. -->
<resources>
	<resource name="location_4_2" type="scene_resource">
		<geometry name="background" model="locations.bg_location_4_2" local="1 0 0 0 1 0 0 0 1 0 0 100" ignore="true"/>
		<subscene name="frame" scene="closeup_frame" ignore="true" local="1.52 0 0 0 1.52 0 0 0 1 512 384 90"/>
		<clockscene_hardcode name="clock" scriptable="true" tooltip="true" click_enable="true" model="locations.clock_face" collision="locations.hit_clock_face" local="1 0 0 0 1 0 0 0 1 512 384 50">
			<object name="chas" local="-0.0105 0.9999 0 -0.9999 -0.0105 0 0 0 1 0 0 -2">
				<geometry name="chas" model="locations.clock_hour" collision="locations.hit_clock_hour" motion="locations.turns" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="move" first="0" last="60" length="1.0"/>
				</geometry>
			</object>
			<object name="minuta" local="-0.9703 0.2419 0 -0.2419 -0.9703 0 0 0 1 0 0 -4">
				<geometry name="minuta" model="locations.clock_minute" collision="locations.hit_clock_hand" motion="locations.turns" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="move" first="0" last="60" length="1.0"/>
				</geometry>
			</object>
		</clockscene_hardcode>
		<geometry name="close" collision="locations.hit_exit" local="1 0 0 0 1 0 0 0 1 90 220 60" scriptable="true" tooltip="true"/>
	</resource>
</resources>
