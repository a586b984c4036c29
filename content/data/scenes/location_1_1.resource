<?xml version="1.0" encoding="utf-8"?>
<!-- The Entrance Hall: the background and the rug (kept out of the scenario by "ignore"), the morphing object
     "morph_1" (three shapes, standing on the background) and the objects of the room. The portrait of aunt Ada only answers
     an item held over it with a wrong-item remark. The scriptable ones with a
     tooltip show and take clicks from the start; "rug_open" (the way down, under the rug) shows once the trapdoor is opened; the exits
     to the study and the garden are the two doors of the background (left and right). The dust "dust" (particles) drifts by the lamp. Nothing that takes clicks stands in the lowest 150 units:
     the panel takes the mouse there (its zone reaches well above the strip it draws), so the rug and the trapdoor on it
     lie wholly above that line, on the floor below the wall. -->
<resources>
	<resource name="location_1_1" type="scene_resource">
		<geometry name="background" model="locations.bg_location_1_1" local="1 0 0 0 1 0 0 0 1 0 0 100" ignore="true">
			<morphing_object name="morph_1" scriptable="true" tooltip="true" click_enable="true" local="1 0 0 0 1 0 0 0 1 300 470 -80">
				<geometry name="shape_1" model="locations.morph_disc" collision="locations.hit_morph" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
				<geometry name="shape_2" model="locations.morph_tall" collision="locations.hit_morph" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
				<geometry name="shape_3" model="locations.morph_wide" collision="locations.hit_morph" local="1 0 0 0 1 0 0 0 1 0 0 -2"/>
			</morphing_object>
		</geometry>
		<geometry name="rug" model="locations.rug" local="1 0 0 0 1 0 0 0 1 512 200 50" ignore="true"/>
		<geometry name="rug_open" model="locations.rug" local="1 0 0 0 1 0 0 0 1 512 200 45" color="1 0.3 0.3 0.3" visible="0" scriptable="true"/>
		<geometry name="trapdoor" model="locations.trapdoor" local="1 0 0 0 1 0 0 0 1 512 200 40" scriptable="true" tooltip="true"/>
		<geometry name="chest" model="locations.chest" local="1 0 0 0 1 0 0 0 1 860 250 30" scriptable="true" tooltip="true"/>
		<geometry name="lamp" model="locations.lamp" local="1 0 0 0 1 0 0 0 1 80 330 30" scriptable="true" tooltip="true"/>
		<geometry name="portrait" model="locations.portrait" local="1 0 0 0 1 0 0 0 1 794 536 30" scriptable="true" tooltip="true"/>
		<geometry name="clock" model="locations.clock" local="1 0 0 0 1 0 0 0 1 512 560 30" scriptable="true" tooltip="true">
			<!-- Drawn over the clock once the tower clock is set: the same clock at a quarter to four. -->
			<geometry name="clock_set" model="locations.clock_set" scriptable="true" ignore="true" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<!-- The exits are the two doors drawn in the background: the exits' square shape stretched over each door
		     (220 by 380); the portrait and the chest, nearer, keep their own clicks where they stand on them. -->
		<geometry name="exit_study" collision="locations.hit_exit" local="1.8333 0 0 0 3.1667 0 0 0 1 230 438 60" scriptable="true" tooltip="true"/>
		<geometry name="exit_garden" collision="locations.hit_exit" local="1.8333 0 0 0 3.1667 0 0 0 1 794 438 60" scriptable="true" tooltip="true"/>
		<!-- Dust drifting in the light of the lamp; the scenario starts its looping "play" when the Hall shows. -->
		<psystem name="dust" particles="dust" scriptable="true" ignore="true" local="1 0 0 0 1 0 0 0 1 140 420 25"/>
	</resource>
</resources>
