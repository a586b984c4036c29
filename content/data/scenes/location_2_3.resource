<?xml version="1.0" encoding="utf-8"?>
<!-- The Garden: the gate to the Tower (hidden once its minigame is won; the unseen "exit_tower" behind it), the shed
     and the fountain with their close-ups, the leaves that stir under the mouse (drawn as one batch by "leaf_litter"), and signed exits back to the Hall and
     on to the Workshop at the lower corners. -->
<resources>
	<resource name="location_2_3" type="scene_resource">
		<geometry name="background" model="locations.bg_location_2_3" local="1 0 0 0 1 0 0 0 1 0 0 100" ignore="true"/>
		<geometry name="exit_tower" collision="locations.hit_exit" local="1 0 0 0 1 0 0 0 1 512 340 60" scriptable="true" tooltip="true"/>
		<geometry name="gate" model="locations.gate" local="1 0 0 0 1 0 0 0 1 512 420 40" scriptable="true" tooltip="true"/>
		<geometry name="shed" model="locations.shed" local="1 0 0 0 1 0 0 0 1 180 330 40" scriptable="true" tooltip="true"/>
		<geometry name="fountain" model="locations.fountain" local="1 0 0 0 1 0 0 0 1 740 260 40" scriptable="true" tooltip="true"/>
		<!-- The leaves are drawn as one batch of the objects' atlas: the heap that stirs and two leaves blown beside it. -->
		<target_object name="leaf_litter" texture="obj_locations" ignore="true" local="1 0 0 0 1 0 0 0 1 0 0 30">
			<geometry name="leaves" model="locations.leaves" motion="locations.turns" local="1 0 0 0 1 0 0 0 1 420 120 0" scriptable="true" tooltip="true">
				<add_motion name="rustle" first="0" last="2" length="0.3"/>
			</geometry>
			<geometry name="leaf_1" model="locations.leaves" ignore="true" local="0.35 0.2 0 -0.2 0.35 0 0 0 1 300 90 1"/>
			<geometry name="leaf_2" model="locations.leaves" ignore="true" local="0.3 -0.15 0 0.15 0.3 0 0 0 1 560 70 1"/>
		</target_object>
		<geometry name="exit_hall" model="locations.exit_left" collision="locations.hit_exit" local="1 0 0 0 1 0 0 0 1 90 220 60" scriptable="true" tooltip="true"/>
		<geometry name="exit_workshop" model="locations.exit_right" collision="locations.hit_exit" local="1 0 0 0 1 0 0 0 1 934 220 60" scriptable="true" tooltip="true"/>
	</resource>
</resources>
