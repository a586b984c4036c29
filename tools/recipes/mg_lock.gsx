<?xml version="1.0" encoding="utf-8"?>
<!-- The lock room: the room, its items (64 units), the spots items are applied to (100 units), the pieces of the
     room, the code machine with its wheels and slots, and the tiles. -->
<gscene>
	<quad name="room" texture="bg_mg_lock" size="1024 768" anchor="bottomleft" address="clamp"/>
	<quad name="gear" atlas="mg_lock_atlas" cell="gear"/>
	<quad name="weight" atlas="mg_lock_atlas" cell="weight"/>
	<quad name="coin" atlas="mg_lock_atlas" cell="coin"/>
	<quad name="lighter" atlas="mg_lock_atlas" cell="lighter"/>
	<quad name="seed" atlas="mg_lock_atlas" cell="seed"/>
	<quad name="picture" atlas="mg_lock_atlas" cell="picture"/>
	<quad name="hose" atlas="mg_lock_atlas" cell="hose"/>
	<quad name="battery" atlas="mg_lock_atlas" cell="battery"/>
	<quad name="spot" atlas="mg_lock_atlas" cell="spot"/>
	<quad name="scale" atlas="mg_lock_atlas" cell="scale"/>
	<quad name="cat" atlas="mg_lock_atlas" cell="cat"/>
	<quad name="fireplace" atlas="mg_lock_atlas" cell="fireplace"/>
	<quad name="fire" atlas="mg_lock_atlas" cell="fire"/>
	<quad name="water" atlas="mg_lock_atlas" cell="water"/>
	<quad name="flower" atlas="mg_lock_atlas" cell="flower"/>
	<quad name="machine" atlas="mg_lock_atlas" cell="machine"/>
	<quad name="wheel" atlas="mg_lock_atlas" cell="wheel"/>
	<quad name="arrow_up" atlas="mg_lock_atlas" cell="arrow_up"/>
	<quad name="arrow_down" atlas="mg_lock_atlas" cell="arrow_down"/>
	<quad name="slot" atlas="mg_lock_atlas" cell="slot"/>
	<quad name="tile" atlas="mg_lock_atlas" cell="tile"/>
	<quad name="puzzle_frame" atlas="mg_lock_atlas" cell="puzzle_frame"/>
	<quad name="lock" atlas="mg_lock_atlas" cell="lock"/>
	<quad name="label_box" atlas="mg_lock_atlas" cell="label_box"/>
	<quad name="digit_box" size="50 40"/>
	<quad name="rules_box" size="540 80"/>
	<quad name="code_box" size="96 40"/>
	<!-- The box a thing's name is written in, under its picture. -->
	<quad name="caption_box" size="100 18"/>
	<quad name="caption_wide" size="130 18"/>
	<collision name="hit_item" polygon="-32 -32 32 -32 32 32 -32 32"/>
	<collision name="hit_spot" polygon="-50 -50 50 -50 50 50 -50 50"/>
	<collision name="hit_arrow" polygon="-25 -15 25 -15 25 15 -25 15"/>
	<collision name="hit_slot" polygon="-30 -20 30 -20 30 20 -30 20"/>
	<collision name="hit_tile" polygon="-40 -40 40 -40 40 40 -40 40"/>
	<collision name="hit_machine" polygon="-160 -100 160 -100 160 100 -160 100"/>
</gscene>
