<?xml version="1.0" encoding="utf-8"?>
<!-- The tutorial's tips: four arrows pointing at the object a tip talks about (the form is placed on it), each
     with its window: the tip's text and the check box that switches the tutorial off. "lt" points at the panel's
     hint button in the lower right corner and "dr" at the diary's map tab near the top: their windows lie towards
     the middle of the screen, where they are seen whole; "dr"'s low on the journal's pages, under their text. -->
<resources>
	<resource name="arrow_help" type="scene_resource">
		<geometry name="arrow_d" model="cursors.g_help_down" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 70 0">
			<add_motion name="appear2" first="0" last="10" length="0.3"/>
			<add_motion name="disappear2" first="10" last="0" length="0.3"/>
			<geometry name="help_window" model="ui.window_profile_small" local="1 0 0 0 1 0 0 0 1 0 260 0">
				<text name="text_help" model="ui.box_message" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 20 -1"/>
				<checkbox name="skiptutor" model="ui.checkbox" local="1 0 0 0 1 0 0 0 1 -120 -80 -1"/>
				<text name="label_skiptutor" model="ui.box_label" font_id="0" text_id="skip_tutorial" alignment="lc" local="1 0 0 0 1 0 0 0 1 40 -80 -1"/>
			</geometry>
		</geometry>
		<geometry name="arrow_lt" model="cursors.g_ul" motion="anim.std" local="1 0 0 0 1 0 0 0 1 20 -40 0">
			<add_motion name="appear2" first="0" last="10" length="0.3"/>
			<add_motion name="disappear2" first="10" last="0" length="0.3"/>
			<geometry name="help_window" model="ui.window_profile_small" local="1 0 0 0 1 0 0 0 1 -290 200 0">
				<text name="text_help" model="ui.box_message" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 20 -1"/>
				<checkbox name="skiptutor" model="ui.checkbox" local="1 0 0 0 1 0 0 0 1 -120 -80 -1"/>
				<text name="label_skiptutor" model="ui.box_label" font_id="0" text_id="skip_tutorial" alignment="lc" local="1 0 0 0 1 0 0 0 1 40 -80 -1"/>
			</geometry>
		</geometry>
		<geometry name="arrow_rt" model="cursors.g_ur" motion="anim.std" local="1 0 0 0 1 0 0 0 1 -60 -60 0">
			<add_motion name="appear2" first="0" last="10" length="0.3"/>
			<add_motion name="disappear2" first="10" last="0" length="0.3"/>
			<geometry name="help_window" model="ui.window_profile_small" local="1 0 0 0 1 0 0 0 1 -300 -160 0">
				<text name="text_help" model="ui.box_message" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 20 -1"/>
				<checkbox name="skiptutor" model="ui.checkbox" local="1 0 0 0 1 0 0 0 1 -120 -80 -1"/>
				<text name="label_skiptutor" model="ui.box_label" font_id="0" text_id="skip_tutorial" alignment="lc" local="1 0 0 0 1 0 0 0 1 40 -80 -1"/>
			</geometry>
		</geometry>
		<geometry name="arrow_dr" model="cursors.g_help_down" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 60 0">
			<add_motion name="appear2" first="0" last="10" length="0.3"/>
			<add_motion name="disappear2" first="10" last="0" length="0.3"/>
			<geometry name="help_window" model="ui.window_profile_small" local="1 0 0 0 1 0 0 0 1 270 -490 0">
				<text name="text_help" model="ui.box_message" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 20 -1"/>
				<checkbox name="skiptutor" model="ui.checkbox" local="1 0 0 0 1 0 0 0 1 -120 -80 -1"/>
				<text name="label_skiptutor" model="ui.box_label" font_id="0" text_id="skip_tutorial" alignment="lc" local="1 0 0 0 1 0 0 0 1 40 -80 -1"/>
			</geometry>
		</geometry>
	</resource>
</resources>
