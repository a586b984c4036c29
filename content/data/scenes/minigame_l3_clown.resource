<?xml version="1.0" encoding="utf-8"?>
<!-- The clown minigame: the board of 6 x 5 cells of 80 units (the grid is the xml "minigame_l3_clown"),
     the anchor on cell 0 0, the figure, the step highlight, a placeholder per clown cell and the clown prototype.
     The prototype stands at the form's origin (clowns made from it take its pose as their animation base), behind
     the full-screen backdrop; a clown guards up-left at its first facing and turns anticlockwise. -->
<resources>
	<resource name="minigame_l3_clown" type="scene_resource">
		<geometry name="backdrop" model="ui.dim" local="1 0 0 0 1 0 0 0 1 0 0 -2"/>
		<geometry name="board" model="mg_clown.board" motion="anim.std" local="1 0 0 0 1 0 0 0 1 512 370 -3">
			<add_motion name="end" first="20" last="30" length="1.0"/>
		</geometry>
		<geometry name="anchor" model="mg_clown.cell" x="0" y="0" local="1 0 0 0 1 0 0 0 1 312 530 -3"/>
		<geometry name="course" model="mg_clown.select" motion="anim.std" local="1 0 0 0 1 0 0 0 1 712 210 -4">
			<add_motion name="possible_course" first="20" last="30" length="0.8" loop="1"/>
		</geometry>
		<geometry name="select" model="mg_clown.select" visible="0" local="1 0 0 0 1 0 0 0 1 0 0 -4"/>
		<geometry name="person" model="mg_clown.person" motion="anim.std" local="1 0 0 0 1 0 0 0 1 312 530 -6">
			<add_motion name="reset" first="0" last="10" length="0.3"/>
			<add_motion name="kill" first="20" last="30" length="0.6"/>
		</geometry>
		<object name="clown_parent" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<object name="clown_2_0" local="1 0 0 0 1 0 0 0 1 472 530 -5"/>
			<object name="clown_3_0" local="1 0 0 0 1 0 0 0 1 552 530 -5"/>
			<object name="clown_1_1" local="1 0 0 0 1 0 0 0 1 392 450 -5"/>
			<object name="clown_4_2" local="1 0 0 0 1 0 0 0 1 632 370 -5"/>
		</object>
		<geometry name="clown" model="mg_clown.clown" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<add_motion name="state_1" first="57" last="66" length="0.4"/>
			<add_motion name="state_2" first="30" last="39" length="0.4"/>
			<add_motion name="state_3" first="39" last="48" length="0.4"/>
			<add_motion name="state_4" first="48" last="57" length="0.4"/>
		</geometry>
	</resource>
</resources>
