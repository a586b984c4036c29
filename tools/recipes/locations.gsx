<?xml version="1.0" encoding="utf-8"?>
<!-- The static first location and its cellar: full-screen backgrounds (lower left corner at the origin) and the
     objects of each room from its atlas. -->
<gscene>
	<quad name="bg_location_1_1" texture="bg_location_1_1" size="1024 768" anchor="bottomleft" address="clamp"/>
	<quad name="trapdoor" atlas="obj_location_1_1" cell="trapdoor"/>
	<quad name="chest" atlas="obj_location_1_1" cell="chest"/>
	<quad name="lamp" atlas="obj_location_1_1" cell="lamp"/>
	<quad name="clock" atlas="obj_location_1_1" cell="clock"/>
	<quad name="rug" atlas="obj_location_1_1" cell="rug"/>
	<quad name="bg_l1_1_ispy_cellar" texture="bg_l1_1_ispy_cellar" size="1024 768" anchor="bottomleft" address="clamp"/>
	<quad name="key" atlas="obj_l1_1_ispy_cellar" cell="key"/>
	<quad name="compass" atlas="obj_l1_1_ispy_cellar" cell="compass"/>
	<quad name="candle_stub" atlas="obj_l1_1_ispy_cellar" cell="candle"/>
	<quad name="bottle" atlas="obj_l1_1_ispy_cellar" cell="bottle"/>
	<quad name="book" atlas="obj_l1_1_ispy_cellar" cell="book"/>
	<quad name="lamp_glass" atlas="obj_l1_1_ispy_cellar" cell="lamp_glass"/>
	<quad name="boy" atlas="obj_l1_1_ispy_cellar" cell="boy"/>
	<quad name="cellar_box" atlas="obj_l1_1_ispy_cellar" cell="cellar_box"/>
	<quad name="bg_location_2_3" texture="bg_location_2_3" size="1024 768" anchor="bottomleft" address="clamp"/>
	<quad name="bg_location_2_2_1" texture="bg_location_2_2_1" size="1024 768" anchor="bottomleft" address="clamp"/>
	<quad name="bg_location_2_2_2" texture="bg_location_2_2_2" size="1024 768" anchor="bottomleft" address="clamp"/>
	<quad name="bg_location_3_2" texture="bg_location_3_2" size="1024 768" anchor="bottomleft" address="clamp"/>
	<quad name="bg_location_4_1" texture="bg_location_4_1" size="1024 768" anchor="bottomleft" address="clamp"/>
	<quad name="bg_location_4_2" texture="bg_location_4_2" size="1024 768" anchor="bottomleft" address="clamp"/>
	<!-- The puzzle objects, drawn as plain coloured shapes: the desk's key lock (keys point up at angle 0, each
	     picture is a dial whose bar points up), the cabinet's dial lock, the clock face and its hands (anchored at
	     their pivot), the diary fragments, the shed's lantern light, the morphing objects' three shapes, and the
	     doll house with its rooms' looks and locks. -->
	<quad name="bg_closeup_1_1_desk" size="1024 768" anchor="bottomleft" colour="0.24 0.16 0.1 1"/>
	<quad name="keylock_plate" size="360 240" colour="0.45 0.33 0.2 1"/>
	<mesh name="key_red">
		<quad size="44 44" colour="0.8 0.15 0.1 1"/>
		<quad size="12 56" at="0 40" colour="0.8 0.15 0.1 1"/>
	</mesh>
	<mesh name="key_blue">
		<quad size="44 44" colour="0.15 0.3 0.85 1"/>
		<quad size="12 56" at="0 40" colour="0.15 0.3 0.85 1"/>
	</mesh>
	<collision name="hit_key" polygon="-30 -30 30 -30 30 70 -30 70"/>
	<mesh name="key_picture">
		<quad size="90 90" colour="0.9 0.85 0.7 1"/>
		<quad size="10 40" at="0 20" z="-1" colour="0.2 0.15 0.1 1"/>
	</mesh>
	<quad name="fragment" size="90 64" colour="0.95 0.92 0.8 1"/>
	<collision name="hit_fragment" polygon="-45 -32 45 -32 45 32 -45 32"/>
	<quad name="codelock_plate" size="300 340" colour="0.3 0.3 0.34 1"/>
	<mesh name="codelock_dial">
		<quad size="150 150" colour="0.6 0.6 0.65 1"/>
		<quad size="14 60" at="0 45" z="-1" colour="0.9 0.2 0.1 1"/>
	</mesh>
	<collision name="hit_dial" polygon="-75 -75 75 -75 75 75 -75 75"/>
	<quad name="codelock_digit" size="48 52" colour="0.08 0.08 0.08 1"/>
	<quad name="codelock_clear" size="70 34" colour="0.75 0.2 0.15 1"/>
	<collision name="hit_clear" polygon="-35 -17 35 -17 35 17 -35 17"/>
	<quad name="clock_face" size="400 400" colour="0.92 0.9 0.82 1"/>
	<collision name="hit_clock_face" polygon="-200 -200 200 -200 200 200 -200 200"/>
	<quad name="clock_hour" size="16 100" anchor="bottom" at="0 -8" colour="0.1 0.1 0.1 1"/>
	<quad name="clock_minute" size="10 160" anchor="bottom" at="0 -8" colour="0.25 0.2 0.6 1"/>
	<collision name="hit_clock_hand" polygon="-20 -20 20 -20 20 170 -20 170"/>
	<quad name="lantern_light" size="240 240" colour="1 0.95 0.6 0.35"/>
	<quad name="morph_disc" size="80 80" colour="0.85 0.55 0.1 1"/>
	<quad name="morph_tall" size="50 110" colour="0.3 0.7 0.3 1"/>
	<quad name="morph_wide" size="110 50" colour="0.55 0.3 0.75 1"/>
	<collision name="hit_morph" polygon="-55 -55 55 -55 55 55 -55 55"/>
	<quad name="bg_figurehouse" size="1024 768" anchor="bottomleft" colour="0.2 0.14 0.18 1"/>
	<quad name="room_chain" size="160 140" colour="0.4 0.4 0.42 1"/>
	<quad name="room_dark_good" size="160 140" colour="0.1 0.25 0.12 1"/>
	<quad name="room_dark_evil" size="160 140" colour="0.3 0.08 0.08 1"/>
	<quad name="room_good" size="160 140" colour="0.45 0.85 0.4 1"/>
	<quad name="room_evil" size="160 140" colour="0.85 0.25 0.2 1"/>
	<collision name="hit_room" polygon="-80 -70 80 -70 80 70 -80 70"/>
	<quad name="room_lock" size="40 40" colour="0.8 0.7 0.2 1"/>
	<quad name="room_scene" size="600 300" colour="0.1 0.1 0.15 0.85"/>
</gscene>
