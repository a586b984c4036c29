<?xml version="1.0" encoding="utf-8"?>
<!-- The test card as a scene: the layout the test card test draws by hand (screen units, y up), for the scene
     graph to draw the same picture. The arrow takes its pose from the clip library. -->
<resources>
	<resource name="testcard" type="scene_resource">
		<geometry name="background" model="testcard.background" local="1 0 0 0 1 0 0 0 1 0 0 10"/>
		<geometry name="star" model="testcard.star" local="1 0 0 0 1 0 0 0 1 120 620 0"/>
		<geometry name="disc" model="testcard.disc" local="1 0 0 0 1 0 0 0 1 260 620 0"/>
		<geometry name="panel" model="testcard.panel" local="1 0 0 0 1 0 0 0 1 460 620 0"/>
		<geometry name="fades" model="testcard.fades" local="1 0 0 0 1 0 0 0 1 700 620 0"/>
		<geometry name="dot" model="testcard.dot" local="1 0 0 0 1 0 0 0 1 880 620 0">
			<animation name="run"/>
		</geometry>
		<geometry name="grow" model="testcard.grow" local="1 0 0 0 1 0 0 0 1 140 380 0">
			<animation name="grow"/>
		</geometry>
		<geometry name="stalk" model="testcard.stalk" local="1 0 0 0 1 0 0 0 1 320 300 0">
			<animation name="bend"/>
		</geometry>
		<geometry name="arrow" model="testcard.arrow" motion="anim.std" local="1 0 0 0 1 0 0 0 1 520 380 0">
			<add_motion name="spin" first="30" last="66" length="2" loop="1"/>
		</geometry>
		<text name="caption" font_id="0" text="Karvel test card" local="1 0 0 0 1 0 0 0 1 0 180 0"/>
	</resource>
</resources>
