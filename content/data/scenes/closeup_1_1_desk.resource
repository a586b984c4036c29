<?xml version="1.0" encoding="utf-8"?>
<!-- The desk close-up: the drawer's key lock (seven clicks on the red key and five on the blue one bring its
     pictures to the eighth and the seventh position) and the first diary fragment, in the close-ups' frame with its
     close button. Each key turns 60 degrees a click ("state_1".."state_6"), each picture 45 degrees
     ("pic_1".."pic_8"). The background and the frame are "ignore": no pick, and not hidden for want of a tooltip; the
     background is marked "background" for the close-up's controller, made before the close-up is open. -->
<resources>
	<resource name="closeup_1_1_desk" type="scene_resource">
		<geometry name="background" model="locations.bg_closeup_1_1_desk" local="1 0 0 0 1 0 0 0 1 0 0 100" ignore="true" background="true"/>
		<subscene name="frame" scene="closeup_frame" ignore="true" local="1 0 0 0 1 0 0 0 1 512 420 60"/>
		<keylock_hardcode name="drawer_lock" scriptable="true" tooltip="true" click_enable="true" model="locations.keylock_plate" local="1 0 0 0 1 0 0 0 1 512 420 50">
			<geometry name="redkey" model="locations.key_red" collision="locations.hit_key" motion="locations.turns" local="1 0 0 0 1 0 0 0 1 -90 -50 -2">
				<add_motion name="state_1" first="105" last="106" length="0.3"/>
				<add_motion name="state_2" first="100" last="101" length="0.3"/>
				<add_motion name="state_3" first="101" last="102" length="0.3"/>
				<add_motion name="state_4" first="102" last="103" length="0.3"/>
				<add_motion name="state_5" first="103" last="104" length="0.3"/>
				<add_motion name="state_6" first="104" last="105" length="0.3"/>
			</geometry>
			<geometry name="bluekey" model="locations.key_blue" collision="locations.hit_key" motion="locations.turns" local="1 0 0 0 1 0 0 0 1 90 -50 -2">
				<add_motion name="state_1" first="105" last="106" length="0.3"/>
				<add_motion name="state_2" first="100" last="101" length="0.3"/>
				<add_motion name="state_3" first="101" last="102" length="0.3"/>
				<add_motion name="state_4" first="102" last="103" length="0.3"/>
				<add_motion name="state_5" first="103" last="104" length="0.3"/>
				<add_motion name="state_6" first="104" last="105" length="0.3"/>
			</geometry>
			<object name="pictures" local="1 0 0 0 1 0 0 0 1 0 0 0">
				<geometry name="pic_up" model="locations.key_picture" motion="locations.turns" local="1 0 0 0 1 0 0 0 1 -90 60 -2">
					<add_motion name="pic_1" first="207" last="208" length="0.3"/>
					<add_motion name="pic_2" first="200" last="201" length="0.3"/>
					<add_motion name="pic_3" first="201" last="202" length="0.3"/>
					<add_motion name="pic_4" first="202" last="203" length="0.3"/>
					<add_motion name="pic_5" first="203" last="204" length="0.3"/>
					<add_motion name="pic_6" first="204" last="205" length="0.3"/>
					<add_motion name="pic_7" first="205" last="206" length="0.3"/>
					<add_motion name="pic_8" first="206" last="207" length="0.3"/>
				</geometry>
				<geometry name="pic_down" model="locations.key_picture" motion="locations.turns" local="1 0 0 0 1 0 0 0 1 90 60 -2">
					<add_motion name="pic_1" first="207" last="208" length="0.3"/>
					<add_motion name="pic_2" first="200" last="201" length="0.3"/>
					<add_motion name="pic_3" first="201" last="202" length="0.3"/>
					<add_motion name="pic_4" first="202" last="203" length="0.3"/>
					<add_motion name="pic_5" first="203" last="204" length="0.3"/>
					<add_motion name="pic_6" first="204" last="205" length="0.3"/>
					<add_motion name="pic_7" first="205" last="206" length="0.3"/>
					<add_motion name="pic_8" first="206" last="207" length="0.3"/>
				</geometry>
			</object>
			<!-- The shut drawer, behind the keys: a press on the plate beside them tries the drawer, one on a key turns
			     the key. It goes with the lock. -->
			<object name="drawer" collision="locations.hit_drawer" scriptable="true" tooltip="true" click_enable="true" local="1 0 0 0 1 0 0 0 1 0 0 1"/>
		</keylock_hardcode>
		<!-- The open drawer takes the lock's place in the frame, the lamp base in it. -->
		<geometry name="drawer_open" model="locations.room_lock" scriptable="true" tooltip="true" click_enable="true" visible="false" local="1 0 0 0 1 0 0 0 1 512 420 45">
			<geometry name="lamp_base" model="locations.morph_disc" scriptable="true" tooltip="true" click_enable="true" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<diary_fragment name="fragment_1" model="locations.fragment" collision="locations.hit_fragment" scriptable="true" tooltip="true" click_enable="true" local="1 0 0 0 1 0 0 0 1 800 235 40"/>
		<geometry name="lamp_base_slot" model="locations.lamp" collision="locations.hit_lamp" local="1 0 0 0 1 0 0 0 1 200 240 44" scriptable="true" tooltip="true"/>
	</resource>
</resources>
