<?xml version="1.0" encoding="utf-8"?>
<!-- The Yes/No box: a title, a question and the "yes" and "no" buttons over a dimmed screen.
     It stands in front of every menu and form (z -1500 and nearer; the options menu draws at -1000), so that the
     form that opens it never hides it. -->
<resources>
	<resource name="mb_yn" type="scene_resource">
		<geometry name="dim" model="ui.dim" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 -1500">
			<add_motion name="appear" first="0" last="10" length="0.25"/>
			<add_motion name="disappear" first="10" last="0" length="0.25"/>
		</geometry>
		<geometry name="window_profile_small" model="ui.window_profile_small" motion="anim.std" local="1 0 0 0 1 0 0 0 1 512 384 -1510">
			<add_motion name="appear" first="0" last="10" length="0.25"/>
			<add_motion name="disappear" first="10" last="0" length="0.25"/>
			<text name="text_title" model="ui.box_title" font_id="1" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 82 -1"/>
			<text name="text_window" model="ui.box_message" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 10 -1"/>
			<button name="yes" model="ui.btn_yes" local="1 0 0 0 1 0 0 0 1 -85 -78 -1"/>
			<button name="no" model="ui.btn_no" local="1 0 0 0 1 0 0 0 1 85 -78 -1"/>
		</geometry>
	</resource>
</resources>
