<?xml version="1.0" encoding="utf-8"?>
<!-- The Workshop: the machine that opens the lock room, and signed exits to the Study and the Garden. -->
<resources>
	<resource name="location_6_1" type="scene_resource">
		<geometry name="background" model="locations.bg_location_6_1" local="1 0 0 0 1 0 0 0 1 0 0 100" ignore="true"/>
		<geometry name="machine" model="locations.machine" local="1 0 0 0 1 0 0 0 1 512 300 40" scriptable="true" tooltip="true"/>
		<geometry name="exit_study" model="locations.exit_left" collision="locations.hit_exit" local="1 0 0 0 1 0 0 0 1 90 220 60" scriptable="true" tooltip="true"/>
		<geometry name="exit_garden" model="locations.exit_right" collision="locations.hit_exit" local="1 0 0 0 1 0 0 0 1 934 220 60" scriptable="true" tooltip="true"/>
	</resource>
</resources>
