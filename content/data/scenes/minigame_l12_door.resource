<?xml version="1.0" encoding="utf-8"?>
<!-- The details minigame: the door with four details at distinct depths (sorted by depth they are the
     details 4, 3, 2, 1) and the lamp of each beside it; a detail points up at angle 0 and its "move" clip turns
     clockwise, as the mouse drags it. "endgame" fades the door away. -->
<resources>
	<resource name="minigame_l12_door" type="scene_resource">
		<geometry name="window" model="mg_door.window" motion="anim.std" local="1 0 0 0 1 0 0 0 1 512 384 30">
			<add_motion name="startgame" first="20" last="30" length="0.6"/>
		</geometry>
		<!-- The rules in the window's title band: the panel's minigame page shows them too, but a panel slid out
		     cannot be brought back while a minigame covers its strip. -->
		<text name="rules" model="panel.box_title" font_id="0" alignment="cc" text_id="minigames\minigame_l12_door" local="1 0 0 0 1 0 0 0 1 512 622 29"/>
		<geometry name="door" model="mg_door.door" motion="anim.std" local="1 0 0 0 1 0 0 0 1 512 384 25">
			<add_motion name="endgame" first="10" last="0" length="1.0"/>
		</geometry>
		<object name="details" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<geometry name="detail_1" model="mg_door.detail" collision="mg_door.hit_detail" motion="anim.std" local="1 0 0 0 1 0 0 0 1 437 459 4">
				<add_motion name="move" first="66" last="30" length="1.0"/>
			</geometry>
			<geometry name="detail_2" model="mg_door.detail" collision="mg_door.hit_detail" motion="anim.std" local="1 0 0 0 1 0 0 0 1 587 459 3">
				<add_motion name="move" first="66" last="30" length="1.0"/>
			</geometry>
			<geometry name="detail_3" model="mg_door.detail" collision="mg_door.hit_detail" motion="anim.std" local="1 0 0 0 1 0 0 0 1 437 299 2">
				<add_motion name="move" first="66" last="30" length="1.0"/>
			</geometry>
			<geometry name="detail_4" model="mg_door.detail" collision="mg_door.hit_detail" motion="anim.std" local="1 0 0 0 1 0 0 0 1 587 299 1">
				<add_motion name="move" first="66" last="30" length="1.0"/>
			</geometry>
		</object>
		<!-- The mark beside each detail that it must point at for its lamp to light. -->
		<object name="marks" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<geometry name="mark_1" model="mg_door.mark" local="0.2120 0.9773 0 -0.9773 0.2120 0 0 0 1 360.8 475.5 5"/>
			<geometry name="mark_2" model="mg_door.mark" local="0.5791 0.8153 0 -0.8153 0.5791 0 0 0 1 523.4 504.2 5"/>
			<geometry name="mark_3" model="mg_door.mark" local="0.9842 0.1772 0 -0.1772 0.9842 0 0 0 1 423.2 375.8 5"/>
			<geometry name="mark_4" model="mg_door.mark" local="0.8214 -0.5704 0 0.5704 0.8214 0 0 0 1 631.5 363.1 5"/>
		</object>
		<geometry name="lamp_1" model="mg_door.lamp_dark" local="1 0 0 0 1 0 0 0 1 437 554 5">
			<geometry name="lit" model="mg_door.lamp_lit" motion="anim.std" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="1light" first="0" last="10" length="0.3"/>
				<add_motion name="1dark" first="10" last="0" length="0.3"/>
			</geometry>
		</geometry>
		<geometry name="lamp_2" model="mg_door.lamp_dark" local="1 0 0 0 1 0 0 0 1 587 554 5">
			<geometry name="lit" model="mg_door.lamp_lit" motion="anim.std" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="2light" first="0" last="10" length="0.3"/>
				<add_motion name="2dark" first="10" last="0" length="0.3"/>
			</geometry>
		</geometry>
		<geometry name="lamp_3" model="mg_door.lamp_dark" local="1 0 0 0 1 0 0 0 1 437 204 5">
			<geometry name="lit" model="mg_door.lamp_lit" motion="anim.std" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="3light" first="0" last="10" length="0.3"/>
				<add_motion name="3dark" first="10" last="0" length="0.3"/>
			</geometry>
		</geometry>
		<geometry name="lamp_4" model="mg_door.lamp_dark" local="1 0 0 0 1 0 0 0 1 587 204 5">
			<geometry name="lit" model="mg_door.lamp_lit" motion="anim.std" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="4light" first="0" last="10" length="0.3"/>
				<add_motion name="4dark" first="10" last="0" length="0.3"/>
			</geometry>
		</geometry>
	</resource>
</resources>
