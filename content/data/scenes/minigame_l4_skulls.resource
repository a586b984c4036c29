<?xml version="1.0" encoding="utf-8"?>
<!-- The skulls minigame ("five stones"): six places on a hexagon joined as a ring with the chord 0-2, and
     the five numbered stones (the minigame sets them on their start places); a stone lights on its own place, which
     bears its number on the outer side, clear of the stone standing there. The top place is the spare one. -->
<resources>
	<resource name="minigame_l4_skulls" type="scene_resource">
		<geometry name="window" model="mg_skulls.window" motion="anim.std" local="1 0 0 0 1 0 0 0 1 512 384 30">
			<add_motion name="scull" first="20" last="30" length="1.0"/>
		</geometry>
		<!-- The rules above the board: the panel's minigame page shows them too, but a panel slid out cannot be
		     brought back while a minigame covers its strip. -->
		<text name="rules" model="panel.box_title" font_id="0" alignment="cc" text_id="minigames\skulls" local="1 0 0 0 1 0 0 0 1 512 716 5"/>
		<geometry name="lid" model="mg_skulls.lid" motion="anim.std" local="1 0 0 0 1 0 0 0 1 512 620 20">
			<add_motion name="open" first="80" last="70" length="0.8"/>
		</geometry>
		<geometry name="place_0" model="mg_skulls.place" placement="true" id="0" siblings="1,5,2" local="1 0 0 0 1 0 0 0 1 512 540 10"/>
		<geometry name="place_1" model="mg_skulls.place" placement="true" id="1" siblings="0,2" local="1 0 0 0 1 0 0 0 1 659.22 455 10">
			<geometry name="mark" model="mg_skulls.mark_1" local="1 0 0 0 1 0 0 0 1 60.62 35 -1"/>
		</geometry>
		<geometry name="place_2" model="mg_skulls.place" placement="true" id="2" siblings="1,3,0" local="1 0 0 0 1 0 0 0 1 659.22 285 10">
			<geometry name="mark" model="mg_skulls.mark_2" local="1 0 0 0 1 0 0 0 1 60.62 -35 -1"/>
		</geometry>
		<geometry name="place_3" model="mg_skulls.place" placement="true" id="3" siblings="2,4" local="1 0 0 0 1 0 0 0 1 512 200 10">
			<geometry name="mark" model="mg_skulls.mark_3" local="1 0 0 0 1 0 0 0 1 0 -70 -1"/>
		</geometry>
		<geometry name="place_4" model="mg_skulls.place" placement="true" id="4" siblings="3,5" local="1 0 0 0 1 0 0 0 1 364.78 285 10">
			<geometry name="mark" model="mg_skulls.mark_4" local="1 0 0 0 1 0 0 0 1 -60.62 -35 -1"/>
		</geometry>
		<geometry name="place_5" model="mg_skulls.place" placement="true" id="5" siblings="4,0" local="1 0 0 0 1 0 0 0 1 364.78 455 10">
			<geometry name="mark" model="mg_skulls.mark_5" local="1 0 0 0 1 0 0 0 1 -60.62 35 -1"/>
		</geometry>
		<geometry name="skull_1" model="mg_skulls.skull_1" collision="mg_skulls.hit_skull" skull="true" id="1" sort="1" local="1 0 0 0 1 0 0 0 1 512 370 5">
			<geometry name="light" model="mg_skulls.glow" motion="anim.std" color="0 1 1 1" sort="1" local="1 0 0 0 1 0 0 0 1 0 0 1">
				<add_motion name="show_light" first="0" last="10" length="0.3"/>
				<add_motion name="hide_light" first="10" last="0" length="0.3"/>
			</geometry>
		</geometry>
		<geometry name="skull_2" model="mg_skulls.skull_2" collision="mg_skulls.hit_skull" skull="true" id="2" sort="1" local="1 0 0 0 1 0 0 0 1 512 370 5">
			<geometry name="light" model="mg_skulls.glow" motion="anim.std" color="0 1 1 1" sort="1" local="1 0 0 0 1 0 0 0 1 0 0 1">
				<add_motion name="show_light" first="0" last="10" length="0.3"/>
				<add_motion name="hide_light" first="10" last="0" length="0.3"/>
			</geometry>
		</geometry>
		<geometry name="skull_3" model="mg_skulls.skull_3" collision="mg_skulls.hit_skull" skull="true" id="3" sort="1" local="1 0 0 0 1 0 0 0 1 512 370 5">
			<geometry name="light" model="mg_skulls.glow" motion="anim.std" color="0 1 1 1" sort="1" local="1 0 0 0 1 0 0 0 1 0 0 1">
				<add_motion name="show_light" first="0" last="10" length="0.3"/>
				<add_motion name="hide_light" first="10" last="0" length="0.3"/>
			</geometry>
		</geometry>
		<geometry name="skull_4" model="mg_skulls.skull_4" collision="mg_skulls.hit_skull" skull="true" id="4" sort="1" local="1 0 0 0 1 0 0 0 1 512 370 5">
			<geometry name="light" model="mg_skulls.glow" motion="anim.std" color="0 1 1 1" sort="1" local="1 0 0 0 1 0 0 0 1 0 0 1">
				<add_motion name="show_light" first="0" last="10" length="0.3"/>
				<add_motion name="hide_light" first="10" last="0" length="0.3"/>
			</geometry>
		</geometry>
		<geometry name="skull_5" model="mg_skulls.skull_5" collision="mg_skulls.hit_skull" skull="true" id="5" sort="1" local="1 0 0 0 1 0 0 0 1 512 370 5">
			<geometry name="light" model="mg_skulls.glow" motion="anim.std" color="0 1 1 1" sort="1" local="1 0 0 0 1 0 0 0 1 0 0 1">
				<add_motion name="show_light" first="0" last="10" length="0.3"/>
				<add_motion name="hide_light" first="10" last="0" length="0.3"/>
			</geometry>
		</geometry>
	</resource>
</resources>
