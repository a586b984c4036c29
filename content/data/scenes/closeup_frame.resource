<?xml version="1.0" encoding="utf-8"?>
<!-- The frame every close-up shows around its picture, with its close button; close-ups take it in through a
     subscene named "frame" ("scene"="closeup_frame"), which gives them "frame/close". -->
<resources>
	<resource name="closeup_frame" type="scene_resource">
		<geometry name="frame_art" model="ui.window_profile_small_q" local="1 0 0 0 1 0 0 0 1 0 0 1"/>
		<button name="close" model="ui.btn_close" local="1 0 0 0 1 0 0 0 1 200 125 0"/>
	</resource>
</resources>
