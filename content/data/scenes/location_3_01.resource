<?xml version="1.0" encoding="utf-8"?>
<!-- The Study (its doors are in the Hall and the Workshop): the desk with the clown board, the cabinet and its
     close-up, the torn journal page "fragment_2", the note whose text "note_text" shows the cabinet's code once
     the board is won, and the signed exits to the Workshop and the Hall at the lower corners. -->
<resources>
	<resource name="location_3_01" type="scene_resource">
		<geometry name="background" model="locations.bg_location_3_01" local="1 0 0 0 1 0 0 0 1 0 0 100" ignore="true"/>
		<geometry name="desk" model="locations.desk" local="1 0 0 0 1 0 0 0 1 290 290 40" scriptable="true" tooltip="true"/>
		<geometry name="cabinet" model="locations.cabinet" local="1 0 0 0 1 0 0 0 1 780 330 40" scriptable="true" tooltip="true"/>
		<geometry name="note" model="locations.note" local="1 0 0 0 1 0 0 0 1 290 200 35" scriptable="true" tooltip="true"/>
		<text name="note_text" model="locations.note" font_id="1" color="1 0.3 0.2 0.12" alignment="cc" ignore="true" local="1 0 0 0 1 0 0 0 1 290 200 30"/>
		<diary_fragment name="fragment_2" model="locations.fragment" collision="locations.hit_fragment" scriptable="true" tooltip="true" click_enable="true" local="1 0 0 0 1 0 0 0 1 620 140 38"/>
		<geometry name="exit_workshop" model="locations.exit_right" collision="locations.hit_exit" local="1 0 0 0 1 0 0 0 1 934 220 60" scriptable="true" tooltip="true"/>
		<geometry name="exit_hall" model="locations.exit_left" collision="locations.hit_exit" local="1 0 0 0 1 0 0 0 1 90 220 60" scriptable="true" tooltip="true"/>
	</resource>
</resources>
