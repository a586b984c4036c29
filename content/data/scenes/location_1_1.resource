<?xml version="1.0" encoding="utf-8"?>
<!-- The Entrance Hall as static art: the background and the objects of the room, no scenario. -->
<resources>
	<resource name="location_1_1" type="scene_resource">
		<geometry name="background" model="locations.bg_location_1_1" local="1 0 0 0 1 0 0 0 1 0 0 100"/>
		<geometry name="rug" model="locations.rug" local="1 0 0 0 1 0 0 0 1 512 150 50"/>
		<geometry name="trapdoor" model="locations.trapdoor" local="1 0 0 0 1 0 0 0 1 512 170 40"/>
		<geometry name="chest" model="locations.chest" local="1 0 0 0 1 0 0 0 1 860 120 30"/>
		<geometry name="lamp" model="locations.lamp" local="1 0 0 0 1 0 0 0 1 80 330 30"/>
		<geometry name="clock" model="locations.clock" local="1 0 0 0 1 0 0 0 1 512 560 30"/>
	</resource>
</resources>
