<?xml version="1.0" encoding="utf-8"?>
<!-- The lock room (full screen): items to pick up ("pickable"), objects that comment or react to clicks
     ("clickable"), the spots items are applied to ("<item>_apply", each with "<item>_placed" shown by the clip
     "<item>_anim"), the code machine with its battery slots and digit wheels (dim until their battery is in), and the tile
     puzzle; each thing the player can try names itself in a caption under its picture. The projector shows the
     machine's code once its three gears light the room ("light"). The seed appears when the machine opens
     ("show_seed"); the flower is hidden at the start ("flower_hide"). -->
<resources>
	<resource name="minigame_l6_lock" type="scene_resource">
		<geometry name="room" model="mg_lock.room" local="1 0 0 0 1 0 0 0 1 0 0 60"/>
		<!-- The rules in the room's title band, top left. The panel's corners stay clear of the room's things: its
		     Exit and Menu at the top right, the skip button at the bottom right, its page at the bottom. -->
		<text name="rules" model="mg_lock.rules_box" font_id="0" alignment="cc" text_id="minigames\lock" local="1 0 0 0 1 0 0 0 1 290 706 -40"/>
		<geometry name="dark" model="mg_lock.room" motion="anim.std" color="0.5 0 0 0" local="1 0 0 0 1 0 0 0 1 0 0 -30">
			<add_motion name="light" first="10" last="0" length="1.0"/>
		</geometry>
		<!-- A glow round the weight, the first thing to take, until it is taken. -->
		<geometry name="lamp_glow" model="mg_lock.spot" motion="anim.std" local="1 0 0 0 1 0 0 0 1 600 688 40">
			<add_motion name="podsvetka" first="20" last="30" length="1.2" loop="1"/>
		</geometry>
		<geometry name="lock" model="mg_lock.lock" collision="mg_lock.hit_spot" motion="anim.std" clickable="true" local="1 0 0 0 1 0 0 0 1 960 470 30">
			<add_motion name="click_lock" first="20" last="30" length="0.5"/>
		</geometry>
		<geometry name="cat_dialog" model="mg_lock.cat" collision="mg_lock.hit_spot" motion="anim.std" clickable="true" local="1 0 0 0 1 0 0 0 1 620 470 30">
			<text name="caption" model="mg_lock.caption_box" font_id="6" alignment="cc" text_id="lock_room\cat" local="1 0 0 0 1 0 0 0 1 0 -56 -3"/>
			<add_motion name="click_cat" first="20" last="30" length="0.5"/>
		</geometry>
		<geometry name="project_dialog" model="mg_lock.spot" collision="mg_lock.hit_spot" motion="anim.std" clickable="true" local="1 0 0 0 1 0 0 0 1 650 600 30">
			<text name="caption" model="mg_lock.caption_box" font_id="6" alignment="cc" text_id="lock_room\projector" local="1 0 0 0 1 0 0 0 1 0 -40 -3"/>
			<add_motion name="click_projector" first="20" last="30" length="0.5"/>
			<!-- With its three gears the projector lights the room and shows the machine's code. -->
			<text name="code_shown" model="mg_lock.code_box" font_id="1" alignment="cc" text="4 2 3" motion="anim.std" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 0 0 -2">
				<add_motion name="light" first="0" last="10" length="1.0"/>
			</text>
		</geometry>
		<geometry name="rug_dialog" model="mg_lock.spot" collision="mg_lock.hit_spot" clickable="true" local="1 0 0 0 1 0 0 0 1 512 128 30">
			<text name="caption" model="mg_lock.caption_box" font_id="6" alignment="cc" text_id="lock_room\rug" local="1 0 0 0 1 0 0 0 1 0 -40 -3"/>
		</geometry>
		<geometry name="fish" model="mg_lock.spot" collision="mg_lock.hit_spot" clickable="true" local="1 0 0 0 1 0 0 0 1 960 320 30">
			<text name="caption" model="mg_lock.caption_box" font_id="6" alignment="cc" text_id="lock_room\fish" local="1 0 0 0 1 0 0 0 1 0 -40 -3"/>
		</geometry>
		<geometry name="weight_left" model="mg_lock.scale" collision="mg_lock.hit_spot" clickable="true" local="1 0 0 0 1 0 0 0 1 330 170 30">
			<text name="caption" model="mg_lock.caption_box" font_id="6" alignment="cc" text_id="lock_room\scale" local="1 0 0 0 1 0 0 0 1 0 -40 -3"/>
			<geometry name="weight_placed" model="mg_lock.weight" motion="anim.std" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="weight_anim" first="0" last="10" length="0.5"/>
			</geometry>
		</geometry>
		<geometry name="weight_apply" model="mg_lock.spot" collision="mg_lock.hit_spot" local="1 0 0 0 1 0 0 0 1 330 170 31"/>
		<geometry name="baloon_dialog" model="mg_lock.spot" collision="mg_lock.hit_spot" motion="anim.std" clickable="true" local="1 0 0 0 1 0 0 0 1 50 128 30">
			<text name="caption" model="mg_lock.caption_box" font_id="6" alignment="cc" text_id="lock_room\balloon" local="1 0 0 0 1 0 0 0 1 0 -40 -3"/>
			<add_motion name="click_baloon" first="20" last="30" length="0.5"/>
		</geometry>
		<geometry name="can_dialog" model="mg_lock.spot" collision="mg_lock.hit_spot" motion="anim.std" clickable="true" local="1 0 0 0 1 0 0 0 1 805 502 30">
			<text name="caption" model="mg_lock.caption_wide" font_id="6" alignment="cc" text_id="lock_room\watering_can" local="1 0 0 0 1 0 0 0 1 0 -40 -3"/>
			<add_motion name="click_watering_can" first="20" last="30" length="0.5"/>
		</geometry>
		<geometry name="object_04" model="mg_lock.spot" collision="mg_lock.hit_spot" motion="anim.std" clickable="true" local="1 0 0 0 1 0 0 0 1 700 180 30">
			<text name="caption" model="mg_lock.caption_wide" font_id="6" alignment="cc" text_id="lock_room\sweet_machine" local="1 0 0 0 1 0 0 0 1 0 -40 -3"/>
			<add_motion name="click_gear" first="20" last="30" length="0.5"/>
			<geometry name="coin_placed" model="mg_lock.coin" motion="anim.std" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="coin_anim" first="0" last="10" length="0.5"/>
			</geometry>
		</geometry>
		<geometry name="coin_apply" model="mg_lock.spot" collision="mg_lock.hit_spot" local="1 0 0 0 1 0 0 0 1 700 180 31"/>
		<geometry name="lighter_apply" model="mg_lock.fireplace" collision="mg_lock.hit_spot" motion="anim.std" clickable="true" local="1 0 0 0 1 0 0 0 1 150 320 30">
			<text name="caption" model="mg_lock.caption_box" font_id="6" alignment="cc" text_id="lock_room\fireplace" local="1 0 0 0 1 0 0 0 1 0 -70 -3"/>
			<add_motion name="click_fireplace" first="20" last="30" length="0.5"/>
			<add_motion name="show_fire" first="20" last="30" length="0.6"/>
			<geometry name="lighter_placed" model="mg_lock.lighter" motion="anim.std" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="lighter_anim" first="0" last="10" length="0.5"/>
			</geometry>
			<geometry name="fire" model="mg_lock.fire" motion="anim.std" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 0 -20 -2">
				<add_motion name="fire" first="20" last="30" length="0.8" loop="1"/>
			</geometry>
		</geometry>
		<geometry name="seed_apply" model="mg_lock.spot" collision="mg_lock.hit_spot" clickable="true" local="1 0 0 0 1 0 0 0 1 840 140 30">
			<text name="caption" model="mg_lock.caption_box" font_id="6" alignment="cc" text_id="lock_room\flowerpot" local="1 0 0 0 1 0 0 0 1 0 -40 -3"/>
			<geometry name="seed_placed" model="mg_lock.seed" motion="anim.std" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="seed_anim" first="0" last="10" length="0.5"/>
			</geometry>
			<geometry name="flower" model="mg_lock.flower" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 60 -2">
				<add_motion name="flower_hide" first="10" last="0" length="0.01"/>
				<add_motion name="flower_eat" first="0" last="10" length="1.0"/>
			</geometry>
		</geometry>
		<geometry name="water_pot" color="0 1 1 1" model="mg_lock.water" motion="anim.std" local="1 0 0 0 1 0 0 0 1 840 230 29">
			<add_motion name="show_water" first="0" last="10" length="0.5"/>
		</geometry>
		<geometry name="water1" model="mg_lock.water" motion="anim.std" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 800 300 29">
			<add_motion name="water1_show" first="0" last="10" length="0.5"/>
			<add_motion name="water1" first="20" last="30" length="0.8" loop="1"/>
		</geometry>
		<geometry name="water2" model="mg_lock.water" motion="anim.std" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 840 300 29">
			<add_motion name="water2" first="20" last="30" length="0.8" loop="1"/>
		</geometry>
		<geometry name="hose_apply" model="mg_lock.spot" collision="mg_lock.hit_spot" local="1 0 0 0 1 0 0 0 1 780 400 30">
			<text name="caption" model="mg_lock.caption_box" font_id="6" alignment="cc" text_id="lock_room\pipe" local="1 0 0 0 1 0 0 0 1 0 -40 -3"/>
			<geometry name="hose_placed" model="mg_lock.hose" motion="anim.std" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="hose_anim" first="0" last="10" length="0.5"/>
			</geometry>
		</geometry>
		<geometry name="picture_1_apply" model="mg_lock.spot" collision="mg_lock.hit_spot" local="1 0 0 0 1 0 0 0 1 120 560 30">
			<text name="caption" model="mg_lock.caption_box" font_id="6" alignment="cc" text_id="lock_room\frame" local="1 0 0 0 1 0 0 0 1 0 -40 -3"/>
			<geometry name="picture_1_placed" model="mg_lock.picture" motion="anim.std" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="picture_1_anim" first="0" last="10" length="0.5"/>
			</geometry>
		</geometry>
		<geometry name="picture_2_apply" model="mg_lock.spot" collision="mg_lock.hit_spot" local="1 0 0 0 1 0 0 0 1 240 560 30">
			<text name="caption" model="mg_lock.caption_box" font_id="6" alignment="cc" text_id="lock_room\frame" local="1 0 0 0 1 0 0 0 1 0 -40 -3"/>
			<geometry name="picture_2_placed" model="mg_lock.picture" motion="anim.std" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="picture_2_anim" first="0" last="10" length="0.5"/>
			</geometry>
		</geometry>
		<geometry name="picture_3_apply" model="mg_lock.spot" collision="mg_lock.hit_spot" local="1 0 0 0 1 0 0 0 1 360 560 30">
			<text name="caption" model="mg_lock.caption_box" font_id="6" alignment="cc" text_id="lock_room\frame" local="1 0 0 0 1 0 0 0 1 0 -40 -3"/>
			<geometry name="picture_3_placed" model="mg_lock.picture" motion="anim.std" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="picture_3_anim" first="0" last="10" length="0.5"/>
			</geometry>
		</geometry>
		<geometry name="picture_4_apply" model="mg_lock.spot" collision="mg_lock.hit_spot" clickable="true" local="1 0 0 0 1 0 0 0 1 480 560 30">
			<text name="caption" model="mg_lock.caption_box" font_id="6" alignment="cc" text_id="lock_room\frame" local="1 0 0 0 1 0 0 0 1 0 -40 -3"/>
			<geometry name="picture_4_placed" model="mg_lock.picture" motion="anim.std" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="picture_4_anim" first="0" last="10" length="0.5"/>
			</geometry>
		</geometry>
		<geometry name="gear_1_apply" model="mg_lock.spot" collision="mg_lock.hit_spot" local="1 0 0 0 1 0 0 0 1 760 600 30">
			<text name="caption" model="mg_lock.caption_box" font_id="6" alignment="cc" text_id="lock_room\gear_peg" local="1 0 0 0 1 0 0 0 1 0 -40 -3"/>
			<geometry name="gear_1_placed" model="mg_lock.gear" motion="anim.std" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="gear_1_anim" first="0" last="10" length="0.5"/>
			</geometry>
		</geometry>
		<geometry name="gear_2_apply" model="mg_lock.spot" collision="mg_lock.hit_spot" local="1 0 0 0 1 0 0 0 1 850 600 30">
			<text name="caption" model="mg_lock.caption_box" font_id="6" alignment="cc" text_id="lock_room\gear_peg" local="1 0 0 0 1 0 0 0 1 0 -40 -3"/>
			<geometry name="gear_2_placed" model="mg_lock.gear" motion="anim.std" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="gear_2_anim" first="0" last="10" length="0.5"/>
			</geometry>
		</geometry>
		<geometry name="gear_3_apply" model="mg_lock.spot" collision="mg_lock.hit_spot" local="1 0 0 0 1 0 0 0 1 940 600 30">
			<text name="caption" model="mg_lock.caption_box" font_id="6" alignment="cc" text_id="lock_room\gear_peg" local="1 0 0 0 1 0 0 0 1 0 -40 -3"/>
			<geometry name="gear_3_placed" model="mg_lock.gear" motion="anim.std" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="gear_3_anim" first="0" last="10" length="0.5"/>
			</geometry>
		</geometry>
		<geometry name="puzzle_dialog" model="mg_lock.puzzle_frame" collision="mg_lock.hit_spot" clickable="true" local="1 0 0 0 1 0 0 0 1 200 120 32"/>
		<object name="puzzle" local="1 0 0 0 1 0 0 0 1 200 120 28">
			<geometry name="tile_1" model="mg_lock.tile" collision="mg_lock.hit_tile" puzzle="true" local="1 0 0 0 1 0 0 0 1 -40 40 -1"/>
			<geometry name="tile_2" model="mg_lock.tile" collision="mg_lock.hit_tile" puzzle="true" local="1 0 0 0 1 0 0 0 1 40 40 -1"/>
			<geometry name="tile_3" model="mg_lock.tile" collision="mg_lock.hit_tile" puzzle="true" local="1 0 0 0 1 0 0 0 1 -40 -40 -1"/>
			<geometry name="tile_4" model="mg_lock.tile" collision="mg_lock.hit_tile" puzzle="true" local="1 0 0 0 1 0 0 0 1 40 -40 -1"/>
		</object>
		<geometry name="code_machine" model="mg_lock.machine" collision="mg_lock.hit_machine" clickable="true" local="1 0 0 0 1 0 0 0 1 512 330 30">
			<geometry name="slot_01" model="mg_lock.slot" collision="mg_lock.hit_slot" motion="anim.std" local="1 0 0 0 1 0 0 0 1 -100 -70 -1">
				<add_motion name="set_battery" first="20" last="30" length="0.5"/>
			</geometry>
			<geometry name="slot_02" model="mg_lock.slot" collision="mg_lock.hit_slot" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 -70 -1">
				<add_motion name="set_battery" first="20" last="30" length="0.5"/>
			</geometry>
			<geometry name="slot_03" model="mg_lock.slot" collision="mg_lock.hit_slot" motion="anim.std" local="1 0 0 0 1 0 0 0 1 100 -70 -1">
				<add_motion name="set_battery" first="20" last="30" length="0.5"/>
			</geometry>
			<geometry name="code_1" model="mg_lock.wheel" motion="anim.std" color="0.3 1 1 1" local="1 0 0 0 1 0 0 0 1 -100 20 -1">
				<add_motion name="set_battery" first="0" last="10" length="0.5"/>
				<geometry name="up" model="mg_lock.arrow_up" collision="mg_lock.hit_arrow" local="1 0 0 0 1 0 0 0 1 0 45 -1"/>
				<geometry name="down" model="mg_lock.arrow_down" collision="mg_lock.hit_arrow" local="1 0 0 0 1 0 0 0 1 0 -45 -1"/>
				<text name="text" model="mg_lock.digit_box" font_id="1" alignment="cc" text="0" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
			</geometry>
			<geometry name="code_2" model="mg_lock.wheel" motion="anim.std" color="0.3 1 1 1" local="1 0 0 0 1 0 0 0 1 0 20 -1">
				<add_motion name="set_battery" first="0" last="10" length="0.5"/>
				<geometry name="up" model="mg_lock.arrow_up" collision="mg_lock.hit_arrow" local="1 0 0 0 1 0 0 0 1 0 45 -1"/>
				<geometry name="down" model="mg_lock.arrow_down" collision="mg_lock.hit_arrow" local="1 0 0 0 1 0 0 0 1 0 -45 -1"/>
				<text name="text" model="mg_lock.digit_box" font_id="1" alignment="cc" text="0" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
			</geometry>
			<geometry name="code_3" model="mg_lock.wheel" motion="anim.std" color="0.3 1 1 1" local="1 0 0 0 1 0 0 0 1 100 20 -1">
				<add_motion name="set_battery" first="0" last="10" length="0.5"/>
				<geometry name="up" model="mg_lock.arrow_up" collision="mg_lock.hit_arrow" local="1 0 0 0 1 0 0 0 1 0 45 -1"/>
				<geometry name="down" model="mg_lock.arrow_down" collision="mg_lock.hit_arrow" local="1 0 0 0 1 0 0 0 1 0 -45 -1"/>
				<text name="text" model="mg_lock.digit_box" font_id="1" alignment="cc" text="0" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
			</geometry>
		</geometry>
		<geometry name="gear_1" model="mg_lock.gear" collision="mg_lock.hit_item" pickable="true" local="1 0 0 0 1 0 0 0 1 660 688 5"/>
		<geometry name="gear_2" model="mg_lock.gear" collision="mg_lock.hit_item" pickable="true" local="1 0 0 0 1 0 0 0 1 720 688 5"/>
		<geometry name="gear_3" model="mg_lock.gear" collision="mg_lock.hit_item" pickable="true" local="1 0 0 0 1 0 0 0 1 780 688 5"/>
		<geometry name="weight" model="mg_lock.weight" collision="mg_lock.hit_item" pickable="true" local="1 0 0 0 1 0 0 0 1 600 688 5"/>
		<geometry name="coin" model="mg_lock.coin" collision="mg_lock.hit_item" pickable="true" local="1 0 0 0 1 0 0 0 1 840 688 5"/>
		<geometry name="lighter" model="mg_lock.lighter" collision="mg_lock.hit_item" pickable="true" local="1 0 0 0 1 0 0 0 1 900 688 5"/>
		<geometry name="hose" model="mg_lock.hose" collision="mg_lock.hit_item" pickable="true" local="1 0 0 0 1 0 0 0 1 960 688 5"/>
		<geometry name="picture_1" model="mg_lock.picture" collision="mg_lock.hit_item" pickable="true" local="1 0 0 0 1 0 0 0 1 60 440 5"/>
		<geometry name="picture_2" model="mg_lock.picture" collision="mg_lock.hit_item" pickable="true" local="1 0 0 0 1 0 0 0 1 130 440 5"/>
		<geometry name="picture_3" model="mg_lock.picture" collision="mg_lock.hit_item" pickable="true" local="1 0 0 0 1 0 0 0 1 200 440 5"/>
		<geometry name="picture_4" model="mg_lock.picture" collision="mg_lock.hit_item" pickable="true" local="1 0 0 0 1 0 0 0 1 270 440 5"/>
		<geometry name="battery_part_1" model="mg_lock.battery" collision="mg_lock.hit_item" pickable="true" local="1 0 0 0 1 0 0 0 1 340 440 5"/>
		<geometry name="battery_part_2" model="mg_lock.battery" collision="mg_lock.hit_item" pickable="true" local="1 0 0 0 1 0 0 0 1 410 440 5"/>
		<geometry name="battery_part_3" model="mg_lock.battery" collision="mg_lock.hit_item" pickable="true" local="1 0 0 0 1 0 0 0 1 480 440 5"/>
		<geometry name="seed" model="mg_lock.seed" collision="mg_lock.hit_item" motion="anim.std" pickable="true" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 600 190 5">
			<add_motion name="show_seed" first="0" last="10" length="0.5"/>
		</geometry>
		<geometry name="lighter_cursor" model="mg_lock.lighter" local="1 0 0 0 1 0 0 0 1 -200 -200 5"/>
	</resource>
</resources>
