<?xml version="1.0" encoding="utf-8"?>
<!-- The Doll House: the house logic "house_logic", five rooms (each shows the child named after its state and
     plays "hide" on the look it leaves; "begin", "play" and "loop" run the room's scene on the shown look), the
     locks "lock1", "lock2" and "lock6" the scenario hides as rooms open, and the scenes the house replays. The
     background, the logic and the rooms' holder are "ignore": a location hides the objects it neither picks nor
     names in a tooltip. -->
<resources>
	<resource name="figurehouse" type="scene_resource">
		<geometry name="background" model="locations.bg_figurehouse" local="1 0 0 0 1 0 0 0 1 0 0 100" ignore="true"/>
		<figurehouse_hardcode name="house_logic" ignore="true" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
		<object name="rooms" ignore="true" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<room name="room1" collision="locations.hit_room" scriptable="true" tooltip="true" click_enable="true" item1="(3)slimeman" item2="(2)boy" local="1 0 0 0 1 0 0 0 1 200 520 50">
				<geometry name="chain" model="locations.room_chain" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="hide" first="10" last="0" length="0.4"/>
					<add_motion name="begin" first="20" last="30" length="0.4"/>
					<add_motion name="play" first="20" last="30" length="0.6"/>
					<add_motion name="loop" first="80" last="90" length="0.5"/>
				</geometry>
				<geometry name="dark_good" model="locations.room_dark_good" motion="anim.std" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="hide" first="10" last="0" length="0.4"/>
					<add_motion name="begin" first="20" last="30" length="0.4"/>
					<add_motion name="play" first="20" last="30" length="0.6"/>
					<add_motion name="loop" first="80" last="90" length="0.5"/>
				</geometry>
				<geometry name="dark_evil" model="locations.room_dark_evil" motion="anim.std" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="hide" first="10" last="0" length="0.4"/>
					<add_motion name="begin" first="20" last="30" length="0.4"/>
					<add_motion name="play" first="20" last="30" length="0.6"/>
					<add_motion name="loop" first="80" last="90" length="0.5"/>
				</geometry>
				<geometry name="good" model="locations.room_good" motion="anim.std" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="hide" first="10" last="0" length="0.4"/>
					<add_motion name="begin" first="20" last="30" length="0.4"/>
					<add_motion name="play" first="20" last="30" length="0.6"/>
					<add_motion name="loop" first="80" last="90" length="0.5"/>
				</geometry>
				<geometry name="evil" model="locations.room_evil" motion="anim.std" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="hide" first="10" last="0" length="0.4"/>
					<add_motion name="begin" first="20" last="30" length="0.4"/>
					<add_motion name="play" first="20" last="30" length="0.6"/>
					<add_motion name="loop" first="80" last="90" length="0.5"/>
				</geometry>
			</room>
			<room name="room2" collision="locations.hit_room" scriptable="true" tooltip="true" click_enable="true" item1="(6)police_doll" item2="(3)slimeman" local="1 0 0 0 1 0 0 0 1 512 520 50">
				<geometry name="chain" model="locations.room_chain" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="hide" first="10" last="0" length="0.4"/>
					<add_motion name="begin" first="20" last="30" length="0.4"/>
					<add_motion name="play" first="20" last="30" length="0.6"/>
					<add_motion name="loop" first="80" last="90" length="0.5"/>
				</geometry>
				<geometry name="dark_good" model="locations.room_dark_good" motion="anim.std" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="hide" first="10" last="0" length="0.4"/>
					<add_motion name="begin" first="20" last="30" length="0.4"/>
					<add_motion name="play" first="20" last="30" length="0.6"/>
					<add_motion name="loop" first="80" last="90" length="0.5"/>
				</geometry>
				<geometry name="dark_evil" model="locations.room_dark_evil" motion="anim.std" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="hide" first="10" last="0" length="0.4"/>
					<add_motion name="begin" first="20" last="30" length="0.4"/>
					<add_motion name="play" first="20" last="30" length="0.6"/>
					<add_motion name="loop" first="80" last="90" length="0.5"/>
				</geometry>
				<geometry name="good" model="locations.room_good" motion="anim.std" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="hide" first="10" last="0" length="0.4"/>
					<add_motion name="begin" first="20" last="30" length="0.4"/>
					<add_motion name="play" first="20" last="30" length="0.6"/>
					<add_motion name="loop" first="80" last="90" length="0.5"/>
				</geometry>
				<geometry name="evil" model="locations.room_evil" motion="anim.std" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="hide" first="10" last="0" length="0.4"/>
					<add_motion name="begin" first="20" last="30" length="0.4"/>
					<add_motion name="play" first="20" last="30" length="0.6"/>
					<add_motion name="loop" first="80" last="90" length="0.5"/>
				</geometry>
			</room>
			<room name="room3" collision="locations.hit_room" scriptable="true" tooltip="true" click_enable="true" local="1 0 0 0 1 0 0 0 1 824 520 50">
				<geometry name="chain" model="locations.room_chain" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="hide" first="10" last="0" length="0.4"/>
					<add_motion name="begin" first="20" last="30" length="0.4"/>
					<add_motion name="play" first="20" last="30" length="0.6"/>
					<add_motion name="loop" first="80" last="90" length="0.5"/>
				</geometry>
				<geometry name="dark_good" model="locations.room_dark_good" motion="anim.std" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="hide" first="10" last="0" length="0.4"/>
					<add_motion name="begin" first="20" last="30" length="0.4"/>
					<add_motion name="play" first="20" last="30" length="0.6"/>
					<add_motion name="loop" first="80" last="90" length="0.5"/>
				</geometry>
				<geometry name="dark_evil" model="locations.room_dark_evil" motion="anim.std" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="hide" first="10" last="0" length="0.4"/>
					<add_motion name="begin" first="20" last="30" length="0.4"/>
					<add_motion name="play" first="20" last="30" length="0.6"/>
					<add_motion name="loop" first="80" last="90" length="0.5"/>
				</geometry>
				<geometry name="good" model="locations.room_good" motion="anim.std" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="hide" first="10" last="0" length="0.4"/>
					<add_motion name="begin" first="20" last="30" length="0.4"/>
					<add_motion name="play" first="20" last="30" length="0.6"/>
					<add_motion name="loop" first="80" last="90" length="0.5"/>
				</geometry>
				<geometry name="evil" model="locations.room_evil" motion="anim.std" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="hide" first="10" last="0" length="0.4"/>
					<add_motion name="begin" first="20" last="30" length="0.4"/>
					<add_motion name="play" first="20" last="30" length="0.6"/>
					<add_motion name="loop" first="80" last="90" length="0.5"/>
				</geometry>
			</room>
			<room name="room4" collision="locations.hit_room" scriptable="true" tooltip="true" click_enable="true" local="1 0 0 0 1 0 0 0 1 300 300 50">
				<geometry name="chain" model="locations.room_chain" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="hide" first="10" last="0" length="0.4"/>
					<add_motion name="begin" first="20" last="30" length="0.4"/>
					<add_motion name="play" first="20" last="30" length="0.6"/>
					<add_motion name="loop" first="80" last="90" length="0.5"/>
				</geometry>
				<geometry name="dark_good" model="locations.room_dark_good" motion="anim.std" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="hide" first="10" last="0" length="0.4"/>
					<add_motion name="begin" first="20" last="30" length="0.4"/>
					<add_motion name="play" first="20" last="30" length="0.6"/>
					<add_motion name="loop" first="80" last="90" length="0.5"/>
				</geometry>
				<geometry name="dark_evil" model="locations.room_dark_evil" motion="anim.std" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="hide" first="10" last="0" length="0.4"/>
					<add_motion name="begin" first="20" last="30" length="0.4"/>
					<add_motion name="play" first="20" last="30" length="0.6"/>
					<add_motion name="loop" first="80" last="90" length="0.5"/>
				</geometry>
				<geometry name="good" model="locations.room_good" motion="anim.std" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="hide" first="10" last="0" length="0.4"/>
					<add_motion name="begin" first="20" last="30" length="0.4"/>
					<add_motion name="play" first="20" last="30" length="0.6"/>
					<add_motion name="loop" first="80" last="90" length="0.5"/>
				</geometry>
				<geometry name="evil" model="locations.room_evil" motion="anim.std" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="hide" first="10" last="0" length="0.4"/>
					<add_motion name="begin" first="20" last="30" length="0.4"/>
					<add_motion name="play" first="20" last="30" length="0.6"/>
					<add_motion name="loop" first="80" last="90" length="0.5"/>
				</geometry>
			</room>
			<room name="room5" collision="locations.hit_room" scriptable="true" tooltip="true" click_enable="true" item1="(4)woman_doll" item2="(6)police_doll" local="1 0 0 0 1 0 0 0 1 724 300 50">
				<geometry name="chain" model="locations.room_chain" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="hide" first="10" last="0" length="0.4"/>
					<add_motion name="begin" first="20" last="30" length="0.4"/>
					<add_motion name="play" first="20" last="30" length="0.6"/>
					<add_motion name="loop" first="80" last="90" length="0.5"/>
				</geometry>
				<geometry name="dark_good" model="locations.room_dark_good" motion="anim.std" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="hide" first="10" last="0" length="0.4"/>
					<add_motion name="begin" first="20" last="30" length="0.4"/>
					<add_motion name="play" first="20" last="30" length="0.6"/>
					<add_motion name="loop" first="80" last="90" length="0.5"/>
				</geometry>
				<geometry name="dark_evil" model="locations.room_dark_evil" motion="anim.std" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="hide" first="10" last="0" length="0.4"/>
					<add_motion name="begin" first="20" last="30" length="0.4"/>
					<add_motion name="play" first="20" last="30" length="0.6"/>
					<add_motion name="loop" first="80" last="90" length="0.5"/>
				</geometry>
				<geometry name="good" model="locations.room_good" motion="anim.std" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="hide" first="10" last="0" length="0.4"/>
					<add_motion name="begin" first="20" last="30" length="0.4"/>
					<add_motion name="play" first="20" last="30" length="0.6"/>
					<add_motion name="loop" first="80" last="90" length="0.5"/>
				</geometry>
				<geometry name="evil" model="locations.room_evil" motion="anim.std" visible="false" local="1 0 0 0 1 0 0 0 1 0 0 0">
					<add_motion name="hide" first="10" last="0" length="0.4"/>
					<add_motion name="begin" first="20" last="30" length="0.4"/>
					<add_motion name="play" first="20" last="30" length="0.6"/>
					<add_motion name="loop" first="80" last="90" length="0.5"/>
				</geometry>
			</room>
		</object>
		<geometry name="lock1" model="locations.room_lock" scriptable="true" ignore="true" local="1 0 0 0 1 0 0 0 1 200 610 40"/>
		<geometry name="lock2" model="locations.room_lock" scriptable="true" ignore="true" local="1 0 0 0 1 0 0 0 1 512 610 40"/>
		<geometry name="lock6" model="locations.room_lock" scriptable="true" ignore="true" local="1 0 0 0 1 0 0 0 1 824 610 40"/>
		<geometry name="exit" model="locations.door" collision="locations.hit_exit" local="1 0 0 0 1 0 0 0 1 512 230 60" scriptable="true" tooltip="true"/>
		<!-- The scenes the house replays are drawn in the house itself, above the door and clear of the panel's
		     buttons, and take no input: the way out, Escape and the menu stay the player's while one plays. -->
		<geometry name="room1_scene1" model="locations.room_scene" motion="anim.std" scriptable="true" ignore="true" visible="false" local="1 0 0 0 1 0 0 0 1 512 560 20">
			<add_motion name="replay" first="20" last="30" length="1.5"/>
		</geometry>
		<geometry name="room2_scene1" model="locations.room_scene" motion="anim.std" scriptable="true" ignore="true" visible="false" local="1 0 0 0 1 0 0 0 1 512 560 20">
			<add_motion name="replay" first="20" last="30" length="1.5"/>
		</geometry>
		<geometry name="room6_scene1" model="locations.room_scene" motion="anim.std" scriptable="true" ignore="true" visible="false" local="1 0 0 0 1 0 0 0 1 512 560 20">
			<add_motion name="replay" first="20" last="30" length="1.5"/>
		</geometry>
	</resource>
</resources>
