<?xml version="1.0" encoding="utf-8"?>
<!-- The desk close-up: the drawer's key lock (seven clicks on the red key and five on the blue one bring its
     pictures to the eighth and the seventh position) and the first diary fragment. Each key turns 60 degrees a
     click ("state_1".."state_6"), each picture 45 degrees ("pic_1".."pic_8"). -->
<resources>
	<resource name="closeup_1_1_desk" type="scene_resource">
		<geometry name="background" model="locations.bg_closeup_1_1_desk" local="1 0 0 0 1 0 0 0 1 0 0 100"/>
		<keylock_hardcode name="drawer_lock" scriptable="true" tooltip="true" click_enable="true" model="locations.keylock_plate" local="1 0 0 0 1 0 0 0 1 512 420 50">
			<geometry name="redkey" model="locations.key_red" collision="locations.hit_key" motion="anim.std" local="1 0 0 0 1 0 0 0 1 -90 -50 -2">
				<add_motion name="state_1" first="36" last="30" length="0.3"/>
				<add_motion name="state_2" first="66" last="60" length="0.3"/>
				<add_motion name="state_3" first="60" last="54" length="0.3"/>
				<add_motion name="state_4" first="54" last="48" length="0.3"/>
				<add_motion name="state_5" first="48" last="42" length="0.3"/>
				<add_motion name="state_6" first="42" last="36" length="0.3"/>
			</geometry>
			<geometry name="bluekey" model="locations.key_blue" collision="locations.hit_key" motion="anim.std" local="1 0 0 0 1 0 0 0 1 90 -50 -2">
				<add_motion name="state_1" first="36" last="30" length="0.3"/>
				<add_motion name="state_2" first="66" last="60" length="0.3"/>
				<add_motion name="state_3" first="60" last="54" length="0.3"/>
				<add_motion name="state_4" first="54" last="48" length="0.3"/>
				<add_motion name="state_5" first="48" last="42" length="0.3"/>
				<add_motion name="state_6" first="42" last="36" length="0.3"/>
			</geometry>
			<object name="pictures" local="1 0 0 0 1 0 0 0 1 0 0 0">
				<geometry name="pic_up" model="locations.key_picture" motion="anim.std" local="1 0 0 0 1 0 0 0 1 -90 60 -2">
					<add_motion name="pic_1" first="34.5" last="30" length="0.3"/>
					<add_motion name="pic_2" first="66" last="61.5" length="0.3"/>
					<add_motion name="pic_3" first="61.5" last="57" length="0.3"/>
					<add_motion name="pic_4" first="57" last="52.5" length="0.3"/>
					<add_motion name="pic_5" first="52.5" last="48" length="0.3"/>
					<add_motion name="pic_6" first="48" last="43.5" length="0.3"/>
					<add_motion name="pic_7" first="43.5" last="39" length="0.3"/>
					<add_motion name="pic_8" first="39" last="34.5" length="0.3"/>
				</geometry>
				<geometry name="pic_down" model="locations.key_picture" motion="anim.std" local="1 0 0 0 1 0 0 0 1 90 60 -2">
					<add_motion name="pic_1" first="34.5" last="30" length="0.3"/>
					<add_motion name="pic_2" first="66" last="61.5" length="0.3"/>
					<add_motion name="pic_3" first="61.5" last="57" length="0.3"/>
					<add_motion name="pic_4" first="57" last="52.5" length="0.3"/>
					<add_motion name="pic_5" first="52.5" last="48" length="0.3"/>
					<add_motion name="pic_6" first="48" last="43.5" length="0.3"/>
					<add_motion name="pic_7" first="43.5" last="39" length="0.3"/>
					<add_motion name="pic_8" first="39" last="34.5" length="0.3"/>
				</geometry>
			</object>
		</keylock_hardcode>
		<geometry name="drawer_open" model="locations.room_lock" scriptable="true" tooltip="true" click_enable="true" visible="false" local="1 0 0 0 1 0 0 0 1 512 220 45">
			<geometry name="lamp_base" model="locations.morph_disc" scriptable="true" tooltip="true" click_enable="true" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
		</geometry>
		<diary_fragment name="fragment_1" model="locations.fragment" collision="locations.hit_fragment" scriptable="true" tooltip="true" click_enable="true" local="1 0 0 0 1 0 0 0 1 820 160 40"/>
	</resource>
</resources>
