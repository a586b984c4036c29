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
	<quad name="bird" atlas="obj_location_1_1" cell="lamp"/>
	<quad name="bg_location_2_2_2" texture="bg_location_2_2_2" size="1024 768" anchor="bottomleft" address="clamp"/>
	<quad name="bg_location_3_2" texture="bg_location_3_2" size="1024 768" anchor="bottomleft" address="clamp"/>
	<quad name="bg_location_4_1" texture="bg_location_4_1" size="1024 768" anchor="bottomleft" address="clamp"/>
	<quad name="bg_location_4_2" texture="bg_location_4_2" size="1024 768" anchor="bottomleft" address="clamp"/>
</gscene>
