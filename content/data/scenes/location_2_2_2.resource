<?xml version="1.0" encoding="utf-8"?>
<!-- The Fountain: the background and the morphing object "morph_2" (three shapes). -->
<resources>
	<resource name="location_2_2_2" type="scene_resource">
		<geometry name="background" model="locations.bg_location_2_2_2" local="1 0 0 0 1 0 0 0 1 0 0 100"/>
		<morphing_object name="morph_2" scriptable="true" tooltip="true" click_enable="true" local="1 0 0 0 1 0 0 0 1 760 230 20">
			<geometry name="shape_1" model="locations.morph_disc" collision="locations.hit_morph" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<geometry name="shape_2" model="locations.morph_tall" collision="locations.hit_morph" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
			<geometry name="shape_3" model="locations.morph_wide" collision="locations.hit_morph" local="1 0 0 0 1 0 0 0 1 0 0 -2"/>
		</morphing_object>
	</resource>
</resources>
