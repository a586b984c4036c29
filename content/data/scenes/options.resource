<?xml version="1.0" encoding="utf-8"?>
<!-- The options menu: four check boxes (4 x 2 atlas looks) with their labels in a focus group, the sound and music
     sliders with their plus and minus buttons, help, back to the main menu, and close. -->
<resources>
	<resource name="options" type="scene_resource">
		<geometry name="dim" model="ui.dim" local="1 0 0 0 1 0 0 0 1 0 0 20"/>
		<geometry name="window_options" model="ui.window_options" motion="anim.std" local="1 0 0 0 1 0 0 0 1 512 384 10">
			<add_motion name="appear" first="0" last="10" length="0.3"/>
			<add_motion name="disappear" first="10" last="0" length="0.3"/>
			<checkbox name="fullscreen" model="ui.checkbox" local="1 0 0 0 1 0 0 0 1 -200 140 -1"/>
			<checkbox name="low_quality" model="ui.checkbox" local="1 0 0 0 1 0 0 0 1 -200 100 -1"/>
			<checkbox name="hardware_cursor" model="ui.checkbox" local="1 0 0 0 1 0 0 0 1 -200 60 -1"/>
			<checkbox name="system_cursor" model="ui.checkbox" local="1 0 0 0 1 0 0 0 1 -200 20 -1"/>
			<!-- The check boxes' labels take the keyboard focus (arrows, or the mouse moving up and down): the focused one
			     pulses. -->
			<focus_group name="labels" vertical="true" local="1 0 0 0 1 0 0 0 1 0 0 0">
				<text name="label_fullscreen" model="ui.box_label_left" font_id="0" text_id="options_fullscreen" alignment="lc" motion="anim.std" local="1 0 0 0 1 0 0 0 1 -170 140 -1">
					<add_motion name="normal" first="80" last="90" length="0.1"/>
					<add_motion name="focused" first="20" last="30" length="0.6" loop="1"/>
					<add_motion name="pushed" first="25" last="25" length="0.1"/>
				</text>
				<text name="label_low_quality" model="ui.box_label_left" font_id="0" text_id="options_low_quality" alignment="lc" motion="anim.std" local="1 0 0 0 1 0 0 0 1 -170 100 -1">
					<add_motion name="normal" first="80" last="90" length="0.1"/>
					<add_motion name="focused" first="20" last="30" length="0.6" loop="1"/>
					<add_motion name="pushed" first="25" last="25" length="0.1"/>
				</text>
				<text name="label_hardware_cursor" model="ui.box_label_left" font_id="0" text_id="options_hardware_cursor" alignment="lc" motion="anim.std" local="1 0 0 0 1 0 0 0 1 -170 60 -1">
					<add_motion name="normal" first="80" last="90" length="0.1"/>
					<add_motion name="focused" first="20" last="30" length="0.6" loop="1"/>
					<add_motion name="pushed" first="25" last="25" length="0.1"/>
				</text>
				<text name="label_system_cursor" model="ui.box_label_left" font_id="0" text_id="options_system_cursor" alignment="lc" motion="anim.std" local="1 0 0 0 1 0 0 0 1 -170 20 -1">
					<add_motion name="normal" first="80" last="90" length="0.1"/>
					<add_motion name="focused" first="20" last="30" length="0.6" loop="1"/>
					<add_motion name="pushed" first="25" last="25" length="0.1"/>
				</text>
			</focus_group>
			<text name="label_sound" model="ui.box_label" font_id="0" text_id="options_sound" alignment="lc" local="1 0 0 0 1 0 0 0 1 -85 -32 -1"/>
			<slider name="sound" min="0" max="100" local="1 0 0 0 1 0 0 0 1 60 -32 -1">
				<geometry name="track" model="ui.slider_track" object="tracker" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
				<geometry name="fill" model="ui.slider_fill" motion="anim.std" local="1 0 0 0 1 0 0 0 1 -148 0 -1">
					<add_motion name="fill" first="110" last="120" length="1"/>
				</geometry>
				<geometry name="thumb" model="ui.slider_thumb" object="button" local="1 0 0 0 1 0 0 0 1 -140 0 -2"/>
				<button name="minus" model="ui.btn_minus" local="1 0 0 0 1 0 0 0 1 -120 -32 -1"/>
				<button name="plus" model="ui.btn_plus" local="1 0 0 0 1 0 0 0 1 120 -32 -1"/>
			</slider>
			<text name="label_music" model="ui.box_label" font_id="0" text_id="options_music" alignment="lc" local="1 0 0 0 1 0 0 0 1 -85 -102 -1"/>
			<slider name="music" min="0" max="100" local="1 0 0 0 1 0 0 0 1 60 -102 -1">
				<geometry name="track" model="ui.slider_track" object="tracker" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
				<geometry name="fill" model="ui.slider_fill" motion="anim.std" local="1 0 0 0 1 0 0 0 1 -148 0 -1">
					<add_motion name="fill" first="110" last="120" length="1"/>
				</geometry>
				<geometry name="thumb" model="ui.slider_thumb" object="button" local="1 0 0 0 1 0 0 0 1 -140 0 -2"/>
				<button name="minus" model="ui.btn_minus" local="1 0 0 0 1 0 0 0 1 -120 -32 -1"/>
				<button name="plus" model="ui.btn_plus" local="1 0 0 0 1 0 0 0 1 120 -32 -1"/>
			</slider>
			<button name="help" model="ui.btn_help" collision="ui.hit_small" local="1 0 0 0 1 0 0 0 1 -110 -184 -1"/>
			<button name="to_main_menu" model="ui.btn_to_main_menu" local="1 0 0 0 1 0 0 0 1 80 -184 -1"/>
			<button name="close" model="ui.btn_close" local="1 0 0 0 1 0 0 0 1 215 190 -1"/>
		</geometry>
	</resource>
</resources>
