<?xml version="1.0" encoding="utf-8"?>
<!-- The Cabinet: the background, the close-up frame with its close button (behind the lock) and the dial lock "cabinet_lock" (the dial "arrow" turns clockwise with its
     one-turn "move"; "back/number_01".."number_04" show the entered digits; "clear" empties them); behind it, hidden
     until the code opens the cabinet, the slime man and the crank. -->
<resources>
	<resource name="location_3_2" type="scene_resource">
		<geometry name="background" model="locations.bg_location_3_2" local="1 0 0 0 1 0 0 0 1 0 0 100" ignore="true"/>
		<subscene name="frame" scene="closeup_frame" ignore="true" local="1 0 0 0 1 0 0 0 1 512 384 90"/>
		<geometry name="slimeman" model="locations.slimeman" local="1 0 0 0 1 0 0 0 1 420 384 60" visible="0" scriptable="true" tooltip="true"/>
		<geometry name="crank" model="locations.crank" local="1 0 0 0 1 0 0 0 1 620 384 60" visible="0" scriptable="true" tooltip="true"/>
		<codelock_hardcode name="cabinet_lock" scriptable="true" tooltip="true" click_enable="true" model="locations.codelock_plate" local="1 0 0 0 1 0 0 0 1 512 384 50">
			<geometry name="arrow" model="locations.codelock_dial" collision="locations.hit_dial" motion="locations.turns" local="1 0 0 0 1 0 0 0 1 0 30 -2">
				<add_motion name="move" first="0" last="60" length="1.0"/>
			</geometry>
			<object name="back" local="1 0 0 0 1 0 0 0 1 0 -110 -2">
				<geometry name="cell_1" model="locations.codelock_digit" local="1 0 0 0 1 0 0 0 1 -84 0 0"/>
				<geometry name="cell_2" model="locations.codelock_digit" local="1 0 0 0 1 0 0 0 1 -28 0 0"/>
				<geometry name="cell_3" model="locations.codelock_digit" local="1 0 0 0 1 0 0 0 1 28 0 0"/>
				<geometry name="cell_4" model="locations.codelock_digit" local="1 0 0 0 1 0 0 0 1 84 0 0"/>
				<text name="number_01" model="locations.codelock_digit" font_id="1" alignment="cc" local="1 0 0 0 1 0 0 0 1 -84 0 -1"/>
				<text name="number_02" model="locations.codelock_digit" font_id="1" alignment="cc" local="1 0 0 0 1 0 0 0 1 -28 0 -1"/>
				<text name="number_03" model="locations.codelock_digit" font_id="1" alignment="cc" local="1 0 0 0 1 0 0 0 1 28 0 -1"/>
				<text name="number_04" model="locations.codelock_digit" font_id="1" alignment="cc" local="1 0 0 0 1 0 0 0 1 84 0 -1"/>
			</object>
			<button name="clear" model="locations.codelock_clear" collision="locations.hit_clear" local="1 0 0 0 1 0 0 0 1 105 140 -2"/>
		</codelock_hardcode>
	</resource>
</resources>
