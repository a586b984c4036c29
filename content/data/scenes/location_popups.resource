<?xml version="1.0" encoding="utf-8"?>
<!-- The forms that open over a location: the item-received form "ispy_complete" (slots for one, two and three items,
     each a picture over its name, and a close button), the morph counter window and the dimmed shadow behind
     dialogues. The slots are geometry, so the item's model the form gives them is drawn. -->
<resources>
	<resource name="ispy_complete" type="scene_resource">
		<geometry name="dim" model="ui.dim" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 20">
			<add_motion name="appear" first="0" last="10" length="0.25"/>
			<add_motion name="disappear" first="10" last="0" length="0.25"/>
		</geometry>
		<geometry name="form" model="ui.window_profile_small" motion="anim.std" local="1 0 0 0 1 0 0 0 1 512 384 0">
			<add_motion name="appear" first="0" last="10" length="0.25"/>
			<add_motion name="disappear" first="10" last="0" length="0.25"/>
			<text name="title" model="ui.box_message" font_id="0" text_id="ispy_complete_title" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 75 -1"/>
			<geometry name="item1" local="1 0 0 0 1 0 0 0 1 -130 20 -1"><text name="text" model="ui.box_message" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 -50 -1"/></geometry>
			<geometry name="item2" local="1 0 0 0 1 0 0 0 1 0 20 -1"><text name="text" model="ui.box_message" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 -50 -1"/></geometry>
			<geometry name="item3" local="1 0 0 0 1 0 0 0 1 130 20 -1"><text name="text" model="ui.box_message" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 -50 -1"/></geometry>
			<geometry name="item21" local="1 0 0 0 1 0 0 0 1 -90 20 -1"><text name="text" model="ui.box_message" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 -50 -1"/></geometry>
			<geometry name="item22" local="1 0 0 0 1 0 0 0 1 90 20 -1"><text name="text" model="ui.box_message" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 -50 -1"/></geometry>
			<button name="close" model="ui.btn_ok" collision="ui.hit_button" local="1 0 0 0 1 0 0 0 1 0 -85 -2"/>
		</geometry>
	</resource>
	<resource name="morph_window" type="scene_resource">
		<geometry name="window" model="ui.window_profile_small" motion="anim.std" local="1 0 0 0 1 0 0 0 1 512 384 0">
			<add_motion name="appear" first="0" last="10" length="0.25"/>
			<add_motion name="disappear" first="10" last="0" length="0.25"/>
			<text name="text" model="ui.box_message" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
	</resource>
	<resource name="form_dialog_shadow" type="scene_resource">
		<geometry name="dim" model="ui.dim" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 30">
			<add_motion name="appear" first="0" last="10" length="0.25"/>
			<add_motion name="disappear" first="10" last="0" length="0.25"/>
		</geometry>
	</resource>
</resources>
