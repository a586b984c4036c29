<?xml version="1.0" encoding="utf-8"?>
<!-- The software cursors, objects of the "cursors" scene ("cursors.g_<name>" in game_config). Every mesh has its
     hot spot at its origin: "at" moves the picture's top left corner by minus the hot spot (y up). -->
<gscene>
	<quad name="g_arrow" atlas="cursors" cell="arrow" anchor="topleft" at="-1 1"/>
	<quad name="g_hand" atlas="cursors" cell="hand" anchor="topleft" at="-12 1"/>
	<quad name="g_lens" atlas="cursors" cell="lens" anchor="topleft" at="-13 13"/>
	<quad name="g_light" atlas="cursors" cell="light" anchor="topleft" at="-16 16"/>
	<!-- The way back hangs below its hot spot, as the arrow does: the tooltip, drawn just above the hot spot, stays
	     clear of it. -->
	<quad name="g_down" atlas="cursors" cell="down" anchor="topleft" at="-16 1"/>
	<!-- The help's arrows point down at a thing from above it. -->
	<quad name="g_help_down" atlas="cursors" cell="down" anchor="topleft" at="-16 30"/>
	<quad name="g_up" atlas="cursors" cell="up" anchor="topleft" at="-16 1"/>
	<quad name="g_ul" atlas="cursors" cell="ul" anchor="topleft" at="-1 1"/>
	<quad name="g_ur" atlas="cursors" cell="ur" anchor="topleft" at="-30 1"/>
	<flipbook name="g_hot" texture="cursor_hot" size="32 32" grid="4 2" frames="8">
		<clip name="cursor_animation" first="0" last="7" length="0.8" loop="true"/>
	</flipbook>
</gscene>
