<?xml version="1.0" encoding="utf-8"?>
<!-- The game framework's own forms: the pause form, the location loader overlay, a comic page and an effect form. -->
<resources>
	<!-- Shown while the window is inactive during play: a dimmed screen and a small window saying so. It stands in
	     front of whatever is open (dialogs, message boxes, menus, a transition): nearest of all (z -1750 and nearer)
	     and drawn last ("sort" above the transition's 2000). -->
	<resource name="pause_game" type="scene_resource">
		<geometry name="dim" model="ui.dim" motion="anim.std" sort="3000" local="1 0 0 0 1 0 0 0 1 0 0 -1750">
			<add_motion name="appear" first="0" last="10" length="0.25"/>
			<add_motion name="disappear" first="10" last="0" length="0.25"/>
		</geometry>
		<geometry name="window_profile_small" model="ui.window_profile_small" motion="anim.std" sort="3000" local="1 0 0 0 1 0 0 0 1 512 384 -1760">
			<add_motion name="appear" first="0" last="10" length="0.25"/>
			<add_motion name="disappear" first="10" last="0" length="0.25"/>
			<text name="text_window" model="ui.box_message" font_id="0" text_id="game_paused" alignment="cc" sort="3000" local="1 0 0 0 1 0 0 0 1 0 10 -1"/>
		</geometry>
	</resource>
	<!-- A one-shot cover over a moment of loading: it fades out with "hide". -->
	<resource name="location_loader" type="scene_resource">
		<geometry name="cover" model="ui.dim" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 5">
			<add_motion name="hide" first="10" last="0" length="0.5"/>
		</geometry>
	</resource>
	<!-- A letter as a comic page of three panels over a 6 s "show": each panel slides in and holds. -->
	<resource name="comic_letter" type="scene_resource">
		<geometry name="dim" model="ui.dim" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 20">
			<add_motion name="appear" first="0" last="10" length="0.25"/>
			<add_motion name="disappear" first="10" last="0" length="0.25"/>
		</geometry>
		<object name="root" parts="3" local="1 0 0 0 1 0 0 0 1 512 384 0">
			<geometry name="page" model="ui.main_menu_back" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="show" first="70" last="90" length="6"/>
				<add_motion name="disappear" first="10" last="0" length="0.25"/>
				<text name="text_letter" model="ui.box_message" font_id="0" text_id="comic_letter_text" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 40 -1"/>
			</geometry>
		</object>
	</resource>
	<!-- The reunion at the end of the game: the same page with the aunt's answer. -->
	<resource name="comic_reunion" type="scene_resource">
		<geometry name="dim" model="ui.dim" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 20">
			<add_motion name="appear" first="0" last="10" length="0.25"/>
			<add_motion name="disappear" first="10" last="0" length="0.25"/>
		</geometry>
		<object name="root" parts="3" local="1 0 0 0 1 0 0 0 1 512 384 0">
			<geometry name="page" model="ui.main_menu_back" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 -1">
				<add_motion name="show" first="70" last="90" length="6"/>
				<add_motion name="disappear" first="10" last="0" length="0.25"/>
				<text name="text_reunion" model="ui.box_message" font_id="0" text_id="comic_reunion_text" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 40 -1"/>
			</geometry>
		</object>
	</resource>
	<!-- A chime effect: a small window that pulses through "main" (4 s). -->
	<resource name="effect_chime" type="scene_resource">
		<geometry name="window_profile_small" model="ui.window_profile_small" motion="anim.std" local="1 0 0 0 1 0 0 0 1 512 384 0">
			<add_motion name="appear" first="0" last="10" length="0.25"/>
			<add_motion name="main" first="20" last="30" length="4"/>
			<add_motion name="disappear" first="10" last="0" length="0.25"/>
			<text name="text_window" model="ui.box_message" font_id="0" text_id="effect_chime_text" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 10 -1"/>
		</geometry>
	</resource>
</resources>
