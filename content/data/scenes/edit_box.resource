<?xml version="1.0" encoding="utf-8"?>
<!-- The edit box: a title, a prompt, the line of text to enter and the "ok" and "cancel" buttons.
     It stands in front of every menu and form (z -1500 and nearer; the options menu draws at -1000), so that the
     form that opens it never hides it. -->
<resources>
	<resource name="edit_box" type="scene_resource">
		<geometry name="dim" model="ui.dim" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 -1500">
			<add_motion name="appear" first="0" last="10" length="0.25"/>
			<add_motion name="disappear" first="10" last="0" length="0.25"/>
		</geometry>
		<geometry name="window_profile_small_q" model="ui.window_profile_small_q" motion="anim.std" local="1 0 0 0 1 0 0 0 1 512 384 -1510">
			<add_motion name="appear" first="0" last="10" length="0.25"/>
			<add_motion name="disappear" first="10" last="0" length="0.25"/>
			<text name="text_title" model="ui.box_title" font_id="1" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 108 -1"/>
			<text name="text_window" model="ui.box_message" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 52 -1"/>
			<geometry name="edit_field" model="ui.edit_field" local="1 0 0 0 1 0 0 0 1 0 -12 -1"/>
			<editbox name="edit_box" model="ui.box_edit" font_id="0" max_length="20" alignment="lc" local="1 0 0 0 1 0 0 0 1 0 -12 -2"/>
			<button name="ok" model="ui.btn_ok" local="1 0 0 0 1 0 0 0 1 -85 -100 -1"/>
			<button name="cancel" model="ui.btn_cancel" local="1 0 0 0 1 0 0 0 1 85 -100 -1"/>
		</geometry>
	</resource>
</resources>
