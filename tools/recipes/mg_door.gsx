<?xml version="1.0" encoding="utf-8"?>
<!-- The details minigame: the window, the door, the four details (each points up at angle 0), the mark each must point at (a notch pointing down) and the lamps, dark
     under lit. -->
<gscene>
	<quad name="window" atlas="mg_atlas" cell="window"/>
	<quad name="door" atlas="mg_atlas" cell="door"/>
	<quad name="detail" atlas="mg_atlas" cell="detail"/>
	<quad name="mark" atlas="mg_atlas" cell="detail_mark"/>
	<quad name="lamp_dark" atlas="mg_atlas" cell="lamp_dark"/>
	<quad name="lamp_lit" atlas="mg_atlas" cell="lamp_lit"/>
	<collision name="hit_detail" polygon="-66 -66 66 -66 66 66 -66 66"/>
</gscene>
