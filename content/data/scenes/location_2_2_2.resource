<?xml version="1.0" encoding="utf-8"?>
<!-- The Fountain: the background, the close-up frame with its close button in the screen's middle and all the
     fountain inside it (the pool and its spray, the perch, the morphing object "morph_2" (three shapes)); its two birds share one
     perch as the character set "birds": one of them shows at a time, the second three times as likely to be drawn
     for the perch as the first. The group "birds" holds both for the script; the water moves through its sixteen bump
     frames every 2 s; the spray and the unseen "close" (back to the Garden, at the right, above the strip) are clickable.
     The background does not close the close-up on any click: the birds and the morphing object take theirs. -->
<resources>
	<resource name="location_2_2_2" type="scene_resource">
		<geometry name="background" model="locations.bg_location_2_2_2" local="1 0 0 0 1 0 0 0 1 0 0 100" ignore="true"/>
		<subscene name="frame" scene="closeup_frame" ignore="true" local="1 0 0 0 1 0 0 0 1 512 420 90"/>
		<morphing_object name="morph_2" scriptable="true" tooltip="true" click_enable="true" local="1 0 0 0 1 0 0 0 1 670 340 20">
			<geometry name="shape_1" model="locations.morph_disc" collision="locations.hit_morph" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<geometry name="shape_2" model="locations.morph_tall" collision="locations.hit_morph" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
			<geometry name="shape_3" model="locations.morph_wide" collision="locations.hit_morph" local="1 0 0 0 1 0 0 0 1 0 0 -2"/>
		</morphing_object>
		<!-- The group stands on the perch: what the game places at an object's origin (the hint's star) lands on
		     the birds. The birds themselves are placed in the close-up's own frame: their character set takes
		     them from the group as its children, and the set stands at the close-up's origin. -->
		<object name="birds" scriptable="true" tooltip="true" local="1 0 0 0 1 0 0 0 1 620 520 40">
			<character name="bird_a" model="locations.bird" local="1 0 0 0 1 0 0 0 1 620 520 40" set="birds" prob="1"/>
			<character name="bird_b" model="locations.bird" local="-1 0 0 0 1 0 0 0 1 620 520 40" set="birds" prob="3"/>
		</object>
		<water2d name="water" ignore="true" model="locations.water" shader="water" frames="16" frames_per_line="4" speed="2" local="1 0 0 0 1 0 0 0 1 460 365 50"/>
		<geometry name="spray" model="locations.spray" local="1 0 0 0 1 0 0 0 1 460 468 30" scriptable="true" tooltip="true"/>
		<!-- The sparkle over the spray. -->
		<emitter name="sparkle" ignore="true" emitter="sparkle" local="1 0 0 0 1 0 0 0 1 460 508 25">
			<animation name="sparkle"/>
		</emitter>
		<geometry name="close" collision="locations.hit_exit" local="1 0 0 0 1 0 0 0 1 960 220 60" scriptable="true" tooltip="true"/>
	</resource>
</resources>
