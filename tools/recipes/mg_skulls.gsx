<?xml version="1.0" encoding="utf-8"?>
<!-- The skulls minigame ("five stones"): the window, the six places, the number beside each stone's own place, the
     numbered stones, their light and the lid that opens. -->
<gscene>
	<quad name="window" atlas="mg_atlas" cell="window"/>
	<quad name="place" atlas="mg_atlas" cell="place"/>
	<quad name="skull_1" atlas="mg_atlas" cell="skull_1"/>
	<quad name="skull_2" atlas="mg_atlas" cell="skull_2"/>
	<quad name="skull_3" atlas="mg_atlas" cell="skull_3"/>
	<quad name="skull_4" atlas="mg_atlas" cell="skull_4"/>
	<quad name="skull_5" atlas="mg_atlas" cell="skull_5"/>
	<quad name="mark_1" atlas="mg_atlas" cell="place_mark_1"/>
	<quad name="mark_2" atlas="mg_atlas" cell="place_mark_2"/>
	<quad name="mark_3" atlas="mg_atlas" cell="place_mark_3"/>
	<quad name="mark_4" atlas="mg_atlas" cell="place_mark_4"/>
	<quad name="mark_5" atlas="mg_atlas" cell="place_mark_5"/>
	<quad name="glow" atlas="mg_atlas" cell="glow"/>
	<quad name="lid" atlas="mg_atlas" cell="stone_lid"/>
	<collision name="hit_skull" polygon="-40 -40 40 -40 40 40 -40 40"/>
</gscene>
