<?xml version="1.0" encoding="utf-8"?>
<!-- The static first location and its cellar: full-screen backgrounds (lower left corner at the origin) and the
     objects of each room from its atlas. -->
<gscene>
	<quad name="bg_location_1_1" texture="bg_location_1_1" size="1024 768" anchor="bottomleft" address="clamp"/>
	<quad name="trapdoor" atlas="obj_location_1_1" cell="trapdoor"/>
	<quad name="chest" atlas="obj_location_1_1" cell="chest"/>
	<quad name="lamp" atlas="obj_location_1_1" cell="lamp"/>
	<quad name="clock" atlas="obj_location_1_1" cell="clock"/>
	<quad name="clock_set" atlas="obj_location_1_1" cell="clock_set"/>
	<quad name="rug" atlas="obj_location_1_1" cell="rug"/>
	<quad name="portrait" atlas="obj_location_1_1" cell="portrait"/>
	<quad name="bg_l1_1_ispy_cellar" texture="bg_l1_1_ispy_cellar" size="1024 768" anchor="bottomleft" address="clamp"/>
	<quad name="key" atlas="obj_l1_1_ispy_cellar" cell="key"/>
	<quad name="compass" atlas="obj_l1_1_ispy_cellar" cell="compass"/>
	<quad name="candle_stub" atlas="obj_l1_1_ispy_cellar" cell="candle"/>
	<quad name="bottle" atlas="obj_l1_1_ispy_cellar" cell="bottle"/>
	<quad name="book" atlas="obj_l1_1_ispy_cellar" cell="book"/>
	<quad name="lamp_glass" atlas="obj_l1_1_ispy_cellar" cell="lamp_glass"/>
	<quad name="boy" atlas="obj_l1_1_ispy_cellar" cell="boy"/>
	<quad name="cellar_box" atlas="obj_l1_1_ispy_cellar" cell="cellar_box"/>
	<!-- The cellar items' shadows: the marks they leave where they lay. -->
	<quad name="key_sh" atlas="obj_l1_1_ispy_cellar" cell="key_sh"/>
	<quad name="compass_sh" atlas="obj_l1_1_ispy_cellar" cell="compass_sh"/>
	<quad name="candle_stub_sh" atlas="obj_l1_1_ispy_cellar" cell="candle_sh"/>
	<quad name="bottle_sh" atlas="obj_l1_1_ispy_cellar" cell="bottle_sh"/>
	<quad name="book_sh" atlas="obj_l1_1_ispy_cellar" cell="book_sh"/>
	<quad name="lamp_glass_sh" atlas="obj_l1_1_ispy_cellar" cell="lamp_glass_sh"/>
	<quad name="boy_sh" atlas="obj_l1_1_ispy_cellar" cell="boy_sh"/>
	<quad name="bg_location_2_3" texture="bg_location_2_3" size="1024 768" anchor="bottomleft" address="clamp"/>
	<quad name="bg_location_2_2_1" texture="bg_location_2_2_1" size="1024 768" anchor="bottomleft" address="clamp"/>
	<!-- The fountain's birds: a morph whose wings rise and fall ("idle", looping) and which shrinks away ("fly_off"). -->
	<morph name="bird" atlas="obj_locations" cell="bird">
		<key size="80 60"/>
		<key size="80 44"/>
		<key size="8 6"/>
		<clip name="idle" first="0" last="1" length="0.6" loop="true"/>
		<clip name="fly_off" first="1" last="2" length="0.5"/>
	</morph>
	<!-- The fountain's water: the surface on stage 0, its bump frames on stage 1. -->
	<quad name="water" atlas="obj_locations" cell="water" bump="water_bump"/>
	<quad name="bg_location_2_2_2" texture="bg_location_2_2_2" size="1024 768" anchor="bottomleft" address="clamp"/>
	<quad name="bg_location_3_2" texture="bg_location_3_2" size="1024 768" anchor="bottomleft" address="clamp"/>
	<quad name="bg_location_4_1" texture="bg_location_4_1" size="1024 768" anchor="bottomleft" address="clamp"/>
	<quad name="bg_location_4_2" texture="bg_location_4_2" size="1024 768" anchor="bottomleft" address="clamp"/>
	<quad name="bg_location_3_01" texture="bg_location_3_01" size="1024 768" anchor="bottomleft" address="clamp"/>
	<quad name="bg_location_6_1" texture="bg_location_6_1" size="1024 768" anchor="bottomleft" address="clamp"/>
	<quad name="bg_ce_location_3_2" texture="bg_ce_location_3_2" size="1024 768" anchor="bottomleft" address="clamp"/>
	<quad name="gate" atlas="obj_locations" cell="gate"/>
	<quad name="leaves" atlas="obj_locations" cell="leaves"/>
	<quad name="shed" atlas="obj_locations" cell="shed"/>
	<quad name="fountain" atlas="obj_locations" cell="fountain"/>
	<quad name="door" atlas="obj_locations" cell="door"/>
	<quad name="desk" atlas="obj_locations" cell="desk"/>
	<quad name="cabinet" atlas="obj_locations" cell="cabinet"/>
	<quad name="note" atlas="obj_locations" cell="note"/>
	<quad name="machine" atlas="obj_locations" cell="machine"/>
	<quad name="pendulum" atlas="obj_locations" cell="pendulum"/>
	<quad name="niche" atlas="obj_locations" cell="niche"/>
	<quad name="telescope" atlas="obj_locations" cell="telescope"/>
	<quad name="bell" atlas="obj_locations" cell="bell"/>
	<quad name="sign" atlas="obj_locations" cell="sign"/>
	<quad name="crank" atlas="obj_locations" cell="crank"/>
	<quad name="doll" atlas="obj_locations" cell="doll"/>
	<quad name="slimeman" atlas="obj_locations" cell="slimeman"/>
	<quad name="spray" atlas="obj_locations" cell="spray"/>
	<quad name="chart" atlas="obj_locations" cell="chart"/>
	<quad name="exit_left" atlas="obj_locations" cell="exit_left"/>
	<quad name="exit_right" atlas="obj_locations" cell="exit_right"/>
	<!-- The telescope's view: the picture its screen camera draws into a render target covers the whole quad, so
	     the quad's texture coordinates span 0..1 (an atlas cell's would show a few texels of the target). -->
	<quad name="telescope_screen" texture="obj_locations" size="120 90" address="clamp"/>
	<collision name="hit_exit" polygon="-60 -60 60 -60 60 60 -60 60"/>
	<!-- The shed's lamps, where their lights take the mouse. -->
	<collision name="hit_lamp" polygon="-32 -80 32 -80 32 80 -32 80"/>
	<!-- The puzzle objects (art in puzzles.img): the desk's key lock (keys point up at angle 0, each picture is a
	     dial whose bar points up), the cabinet's dial lock, the clock face and its hands (anchored at their pivot),
	     the diary fragments, the shed's lantern light, the morphing objects' three shapes, and the doll house with
	     its rooms' looks and locks. -->
	<quad name="bg_closeup_1_1_desk" texture="bg_closeup_1_1_desk" size="1024 768" anchor="bottomleft" address="clamp"/>
	<quad name="keylock_plate" atlas="obj_puzzles" cell="keylock_plate"/>
	<quad name="key_red" atlas="obj_puzzles" cell="key_red"/>
	<quad name="key_blue" atlas="obj_puzzles" cell="key_blue"/>
	<collision name="hit_key" polygon="-30 -60 30 -60 30 60 -30 60"/>
	<!-- The shut drawer: the key lock's whole plate, keys and all. -->
	<collision name="hit_drawer" polygon="-180 -120 180 -120 180 120 -180 120"/>
	<quad name="key_picture" atlas="obj_puzzles" cell="key_picture"/>
	<quad name="fragment" atlas="obj_puzzles" cell="fragment"/>
	<collision name="hit_fragment" polygon="-45 -32 45 -32 45 32 -45 32"/>
	<quad name="codelock_plate" atlas="obj_puzzles" cell="codelock_plate"/>
	<quad name="codelock_dial" atlas="obj_puzzles" cell="codelock_dial"/>
	<collision name="hit_dial" polygon="-75 -75 75 -75 75 75 -75 75"/>
	<quad name="codelock_digit" atlas="obj_puzzles" cell="codelock_digit"/>
	<quad name="codelock_mark" size="30 30"/>
	<quad name="codelock_clear" atlas="obj_puzzles" cell="codelock_clear"/>
	<collision name="hit_clear" polygon="-35 -17 35 -17 35 17 -35 17"/>
	<quad name="clock_face" atlas="obj_puzzles" cell="clock_face"/>
	<collision name="hit_clock_face" polygon="198 0 183 76 140 140 76 183 0 198 -76 183 -140 140 -183 76 -198 0 -183 -76 -140 -140 -76 -183 0 -198 76 -183 140 -140 183 -76"/>
	<quad name="clock_hour" atlas="obj_puzzles" cell="clock_hour" anchor="bottom" at="0 -8"/>
	<quad name="clock_minute" atlas="obj_puzzles" cell="clock_minute" anchor="bottom" at="0 -8"/>
	<collision name="hit_clock_hand" polygon="-20 -20 20 -20 20 170 -20 170"/>
	<!-- The hour hand is taken only where it is drawn: over the minute hand, the rest of the minute hand stays its own. -->
	<collision name="hit_clock_hour" polygon="-20 -20 20 -20 20 110 -20 110"/>
	<quad name="lantern_light" atlas="obj_puzzles" cell="lantern_light"/>
	<quad name="morph_disc" atlas="obj_puzzles" cell="morph_disc"/>
	<quad name="morph_tall" atlas="obj_puzzles" cell="morph_tall"/>
	<quad name="morph_wide" atlas="obj_puzzles" cell="morph_wide"/>
	<collision name="hit_morph" polygon="-55 -55 55 -55 55 55 -55 55"/>
	<quad name="bg_figurehouse" texture="bg_figurehouse" size="1024 768" anchor="bottomleft" address="clamp"/>
	<quad name="room_chain" atlas="obj_puzzles" cell="room_chain"/>
	<quad name="room_dark_good" atlas="obj_puzzles" cell="room_dark_good"/>
	<quad name="room_dark_evil" atlas="obj_puzzles" cell="room_dark_evil"/>
	<quad name="room_good" atlas="obj_puzzles" cell="room_good"/>
	<quad name="room_evil" atlas="obj_puzzles" cell="room_evil"/>
	<collision name="hit_room" polygon="-80 -70 80 -70 80 70 -80 70"/>
	<quad name="room_lock" atlas="obj_puzzles" cell="room_lock"/>
	<quad name="room_scene" texture="room_scene" size="600 300" address="clamp"/>
	<!-- "turns": clockwise turns for the puzzle objects, one key per position shown (clips stop on keys): 0-60 a
	     full turn in 6 degree steps ("move" of dials and hands), 100-106 sixths of a turn (the lock's keys),
	     200-208 eighths (its pictures). -->
	<object_clip name="turns">
		<key frame="0" move="0 0 0" turn="0" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="1" move="0 0 0" turn="-6" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="2" move="0 0 0" turn="-12" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="3" move="0 0 0" turn="-18" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="4" move="0 0 0" turn="-24" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="5" move="0 0 0" turn="-30" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="6" move="0 0 0" turn="-36" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="7" move="0 0 0" turn="-42" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="8" move="0 0 0" turn="-48" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="9" move="0 0 0" turn="-54" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="10" move="0 0 0" turn="-60" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="11" move="0 0 0" turn="-66" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="12" move="0 0 0" turn="-72" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="13" move="0 0 0" turn="-78" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="14" move="0 0 0" turn="-84" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="15" move="0 0 0" turn="-90" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="16" move="0 0 0" turn="-96" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="17" move="0 0 0" turn="-102" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="18" move="0 0 0" turn="-108" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="19" move="0 0 0" turn="-114" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="20" move="0 0 0" turn="-120" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="21" move="0 0 0" turn="-126" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="22" move="0 0 0" turn="-132" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="23" move="0 0 0" turn="-138" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="24" move="0 0 0" turn="-144" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="25" move="0 0 0" turn="-150" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="26" move="0 0 0" turn="-156" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="27" move="0 0 0" turn="-162" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="28" move="0 0 0" turn="-168" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="29" move="0 0 0" turn="-174" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="30" move="0 0 0" turn="-180" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="31" move="0 0 0" turn="-186" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="32" move="0 0 0" turn="-192" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="33" move="0 0 0" turn="-198" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="34" move="0 0 0" turn="-204" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="35" move="0 0 0" turn="-210" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="36" move="0 0 0" turn="-216" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="37" move="0 0 0" turn="-222" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="38" move="0 0 0" turn="-228" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="39" move="0 0 0" turn="-234" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="40" move="0 0 0" turn="-240" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="41" move="0 0 0" turn="-246" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="42" move="0 0 0" turn="-252" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="43" move="0 0 0" turn="-258" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="44" move="0 0 0" turn="-264" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="45" move="0 0 0" turn="-270" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="46" move="0 0 0" turn="-276" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="47" move="0 0 0" turn="-282" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="48" move="0 0 0" turn="-288" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="49" move="0 0 0" turn="-294" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="50" move="0 0 0" turn="-300" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="51" move="0 0 0" turn="-306" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="52" move="0 0 0" turn="-312" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="53" move="0 0 0" turn="-318" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="54" move="0 0 0" turn="-324" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="55" move="0 0 0" turn="-330" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="56" move="0 0 0" turn="-336" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="57" move="0 0 0" turn="-342" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="58" move="0 0 0" turn="-348" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="59" move="0 0 0" turn="-354" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="60" move="0 0 0" turn="-360" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="100" move="0 0 0" turn="0" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="101" move="0 0 0" turn="-60" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="102" move="0 0 0" turn="-120" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="103" move="0 0 0" turn="-180" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="104" move="0 0 0" turn="-240" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="105" move="0 0 0" turn="-300" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="106" move="0 0 0" turn="-360" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="200" move="0 0 0" turn="0" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="201" move="0 0 0" turn="-45" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="202" move="0 0 0" turn="-90" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="203" move="0 0 0" turn="-135" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="204" move="0 0 0" turn="-180" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="205" move="0 0 0" turn="-225" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="206" move="0 0 0" turn="-270" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="207" move="0 0 0" turn="-315" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="208" move="0 0 0" turn="-360" scale="0 0 0" colour="1 1 1 1"/>
	</object_clip>
</gscene>
