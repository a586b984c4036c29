<?xml version="1.0" encoding="utf-8"?>
<!-- The Observatory of the bonus chapter: the three star charts to take, the bell, the telescope, the door and the
     post-effect blur "blur". -->
<resources>
	<resource name="ce_location_3_2" type="scene_resource">
		<geometry name="background" model="locations.bg_ce_location_3_2" local="1 0 0 0 1 0 0 0 1 0 0 100" ignore="true"/>
		<geometry name="chart_1" model="locations.chart" local="1 0 0 0 1 0 0 0 1 200 250 40" scriptable="true" tooltip="true"/>
		<geometry name="chart_2" model="locations.chart" local="1 0 0 0 1 0 0 0 1 420 200 40" scriptable="true" tooltip="true"/>
		<geometry name="chart_3" model="locations.chart" local="1 0 0 0 1 0 0 0 1 640 250 40" scriptable="true" tooltip="true"/>
		<geometry name="bell" model="locations.bell" local="1 0 0 0 1 0 0 0 1 220 560 40" scriptable="true" tooltip="true"/>
		<geometry name="telescope" model="locations.telescope" local="1 0 0 0 1 0 0 0 1 780 480 40" scriptable="true" tooltip="true"/>
		<geometry name="door" model="locations.door" local="1 0 0 0 1 0 0 0 1 940 330 40" scriptable="true" tooltip="true"/>
		<!-- The blur over everything drawn before it (sort 100: after the room), shown by the scenario once the map is
		     on the telescope. Only where the device runs shader effects; elsewhere it is not made. -->
		<posteffect name="blur" effect="pe_hblur, pe_vblur" sort="100" scriptable="true" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
	</resource>
</resources>
