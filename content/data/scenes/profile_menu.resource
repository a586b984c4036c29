<?xml version="1.0" encoding="utf-8"?>
<!-- The profile menu: five player slots (menu items whose "selection" shows the slot's checked look), and the
     create, rename, delete and ok buttons. -->
<resources>
	<resource name="profile_menu" type="scene_resource">
		<geometry name="dim" model="ui.dim" local="1 0 0 0 1 0 0 0 1 0 0 20"/>
		<geometry name="window_users" model="ui.window_users" motion="anim.std" local="1 0 0 0 1 0 0 0 1 512 384 10">
			<add_motion name="appear" first="0" last="10" length="0.3"/>
			<add_motion name="disappear" first="10" last="0" length="0.3"/>
			<menu_item name="user_text_0" model="ui.box_slot" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 -90 140 -2">
				<geometry name="back" model="ui.user_slot" local="1 0 0 0 1 0 0 0 1 0 0 1"/>
				<radio name="selection" model="ui.user_slot" checked="true" local="1 0 0 0 1 0 0 0 1 0 0 0.5"/>
			</menu_item>
			<menu_item name="user_text_1" model="ui.box_slot" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 -90 98 -2">
				<geometry name="back" model="ui.user_slot" local="1 0 0 0 1 0 0 0 1 0 0 1"/>
				<radio name="selection" model="ui.user_slot" checked="true" local="1 0 0 0 1 0 0 0 1 0 0 0.5"/>
			</menu_item>
			<menu_item name="user_text_2" model="ui.box_slot" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 -90 56 -2">
				<geometry name="back" model="ui.user_slot" local="1 0 0 0 1 0 0 0 1 0 0 1"/>
				<radio name="selection" model="ui.user_slot" checked="true" local="1 0 0 0 1 0 0 0 1 0 0 0.5"/>
			</menu_item>
			<menu_item name="user_text_3" model="ui.box_slot" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 -90 14 -2">
				<geometry name="back" model="ui.user_slot" local="1 0 0 0 1 0 0 0 1 0 0 1"/>
				<radio name="selection" model="ui.user_slot" checked="true" local="1 0 0 0 1 0 0 0 1 0 0 0.5"/>
			</menu_item>
			<menu_item name="user_text_4" model="ui.box_slot" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 -90 -28 -2">
				<geometry name="back" model="ui.user_slot" local="1 0 0 0 1 0 0 0 1 0 0 1"/>
				<radio name="selection" model="ui.user_slot" checked="true" local="1 0 0 0 1 0 0 0 1 0 0 0.5"/>
			</menu_item>
			<button name="create" model="ui.btn_create" collision="ui.hit_small" local="1 0 0 0 1 0 0 0 1 140 140 -1"/>
			<button name="rename" model="ui.btn_rename" collision="ui.hit_small" local="1 0 0 0 1 0 0 0 1 140 88 -1"/>
			<button name="delete" model="ui.btn_delete" collision="ui.hit_small" local="1 0 0 0 1 0 0 0 1 140 36 -1"/>
			<button name="ok" model="ui.btn_ok" collision="ui.hit_small" local="1 0 0 0 1 0 0 0 1 0 -170 -1"/>
		</geometry>
	</resource>
</resources>
