<?xml version="1.0" encoding="utf-8"?>
<!-- Clock Tower as static art: the background alone. -->
<resources>
	<resource name="location_4_1" type="scene_resource">
		<geometry name="background" model="locations.bg_location_4_1" local="1 0 0 0 1 0 0 0 1 0 0 100" ignore="true"/>
	</resource>
</resources>
