<?xml version="1.0" encoding="utf-8"?>
<!-- The Shed: the background, the close-up frame with its close button, the lantern's light "lantern_light", which follows the mouse; the police doll on the
     shelf, the two lamps (each with its light "light", which glows while the mouse is over the lamp) and the unseen
     "door" back out (low in the room, above the strip, which stays in while a taken item flies to it). -->
<resources>
	<resource name="location_2_2_1" type="scene_resource">
		<geometry name="background" model="locations.bg_location_2_2_1" local="1 0 0 0 1 0 0 0 1 0 0 100" ignore="true"/>
		<subscene name="frame" scene="closeup_frame" ignore="true" local="1 0 0 0 1 0 0 0 1 560 400 90"/>
		<geometry name="police_doll" model="locations.doll" local="1 0 0 0 1 0 0 0 1 700 420 40" scriptable="true" tooltip="true"/>
		<geometry name="lamp_1" model="locations.lamp" collision="locations.hit_lamp" local="1 0 0 0 1 0 0 0 1 200 500 40" scriptable="true" tooltip="true">
			<light name="light" emitter="lamp_glow" local="1 0 0 0 1 0 0 0 1 0 50 -1"/>
		</geometry>
		<geometry name="lamp_2" model="locations.lamp" collision="locations.hit_lamp" local="1 0 0 0 1 0 0 0 1 850 500 40" scriptable="true" tooltip="true">
			<light name="light" emitter="lamp_glow" local="1 0 0 0 1 0 0 0 1 0 50 -1"/>
		</geometry>
		<geometry name="door" collision="locations.hit_exit" local="1 0 0 0 1 0 0 0 1 512 220 60" scriptable="true" tooltip="true"/>
		<flashlight_hardcode name="lantern_light" model="locations.lantern_light" ignore="true" local="1 0 0 0 1 0 0 0 1 512 384 10"/>
	</resource>
</resources>
