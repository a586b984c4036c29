<?xml version="1.0" encoding="utf-8"?>
<!-- The gate minigame: four disks in a row that turn a quarter per click (each points up at angle 0), over
     the bar they hold; "startgame" pulses the window, "endgame" slides the bar away. -->
<resources>
	<resource name="minigame_l2_gate" type="scene_resource">
		<geometry name="window" model="mg_gate.window" motion="anim.std" local="1 0 0 0 1 0 0 0 1 512 384 30">
			<add_motion name="startgame" first="20" last="30" length="0.6"/>
		</geometry>
		<!-- The rules in the window's title band: the panel's minigame page shows them too, but a panel slid out
		     cannot be brought back while a minigame covers its strip. -->
		<text name="rules" model="panel.box_title" font_id="0" alignment="cc" text_id="minigames\minigame_l2_gate" local="1 0 0 0 1 0 0 0 1 512 622 29"/>
		<geometry name="bar" model="mg_gate.bar" motion="anim.std" local="1 0 0 0 1 0 0 0 1 512 400 20">
			<add_motion name="endgame" first="10" last="0" length="0.8"/>
		</geometry>
		<geometry name="disk1" model="mg_gate.disk" collision="mg_gate.hit_disk" motion="anim.std" local="1 0 0 0 1 0 0 0 1 287 400 10">
			<add_motion name="move" first="30" last="66" length="1.0"/>
		</geometry>
		<geometry name="disk2" model="mg_gate.disk" collision="mg_gate.hit_disk" motion="anim.std" local="1 0 0 0 1 0 0 0 1 437 400 10">
			<add_motion name="move" first="30" last="66" length="1.0"/>
		</geometry>
		<geometry name="disk3" model="mg_gate.disk" collision="mg_gate.hit_disk" motion="anim.std" local="1 0 0 0 1 0 0 0 1 587 400 10">
			<add_motion name="move" first="30" last="66" length="1.0"/>
		</geometry>
		<geometry name="disk4" model="mg_gate.disk" collision="mg_gate.hit_disk" motion="anim.std" local="1 0 0 0 1 0 0 0 1 737 400 10">
			<add_motion name="move" first="30" last="66" length="1.0"/>
		</geometry>
	</resource>
</resources>
