<?xml version="1.0" encoding="utf-8"?>
<!-- The Entrance Hall: the background, the objects of the room and the morphing object "morph_1" (three
     shapes; it stands on the background, so every object of the room has a mesh of its own). -->
<resources>
	<resource name="location_1_1" type="scene_resource">
		<geometry name="background" model="locations.bg_location_1_1" local="1 0 0 0 1 0 0 0 1 0 0 100">
			<morphing_object name="morph_1" scriptable="true" tooltip="true" click_enable="true" local="1 0 0 0 1 0 0 0 1 300 470 -80">
				<geometry name="shape_1" model="locations.morph_disc" collision="locations.hit_morph" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
				<geometry name="shape_2" model="locations.morph_tall" collision="locations.hit_morph" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
				<geometry name="shape_3" model="locations.morph_wide" collision="locations.hit_morph" local="1 0 0 0 1 0 0 0 1 0 0 -2"/>
			</morphing_object>
		</geometry>
		<geometry name="rug" model="locations.rug" local="1 0 0 0 1 0 0 0 1 512 150 50"/>
		<geometry name="trapdoor" model="locations.trapdoor" local="1 0 0 0 1 0 0 0 1 512 170 40"/>
		<geometry name="chest" model="locations.chest" local="1 0 0 0 1 0 0 0 1 860 120 30"/>
		<geometry name="lamp" model="locations.lamp" local="1 0 0 0 1 0 0 0 1 80 330 30"/>
		<geometry name="clock" model="locations.clock" local="1 0 0 0 1 0 0 0 1 512 560 30"/>
	</resource>
</resources>
