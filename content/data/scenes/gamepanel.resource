<?xml version="1.0" encoding="utf-8"?>
<!-- The in-game panel: the strip at the bottom with its three pages (inventory, minigame title, hidden-object list),
     which slides out of the screen ("show_panel", played backwards) and back; the menu and exit buttons at the top
     right; the house and the diary at the top left; the hint part at the bottom right. Screen units, y up. -->
<resources>
	<resource name="gamepanel" type="scene_resource">
		<geometry name="panel_back" model="panel.bar" motion="panel.slide" local="1 0 0 0 1 0 0 0 1 512 40 0">
			<add_motion name="show_panel" first="0" last="10" length="0.5"/>
			<object name="frame_glow" motion="anim.std" local="1 0 0 0 1 0 0 0 1 -2 0 -1">
				<add_motion name="reset" first="80" last="90" length="0.05"/>
				<add_motion name="start" first="0" last="10" length="0.4"/>
				<add_motion name="up" first="20" last="30" length="0.3"/>
				<add_motion name="down" first="20" last="30" length="0.3"/>
			</object>
		</geometry>
		<object name="inv_panel" motion="panel.slide" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<add_motion name="show_panel" first="0" last="10" length="0.5"/>
			<object name="mouse_over" collision="panel.zone" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<button name="left" model="panel.arrow_left" local="1 0 0 0 1 0 0 0 1 254 40 -5"/>
			<button name="right" model="panel.arrow_right" local="1 0 0 0 1 0 0 0 1 766 40 -5"/>
			<clip_rect name="cut_frame" model="panel.cut_frame" local="1 0 0 0 1 0 0 0 1 510 40 -5">
				<object name="center" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
				<object name="slots_parent" motion="panel.scroll" local="1 0 0 0 1 0 0 0 1 -190 0 0">
					<add_motion name="left1" first="0" last="10" length="0.3"/>
					<add_motion name="left2" first="10" last="20" length="0.3"/>
					<add_motion name="left3" first="20" last="30" length="0.3"/>
					<add_motion name="right1" first="10" last="0" length="0.3"/>
					<add_motion name="right2" first="20" last="10" length="0.3"/>
					<add_motion name="right3" first="30" last="20" length="0.3"/>
					<inventory name="inventory_0" model="panel.slot" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 0">
						<text name="count" model="panel.box_count" font_id="0" alignment="cc" visible="0" local="1 0 0 0 1 0 0 0 1 20 -22 -2"/>
					</inventory>
					<inventory name="inventory_1" model="panel.slot" visible="0" local="1 0 0 0 1 0 0 0 1 76 0 0">
						<text name="count" model="panel.box_count" font_id="0" alignment="cc" visible="0" local="1 0 0 0 1 0 0 0 1 20 -22 -2"/>
					</inventory>
					<inventory name="inventory_2" model="panel.slot" visible="0" local="1 0 0 0 1 0 0 0 1 152 0 0">
						<text name="count" model="panel.box_count" font_id="0" alignment="cc" visible="0" local="1 0 0 0 1 0 0 0 1 20 -22 -2"/>
					</inventory>
					<inventory name="inventory_3" model="panel.slot" visible="0" local="1 0 0 0 1 0 0 0 1 228 0 0">
						<text name="count" model="panel.box_count" font_id="0" alignment="cc" visible="0" local="1 0 0 0 1 0 0 0 1 20 -22 -2"/>
					</inventory>
					<inventory name="inventory_4" model="panel.slot" visible="0" local="1 0 0 0 1 0 0 0 1 304 0 0">
						<text name="count" model="panel.box_count" font_id="0" alignment="cc" visible="0" local="1 0 0 0 1 0 0 0 1 20 -22 -2"/>
					</inventory>
					<inventory name="inventory_5" model="panel.slot" visible="0" local="1 0 0 0 1 0 0 0 1 380 0 0">
						<text name="count" model="panel.box_count" font_id="0" alignment="cc" visible="0" local="1 0 0 0 1 0 0 0 1 20 -22 -2"/>
					</inventory>
					<inventory name="inventory_6" model="panel.slot" visible="0" local="1 0 0 0 1 0 0 0 1 456 0 0">
						<text name="count" model="panel.box_count" font_id="0" alignment="cc" visible="0" local="1 0 0 0 1 0 0 0 1 20 -22 -2"/>
					</inventory>
					<inventory name="inventory_7" model="panel.slot" visible="0" local="1 0 0 0 1 0 0 0 1 532 0 0">
						<text name="count" model="panel.box_count" font_id="0" alignment="cc" visible="0" local="1 0 0 0 1 0 0 0 1 20 -22 -2"/>
					</inventory>
					<inventory name="inventory_8" model="panel.slot" visible="0" local="1 0 0 0 1 0 0 0 1 608 0 0">
						<text name="count" model="panel.box_count" font_id="0" alignment="cc" visible="0" local="1 0 0 0 1 0 0 0 1 20 -22 -2"/>
					</inventory>
				</object>
			</clip_rect>
		</object>
		<object name="minigame_panel" motion="panel.slide" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<add_motion name="show_panel" first="0" last="10" length="0.5"/>
			<geometry name="minigame_back" model="panel.page_back" local="1 0 0 0 1 0 0 0 1 510 40 -5"/>
			<text name="minigame" model="panel.box_title" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 510 40 -6"/>
		</object>
		<object name="ispy_panel" motion="panel.slide" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<add_motion name="show_panel" first="0" last="10" length="0.5"/>
			<geometry name="ispy_view" model="panel.page_back" motion="anim.std" local="1 0 0 0 1 0 0 0 1 510 40 -5">
				<add_motion name="ispy_open" first="0" last="10" length="0.4"/>
				<add_motion name="ispy_close" first="10" last="0" length="0.4"/>
				<add_motion name="show" first="20" last="30" length="0.4"/>
			</geometry>
			<text name="ispy_text_1" model="panel.box_ispy" font_id="0" alignment="cc" motion="anim.std" local="1 0 0 0 1 0 0 0 1 309 58 -6">
				<add_motion name="show" first="0" last="10" length="0.3"/>
				<add_motion name="complete" first="20" last="30" length="0.4"/>
				<geometry name="strike" model="panel.strike" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
			</text>
			<text name="ispy_text_2" model="panel.box_ispy" font_id="0" alignment="cc" motion="anim.std" local="1 0 0 0 1 0 0 0 1 443 58 -6">
				<add_motion name="show" first="0" last="10" length="0.3"/>
				<add_motion name="complete" first="20" last="30" length="0.4"/>
				<geometry name="strike" model="panel.strike" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
			</text>
			<text name="ispy_text_3" model="panel.box_ispy" font_id="0" alignment="cc" motion="anim.std" local="1 0 0 0 1 0 0 0 1 577 58 -6">
				<add_motion name="show" first="0" last="10" length="0.3"/>
				<add_motion name="complete" first="20" last="30" length="0.4"/>
				<geometry name="strike" model="panel.strike" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
			</text>
			<text name="ispy_text_4" model="panel.box_ispy" font_id="0" alignment="cc" motion="anim.std" local="1 0 0 0 1 0 0 0 1 711 58 -6">
				<add_motion name="show" first="0" last="10" length="0.3"/>
				<add_motion name="complete" first="20" last="30" length="0.4"/>
				<geometry name="strike" model="panel.strike" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
			</text>
			<text name="ispy_text_5" model="panel.box_ispy" font_id="0" alignment="cc" motion="anim.std" local="1 0 0 0 1 0 0 0 1 309 22 -6">
				<add_motion name="show" first="0" last="10" length="0.3"/>
				<add_motion name="complete" first="20" last="30" length="0.4"/>
				<geometry name="strike" model="panel.strike" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
			</text>
			<text name="ispy_text_6" model="panel.box_ispy" font_id="0" alignment="cc" motion="anim.std" local="1 0 0 0 1 0 0 0 1 443 22 -6">
				<add_motion name="show" first="0" last="10" length="0.3"/>
				<add_motion name="complete" first="20" last="30" length="0.4"/>
				<geometry name="strike" model="panel.strike" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
			</text>
			<text name="ispy_text_7" model="panel.box_ispy" font_id="0" alignment="cc" motion="anim.std" local="1 0 0 0 1 0 0 0 1 577 22 -6">
				<add_motion name="show" first="0" last="10" length="0.3"/>
				<add_motion name="complete" first="20" last="30" length="0.4"/>
				<geometry name="strike" model="panel.strike" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
			</text>
			<text name="ispy_text_8" model="panel.box_ispy" font_id="0" alignment="cc" motion="anim.std" local="1 0 0 0 1 0 0 0 1 711 22 -6">
				<add_motion name="show" first="0" last="10" length="0.3"/>
				<add_motion name="complete" first="20" last="30" length="0.4"/>
				<geometry name="strike" model="panel.strike" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
			</text>
		</object>
		<!-- Where the panel's tips point: the middle of the bottom edge, where the strip shows and where the pointer
		     brings it back; it stays there while the strip slides. -->
		<object name="tip_mark" local="1 0 0 0 1 0 0 0 1 510 10 0"/>
		<object name="panel_menu" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<button name="menu" model="panel.btn_menu" local="1 0 0 0 1 0 0 0 1 960 740 -5"/>
			<button name="exit" model="panel.btn_exit" local="1 0 0 0 1 0 0 0 1 860 740 -5"/>
		</object>
		<!-- The buttons' own clips only show and hide them; their calls ("house") and hover pulses ("mouse_over") play
		     on an unseen copy of their picture in front (the hover fading it out again), so neither brings back a button
		     the open diary has hidden. -->
		<geometry name="house" model="panel.house" motion="anim.std" local="1 0 0 0 1 0 0 0 1 56 712 -5">
			<add_motion name="show_house" first="0" last="10" length="0.3"/>
			<add_motion name="hide_house" first="10" last="0" length="0.3"/>
			<geometry name="house_call" model="panel.house" motion="anim.std" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="house" first="20" last="30" length="0.8" loop="1"/>
			</geometry>
		</geometry>
		<geometry name="diary" model="panel.diary" motion="anim.std" local="1 0 0 0 1 0 0 0 1 56 610 -5">
			<add_motion name="show_diary" first="0" last="10" length="0.3"/>
			<add_motion name="hide_diary" first="10" last="0" length="0.3"/>
			<geometry name="diary_hover" model="panel.diary" motion="anim.std" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="mouse_over" first="10" last="0" length="0.3"/>
			</geometry>
			<geometry name="diary_glow" model="panel.star" motion="anim.std" color="0 1 1 1" local="0.5 0 0 0 0.5 0 0 0 1 0 0 1">
				<add_motion name="addpage" first="10" last="0" length="0.6"/>
			</geometry>
		</geometry>
		<geometry name="diary_2" model="panel.diary_small" motion="anim.std" local="1 0 0 0 1 0 0 0 1 130 620 -5">
			<add_motion name="show_diary" first="0" last="10" length="0.3"/>
			<add_motion name="hide_diary" first="10" last="0" length="0.3"/>
			<geometry name="diary_hover" model="panel.diary_small" motion="anim.std" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="mouse_over" first="10" last="0" length="0.3"/>
			</geometry>
		</geometry>
		<geometry name="panel_hint" model="panel.hint_progress" motion="anim.std" local="1 0 0 0 1 0 0 0 1 960 48 -5">
			<add_motion name="hint_progress" first="80" last="90" length="4"/>
			<add_motion name="hint_show_text" first="20" last="30" length="0.5"/>
			<add_motion name="reset_hint" first="0" last="10" length="0.3"/>
			<geometry name="doll" model="panel.doll" local="1 0 0 0 1 0 0 0 1 -120 -40 -1">
				<object name="hint_anim" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
				<object name="hint_animation" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
				<object name="idle_anim" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
				<object name="breathe_animation" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</geometry>
			<object name="button_parent" local="1 0 0 0 1 0 0 0 1 0 60 -1">
				<button name="hint" model="panel.btn_hint" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="show_hint_button" first="0" last="10" length="0.3"/>
					<add_motion name="hide_hint_button" first="10" last="0" length="0.3"/>
					<text name="text" model="panel.box_hint" font_id="0" text_id="hint" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
				</button>
			</object>
		</geometry>
		<geometry name="hint_arrow" model="panel.hint_arrow" motion="anim.std" visible="0" local="1 0 0 0 1 0 0 0 1 510 90 -20">
			<add_motion name="arrow" first="20" last="30" length="0.6" loop="1"/>
			<add_motion name="hide_arrow" first="10" last="0" length="0.3"/>
			<!-- A glint on the arrow's tip, shown a moment every second and a half. -->
			<flash name="glint" model="panel.star" visible_time="0.3" random_min="1.5" random_max="1.5" local="0.2 0 0 0 0.2 0 0 0 1 0 0 -1"/>
		</geometry>
		<geometry name="hint_exit1" model="panel.exit_sign" visible="0" local="1 0 0 0 1 0 0 0 1 80 384 -20"/>
		<geometry name="hint_exit2" model="panel.exit_sign" visible="0" local="1 0 0 0 1 0 0 0 1 944 384 -20"/>
	</resource>
	<!-- The trail of flying items, kept loaded while the panel lives. -->
	<resource name="inventory" type="scene_resource">
		<emitter name="trail" emitter="i_spy_trail" visible="0"/>
	</resource>
	<!-- The sparkle over the slot that combined items turn into. -->
	<resource name="item_combine_sfx" type="scene_resource">
		<geometry name="sparkle" model="panel.combine" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 -10">
			<add_motion name="combine" first="20" last="30" length="0.6"/>
		</geometry>
	</resource>
	<!-- A minigame or a hidden-object scene is done: a star swells and fades over the screen centre (1.2 s). -->
	<resource name="end_effect" type="scene_resource">
		<geometry name="star" model="panel.star" motion="anim.std" local="1 0 0 0 1 0 0 0 1 512 384 -100">
			<add_motion name="play_effect" first="0" last="30" length="1.2"/>
		</geometry>
	</resource>
</resources>
