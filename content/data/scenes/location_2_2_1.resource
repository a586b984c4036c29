<?xml version="1.0" encoding="utf-8"?>
<!-- The Shed: the background and the lantern's light "lantern_light", which follows the mouse. -->
<resources>
	<resource name="location_2_2_1" type="scene_resource">
		<geometry name="background" model="locations.bg_location_2_2_1" local="1 0 0 0 1 0 0 0 1 0 0 100" ignore="true"/>
		<flashlight_hardcode name="lantern_light" model="locations.lantern_light" local="1 0 0 0 1 0 0 0 1 512 384 10"/>
	</resource>
</resources>
