<?xml version="1.0" encoding="utf-8"?>
<!-- The clown minigame: the board of 6 x 5 cells of 80 units (the grid is the xml "minigame_l3_clown"),
     the anchor on cell 0 0, the figure and the step highlight (both placed by the minigame at depth 0, in front of
     the board), a placeholder per clown cell and the clown prototype.
     The prototype stands at the form's origin (clowns made from it take its pose as their animation base) and is
     clear: a clown shows once a facing clip has posed it, so the board has no clown of the first facing "1". A
     clown guards up-left at facing 0 and turns anticlockwise. -->
<resources>
	<resource name="minigame_l3_clown" type="scene_resource">
		<geometry name="backdrop" model="ui.dim" local="1 0 0 0 1 0 0 0 1 0 0 8"/>
		<!-- The rules above the board: the panel's minigame page shows them too, but a panel slid out cannot be
		     brought back while a minigame covers its strip. -->
		<text name="rules" model="panel.box_title" font_id="0" alignment="cc" text_id="minigames\minigame_l3_clown" local="1 0 0 0 1 0 0 0 1 512 640 5"/>
		<geometry name="board" model="mg_clown.board" motion="anim.std" local="1 0 0 0 1 0 0 0 1 512 370 6">
			<add_motion name="end" first="20" last="30" length="1.0"/>
		</geometry>
		<geometry name="anchor" model="mg_clown.cell" x="0" y="0" local="1 0 0 0 1 0 0 0 1 312 530 6"/>
		<geometry name="course" model="mg_clown.select" motion="anim.std" local="1 0 0 0 1 0 0 0 1 712 210 4">
			<add_motion name="possible_course" first="20" last="30" length="0.8" loop="1"/>
		</geometry>
		<geometry name="select" model="mg_clown.select" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		<geometry name="person" model="mg_clown.person" motion="anim.std" local="1 0 0 0 1 0 0 0 1 312 530 0">
			<add_motion name="reset" first="0" last="10" length="0.3"/>
			<add_motion name="kill" first="20" last="30" length="0.6"/>
		</geometry>
		<object name="clown_parent" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<object name="clown_3_1" local="1 0 0 0 1 0 0 0 1 552 450 -2"/>
			<object name="clown_1_2" local="1 0 0 0 1 0 0 0 1 392 370 -2"/>
			<object name="clown_5_2" local="1 0 0 0 1 0 0 0 1 712 370 -2"/>
			<object name="clown_0_4" local="1 0 0 0 1 0 0 0 1 312 210 -2"/>
		</object>
		<geometry name="clown" model="mg_clown.clown" motion="anim.std" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<add_motion name="state_1" first="57" last="66" length="0.4"/>
			<add_motion name="state_2" first="30" last="39" length="0.4"/>
			<add_motion name="state_3" first="39" last="48" length="0.4"/>
			<add_motion name="state_4" first="48" last="57" length="0.4"/>
		</geometry>
	</resource>
</resources>
