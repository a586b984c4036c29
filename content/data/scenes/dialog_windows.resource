<?xml version="1.0" encoding="utf-8"?>
<!-- The speakers' dialogue windows: "cloud/text" shows the line. A window is brought in unseen and shows only while
     its speaker talks: "dialogue_start" fades it in, "dialogue_stop" out, and "move_in" / "move_out" hold it clear,
     so a speaker waiting for their turn (whose cloud still holds the first line) shows nothing. The moods ("talk",
     "smile") pulse the line, not the cloud: a mood on the cloud would replace its "dialogue_start", and the closing
     plays "dialogue_stop" only on a cloud still at "dialogue_start" (else it goes at once by "move_out"). The windows
     stand above the panel's inventory strip. -->
<resources>
	<resource name="dialog_window_mira" type="scene_resource">
		<geometry name="cloud" model="ui.window_profile_small" motion="anim.std" local="1 0 0 0 1 0 0 0 1 250 250 0">
			<add_motion name="move_in" first="0" last="0" length="0.3"/>
			<add_motion name="move_out" first="0" last="0" length="0.3"/>
			<add_motion name="dialogue_start" first="0" last="10" length="0.2"/>
			<add_motion name="dialogue_stop" first="10" last="0" length="0.2"/>
			<text name="name" model="ui.box_title" font_id="1" text="Mira" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 82 -1"/>
			<text name="text" model="ui.box_message" font_id="0" alignment="cc" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 -10 -1">
				<add_motion name="talk_show" first="20" last="30" length="0.2"/>
				<add_motion name="talk_hide" first="80" last="90" length="0.1"/>
				<add_motion name="smile_show" first="20" last="30" length="0.2"/>
				<add_motion name="smile_hide" first="80" last="90" length="0.1"/>
			</text>
		</geometry>
	</resource>
	<resource name="dialog_window_ada" type="scene_resource">
		<geometry name="cloud" model="ui.window_profile_small" motion="anim.std" local="1 0 0 0 1 0 0 0 1 774 250 0">
			<add_motion name="move_in" first="0" last="0" length="0.3"/>
			<add_motion name="move_out" first="0" last="0" length="0.3"/>
			<add_motion name="dialogue_start" first="0" last="10" length="0.2"/>
			<add_motion name="dialogue_stop" first="10" last="0" length="0.2"/>
			<text name="name" model="ui.box_title" font_id="1" text="Ada" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 82 -1"/>
			<text name="text" model="ui.box_message" font_id="0" alignment="cc" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 -10 -1">
				<add_motion name="talk_show" first="20" last="30" length="0.2"/>
				<add_motion name="talk_hide" first="80" last="90" length="0.1"/>
				<add_motion name="smile_show" first="20" last="30" length="0.2"/>
				<add_motion name="smile_hide" first="80" last="90" length="0.1"/>
			</text>
		</geometry>
	</resource>
	<resource name="dialog_window_note" type="scene_resource">
		<geometry name="cloud" model="ui.window_profile_small" motion="anim.std" local="1 0 0 0 1 0 0 0 1 512 560 0">
			<add_motion name="move_in" first="0" last="0" length="0.3"/>
			<add_motion name="move_out" first="0" last="0" length="0.3"/>
			<add_motion name="dialogue_start" first="0" last="10" length="0.2"/>
			<add_motion name="dialogue_stop" first="10" last="0" length="0.2"/>
			<text name="name" model="ui.box_title" font_id="1" text="A note" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 82 -1"/>
			<text name="text" model="ui.box_message" font_id="0" alignment="cc" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 -10 -1">
				<add_motion name="talk_show" first="20" last="30" length="0.2"/>
				<add_motion name="talk_hide" first="80" last="90" length="0.1"/>
				<add_motion name="smile_show" first="20" last="30" length="0.2"/>
				<add_motion name="smile_hide" first="80" last="90" length="0.1"/>
			</text>
		</geometry>
	</resource>
</resources>
