<?xml version="1.0" encoding="utf-8"?>
<!-- The Fountain: the background and its two birds, who share one perch as the character set "birds": one of
     them shows at a time, the second three times as likely to be drawn for the perch as the first. -->
<resources>
	<resource name="location_2_2_2" type="scene_resource">
		<geometry name="background" model="locations.bg_location_2_2_2" local="1 0 0 0 1 0 0 0 1 0 0 100" just_close="true" ignore="true"/>
		<character name="bird_a" model="locations.bird" local="1 0 0 0 1 0 0 0 1 620 520 40" set="birds" prob="1"/>
		<character name="bird_b" model="locations.bird" local="-1 0 0 0 1 0 0 0 1 620 520 40" set="birds" prob="3"/>
	</resource>
</resources>
