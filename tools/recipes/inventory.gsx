<?xml version="1.0" encoding="utf-8"?>
<!-- The item images of the inventory strip, cursor and fly-ins: "inventory.<item>", each centred on its origin. -->
<gscene>
	<quad name="(2)boy" atlas="items" cell="(2)boy" size="60 60"/>
	<quad name="(3)slimeman" atlas="items" cell="(3)slimeman" size="60 60"/>
	<quad name="(4)woman_doll" atlas="items" cell="(4)woman_doll" size="60 60"/>
	<quad name="(6)police_doll" atlas="items" cell="(6)police_doll" size="60 60"/>
	<quad name="(10)arrow_1" atlas="items" cell="(10)arrow_1" size="60 60"/>
	<quad name="(9)arrow_2" atlas="items" cell="(9)arrow_2" size="60 60"/>
	<quad name="(12)minigamedoor_key" atlas="items" cell="(12)minigamedoor_key" size="60 60"/>
	<quad name="(4)meat" atlas="items" cell="(4)meat" size="60 60"/>
	<quad name="(3)minigame_lever" atlas="items" cell="(3)minigame_lever" size="60 60"/>
	<quad name="(2)fangs" atlas="items" cell="(2)fangs" size="60 60"/>
	<quad name="(4)game_key" atlas="items" cell="(4)game_key" size="60 60"/>
	<quad name="(3)card" atlas="items" cell="(3)card" size="60 60"/>
	<quad name="(12)battery" atlas="items" cell="(12)battery" size="60 60"/>
	<quad name="(2)police_key" atlas="items" cell="(2)police_key" size="60 60"/>
	<quad name="(2)rug" atlas="items" cell="(2)rug" size="60 60"/>
	<quad name="ce_flash" atlas="items" cell="ce_flash" size="60 60"/>
	<quad name="ce_thread" atlas="items" cell="ce_thread" size="60 60"/>
	<quad name="ce_lamp" atlas="items" cell="ce_lamp" size="60 60"/>
	<quad name="(2)water" atlas="items" cell="(2)water" size="60 60"/>
	<quad name="(2)wedge" atlas="items" cell="(2)wedge" size="60 60"/>
	<quad name="lamp_glass" atlas="items" cell="lamp_glass" size="60 60"/>
	<quad name="lamp_base" atlas="items" cell="lamp_base" size="60 60"/>
	<quad name="lantern" atlas="items" cell="lantern" size="60 60"/>
	<quad name="study_key" atlas="items" cell="study_key" size="60 60"/>
	<quad name="clock_key" atlas="items" cell="clock_key" size="60 60"/>
	<quad name="crank" atlas="items" cell="crank" size="60 60"/>
	<quad name="compass" atlas="items" cell="compass" size="60 60"/>
	<quad name="coins!" atlas="items" cell="coins!" size="60 60"/>
	<quad name="iron_key" atlas="items" cell="iron_key" size="60 60"/>
	<quad name="star_map" atlas="items" cell="star_map" size="60 60"/>
	<quad name="chart_1" atlas="items" cell="chart_1" size="60 60"/>
	<quad name="chart_2" atlas="items" cell="chart_2" size="60 60"/>
	<quad name="chart_3" atlas="items" cell="chart_3" size="60 60"/>
</gscene>
