<?xml version="1.0" encoding="utf-8"?>
<!-- The main menu: the night sky over the lodge, the column of buttons, the greeting with the player's name and the
     line that opens the profile menu, the store link and the candle. The column slides in ("start"), fades
     in and out with the form, and fades away when the game starts ("game_start"). The column keeps left of the
     boxes in the middle of the screen, so that a box leaves its labels readable. -->
<resources>
	<resource name="mainmenu" type="scene_resource">
		<geometry name="background" model="ui.bg_mainmenu" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 50">
			<add_motion name="appear" first="0" last="10" length="0.4"/>
			<add_motion name="disappear" first="10" last="0" length="0.4"/>
		</geometry>
		<geometry name="candle" model="ui.candle" local="1 0 0 0 1 0 0 0 1 470 210 20"/>
		<geometry name="main_menu_back" model="ui.main_menu_back" motion="anim.std" local="1 0 0 0 1 0 0 0 1 200 400 10">
			<add_motion name="start" first="70" last="80" length="0.4"/>
			<add_motion name="game_start" first="10" last="0" length="0.5"/>
			<add_motion name="main" first="80" last="90" length="0.1"/>
			<add_motion name="firstrun" first="20" last="30" length="0.4"/>
			<button name="start" model="ui.btn_start" collision="ui.hit_button" local="1 0 0 0 1 0 0 0 1 0 204 -1"/>
			<button name="start_ce" model="ui.btn_start_ce" collision="ui.hit_button" visible="0" local="1 0 0 0 1 0 0 0 1 0 204 -1"/>
			<button name="options" model="ui.btn_options" collision="ui.hit_button" local="1 0 0 0 1 0 0 0 1 0 136 -1"/>
			<button name="extra_content" model="ui.btn_extra_content" collision="ui.hit_button" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 68 -1">
				<add_motion name="unlock_extra_content" first="20" last="30" length="0.6"/>
				<add_motion name="reset_extra_content" first="0" last="10" length="0.1"/>
				<add_motion name="open_extra_content" first="20" last="30" length="0.4"/>
				<add_motion name="saw_loop" first="20" last="30" length="1" loop="1"/>
			</button>
			<button name="strategy" model="ui.btn_strategy" collision="ui.hit_button" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
			<button name="credits" model="ui.btn_credits" collision="ui.hit_button" local="1 0 0 0 1 0 0 0 1 0 -68 -1"/>
			<button name="quit" model="ui.btn_quit" collision="ui.hit_button" local="1 0 0 0 1 0 0 0 1 0 -204 -1"/>
		</geometry>
		<object name="text_parent" local="1 0 0 0 1 0 0 0 1 760 700 5">
			<text name="text_profile_welcome" model="ui.box_greeting" font_id="1" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<button name="text_profile_select" model="ui.btn_profile_select" local="1 0 0 0 1 0 0 0 1 0 -44 0"/>
		</object>
		<!-- The store link's looks are its clips: it pulses under the mouse and dims while disabled. -->
		<anim_button name="appstore" model="ui.btn_appstore" motion="anim.std" local="1 0 0 0 1 0 0 0 1 930 40 5">
			<add_motion name="normal" first="80" last="90" length="0.1"/>
			<add_motion name="mouse_over" first="20" last="30" length="0.6" loop="1"/>
			<add_motion name="pushed" first="25" last="25" length="0.1"/>
			<add_motion name="disabled" first="5" last="5" length="0.1"/>
		</anim_button>
	</resource>
</resources>
