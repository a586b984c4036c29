<?xml version="1.0" encoding="utf-8"?>
<!-- The Cabinet: the background, the close-up frame with its close button (behind the lock) and the dial lock "cabinet_lock" (the dial "arrow" turns clockwise with its
     one-turn "move"; "back/number_01".."number_04" show the entered digits; "clear" empties them; "marks" are the digits round the dial); behind it, hidden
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
			<!-- The digits round the dial, a tenth of a turn apart clockwise from 0 at the top: the dial enters the one
			     its red line points at. -->
			<object name="marks" local="1 0 0 0 1 0 0 0 1 0 0 0">
				<text name="mark_0" model="locations.codelock_mark" font_id="1" alignment="cc" text="0" local="1 0 0 0 1 0 0 0 1 0 130 -2"/>
				<text name="mark_1" model="locations.codelock_mark" font_id="1" alignment="cc" text="1" local="1 0 0 0 1 0 0 0 1 59 111 -2"/>
				<text name="mark_2" model="locations.codelock_mark" font_id="1" alignment="cc" text="2" local="1 0 0 0 1 0 0 0 1 95 61 -2"/>
				<text name="mark_3" model="locations.codelock_mark" font_id="1" alignment="cc" text="3" local="1 0 0 0 1 0 0 0 1 95 -1 -2"/>
				<text name="mark_4" model="locations.codelock_mark" font_id="1" alignment="cc" text="4" local="1 0 0 0 1 0 0 0 1 59 -51 -2"/>
				<text name="mark_5" model="locations.codelock_mark" font_id="1" alignment="cc" text="5" local="1 0 0 0 1 0 0 0 1 0 -70 -2"/>
				<text name="mark_6" model="locations.codelock_mark" font_id="1" alignment="cc" text="6" local="1 0 0 0 1 0 0 0 1 -59 -51 -2"/>
				<text name="mark_7" model="locations.codelock_mark" font_id="1" alignment="cc" text="7" local="1 0 0 0 1 0 0 0 1 -95 -1 -2"/>
				<text name="mark_8" model="locations.codelock_mark" font_id="1" alignment="cc" text="8" local="1 0 0 0 1 0 0 0 1 -95 61 -2"/>
				<text name="mark_9" model="locations.codelock_mark" font_id="1" alignment="cc" text="9" local="1 0 0 0 1 0 0 0 1 -59 111 -2"/>
			</object>
			<button name="clear" model="locations.codelock_clear" collision="locations.hit_clear" local="1 0 0 0 1 0 0 0 1 105 140 -2"/>
		</codelock_hardcode>
	</resource>
</resources>
