<?xml version="1.0" encoding="utf-8"?>
<!-- The Clock Tower: the clock face (opened by the clock key), the tower door the crank works, its frame, the
     pendulum, the niche, the telescope, the bell, the sign back to the menu and the unseen exit to the Garden. -->
<resources>
	<resource name="location_4_1" type="scene_resource">
		<geometry name="background" model="locations.bg_location_4_1" local="1 0 0 0 1 0 0 0 1 0 0 100" ignore="true"/>
		<geometry name="clock_face" model="locations.clock" local="1 0 0 0 1 0 0 0 1 512 600 40" scriptable="true" tooltip="true"/>
		<geometry name="door_frame" model="locations.cabinet" color="1 0.4 0.4 0.4" local="1 0 0 0 1 0 0 0 1 512 300 45" scriptable="true" tooltip="true"/>
		<geometry name="door" model="locations.door" local="1 0 0 0 1 0 0 0 1 512 300 40" scriptable="true" tooltip="true"/>
		<geometry name="pendulum" model="locations.pendulum" local="1 0 0 0 1 0 0 0 1 690 380 40" scriptable="true" tooltip="true"/>
		<geometry name="niche" model="locations.niche" local="1 0 0 0 1 0 0 0 1 160 300 40" scriptable="true" tooltip="true"/>
		<geometry name="telescope" model="locations.telescope" local="1 0 0 0 1 0 0 0 1 830 470 40" scriptable="true" tooltip="true"/>
		<geometry name="bell" model="locations.bell" local="1 0 0 0 1 0 0 0 1 250 600 40" scriptable="true" tooltip="true"/>
		<geometry name="menu_sign" model="locations.sign" local="1 0 0 0 1 0 0 0 1 860 200 40" scriptable="true" tooltip="true"/>
		<geometry name="exit_garden" collision="locations.hit_exit" local="1 0 0 0 1 0 0 0 1 90 80 60" scriptable="true" tooltip="true"/>
	</resource>
</resources>
